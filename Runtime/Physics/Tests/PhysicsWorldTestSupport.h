#pragma once

// A fixture for scenes of colliders and bodies in a simulated world: game objects placed on
// creation, sized boxes (solid or trigger), bodies and fixed steps.

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

class PhysicsWorldTest : public PhysicsTest
{
protected:
    GameObject& Object(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject& object = scene.CreateGameObject(name, parent);
        object.GetTransform()->SetPosition(position);
        return object;
    }
    BoxCollider& Box(GameObject& object, const Vector3f& size, bool trigger = false)
    {
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    Rigidbody& Body(GameObject& object) { return scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->FixedUpdate();
    }

    SceneBuilder scene;
};
