/*
 * Stands in for the physics module in tests: no override does any physics, it appends one line of
 * text to a shared list and, where a result is due, returns a made-up handle. Shapes and streams
 * take their handles from one counter, and the handle is written into the text too, so a test can
 * follow it from the call that made it to the call that released it. Handles point to no memory
 * and must not be dereferenced.
 */
#pragma once

// A 3D physics module that records every call as text and hands out numbered handles:
// shapes 0x1000 + n, streams 0x2000 + n.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Math/Matrix4x4.h"

class RecordingPhysics : public IPhysics
{
public:
    PhysicsShape* CookShape(Mesh&, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags) override
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        // Exact comparison of all 16 floats: a scale of 1.0001 already logs as "other", while -0
        // still equals 0.
        const bool isIdentity = std::equal(transform.m_Data, transform.m_Data + 16, identity.m_Data);
        return Record("CookShape", kind, isIdentity ? "identity" : "other", flags, NewShape());
    }
    CookedShapeStream* CookShapeStream(Mesh&, PhysicsMeshShapeKind kind) override
    {
        CookedShapeStream* stream = reinterpret_cast<CookedShapeStream*>(uintptr_t(0x2000 + ++m_Handles));
        calls.push_back("CookShapeStream " + std::to_string(kind) + " -> " + Name(stream));
        return stream;
    }
    PhysicsShape* CreateShapeFromStream(PhysicsMeshShapeKind kind, CookedShapeStream* stream) override
    {
        PhysicsShape* shape = NewShape();
        calls.push_back("CreateShapeFromStream " + std::to_string(kind) + " " + Name(stream) + " -> " +
                        Name(shape));
        return shape;
    }
    void DeleteCookedStream(CookedShapeStream* stream) override
    {
        calls.push_back("DeleteCookedStream " + Name(stream));
    }
    void ReleaseTriangleShape(PhysicsShape* shape) override
    {
        calls.push_back("ReleaseTriangleShape " + Name(shape));
    }
    void ReleaseConvexShape(PhysicsShape* shape) override
    {
        calls.push_back("ReleaseConvexShape " + Name(shape));
    }

    static std::string Name(const void* handle)
    {
        // Null comes out as "0", since %#x puts no prefix on zero.
        char text[16];
        snprintf(text, sizeof(text), "%#x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle)));
        return text;
    }

    std::vector<std::string> calls;

private:
    PhysicsShape* NewShape() { return reinterpret_cast<PhysicsShape*>(uintptr_t(0x1000 + ++m_Handles)); }
    PhysicsShape* Record(const char* call, int kind, const char* transform, int flags, PhysicsShape* shape)
    {
        calls.push_back(std::string(call) + " " + std::to_string(kind) + " " + transform + " " +
                        std::to_string(flags) + " -> " + Name(shape));
        return shape;
    }

    // Shared by both kinds: after a first stream 0x2001 the next shape is 0x1002, not 0x1001.
    uint32_t m_Handles = 0;
};
