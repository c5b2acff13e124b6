/*
 * Gives joint tests a scene of game objects with rigid bodies, and ways to see what the joints
 * then did in the recording kit. A test makes its objects with Object(), adds joints with Add()
 * and names a partner body with Ref(). It then looks at the kit's own joint through Kit(), or
 * searches the kit's shared call log by whole call or by prefix. TreeRows() flattens a type tree
 * into strings, so that a stored form can be compared as one list.
 */
#pragma once

// What the joint tests over the recording kit share: a fixture making bodies and joints,
// the kit calls made, vector comparison and a component's type-tree rows.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/Joints/Joint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

class JointRecordingTest : public PhysicsTest
{
protected:
    GameObject& Object(const char* name, const Vector3f& position, bool active = true)
    {
        GameObject& object = scene.CreateGameObject(name, nullptr, active);
        // Placed before the body is added, so the Rigidbody starts on an object already in
        // position.
        object.GetTransform()->SetPosition(position);
        scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
        return object;
    }
    template <class T> T& Add(GameObject& object, int32_t classID)
    {
        return scene.AddComponent<T>(object, classID);
    }
    // The object must carry a Rigidbody, as those from Object() do.
    static Rigidbody& BodyOf(GameObject& object) { return *object.QueryComponent<Rigidbody>(); }
    static PPtr<Rigidbody> Ref(GameObject& object) { return PPtr<Rigidbody>(BodyOf(object).GetInstanceID()); }
    static RecordingKit::RecordingJoint& Kit(const Joint& joint)
    {
        // Only for a joint whose kit joint exists at that moment.
        return RecordingKit::AsRecording(*joint.GetKitJoint());
    }
    static size_t CountCalls(const std::string& call)
    {
        const auto& calls = RecordingKit::Calls();
        // Compares whole strings, so a call's arguments must match too.
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    static std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes)
    {
        // Keeps the log's order; a call that fits two of the prefixes is listed twice.
        std::vector<std::string> found;
        for (const std::string& call : RecordingKit::Calls())
            for (const std::string& prefix : prefixes)
                if (call.compare(0, prefix.size(), prefix) == 0)
                    found.push_back(call);
        return found;
    }

    SceneBuilder scene;
};

inline void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// A type tree's top rows: type, name and metaflags of each field, then of its fields.
inline std::vector<std::string> TreeRows(Object& object)
{
    TypeTreeNode tree;
    GenerateTypeTree(object, tree, kNoTransferInstructionFlags);
    std::vector<std::string> rows;
    for (const TypeTreeNode& child : tree.children)
    {
        // Fields nested deeper than the second level do not appear in a row.
        std::string row = std::string(child.typeName.c_str()) + " " + child.fieldName.c_str() + " " +
                          std::to_string(child.metaFlags);
        for (const TypeTreeNode& field : child.children)
            row += std::string(" ") + field.typeName.c_str() + " " + field.fieldName.c_str() + " " +
                   std::to_string(field.metaFlags);
        rows.push_back(row);
    }
    return rows;
}
