#pragma once

// A 3D physics module that cooks, makes and frees nothing, for tests that stand in one or two
// of the module's answers (a body's velocity or state, the gravity) and override only those.

#include "Runtime/Core/Interfaces/IPhysics.h"

class NullPhysics : public IPhysics
{
public:
    PhysicsShape* CookShape(Mesh&, PhysicsMeshShapeKind, const Matrix4x4f&, int) override { return nullptr; }
    CookedShapeStream* CookShapeStream(Mesh&, PhysicsMeshShapeKind) override { return nullptr; }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind, CookedShapeStream*) override { return nullptr; }
    void DeleteCookedStream(CookedShapeStream*) override {}
    void ReleaseTriangleShape(PhysicsShape*) override {}
    void ReleaseConvexShape(PhysicsShape*) override {}
    ScriptingObject* ConvertCollisionToScripting(void*) override { return nullptr; }
};
