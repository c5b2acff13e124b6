#pragma once

// Cloning makes an independent copy of an object through serialization. For a game object
// or any of its components the whole game-object hierarchy under that game object's
// Transform is copied with all components: the structure (game objects, component lists,
// back references, parents and children) is built first, then each source is written into
// memory blocks and read back into its clone, and every reference that points into the
// cloned set is redirected to the matching clone. References to anything outside the set
// (assets, other scene objects) keep their targets. The object asked for is renamed with
// "(Clone)" and the clones are awoken in one batch with mode 4. Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Object;
class GameObject;
class Transform;

// (source instance ID, clone instance ID), unique and ascending by source ID; searched by
// bisection. Lives for one clone operation, under the label TempAlloc.
class TempRemapTable
{
public:
    using Pair = std::pair<int32_t, int32_t>;

    TempRemapTable();

    // Keeps the order; a source already present keeps its first clone.
    void Insert(int32_t sourceInstanceID, int32_t cloneInstanceID);
    // The clone of the source, or 0.
    int32_t Find(int32_t sourceInstanceID) const;
    void Reserve(size_t count) { m_Pairs.reserve(count); }

    const dynamic_array<Pair>& GetPairs() const { return m_Pairs; }
    size_t size() const { return m_Pairs.size(); }

private:
    dynamic_array<Pair> m_Pairs;
};

// The script API's object cloning: CloneObjectImpl, the clone renamed, the batch awoken.
// Null when the object's class cannot be produced.
Object* CloneObject(Object& object);
// Instantiation: InstantiateObjectImpl, the batch awoken.
Object* InstantiateObject(Object& object, const Vector3f& position, const Quaternionf& rotation);
// CloneObjectImpl, then the clone renamed and its root Transform (the game object's, for
// a game object or a component) placed at the world position and rotation.
Object* InstantiateObjectImpl(Object& object, const Vector3f& position, const Quaternionf& rotation,
                              TempRemapTable& table);
// Builds the clones, copies every source into its clone and redirects the references
// inside the set; returns the clone of the object itself.
Object* CloneObjectImpl(Object& object, TempRemapTable& table);
// Fills the table with the objects to clone: the whole hierarchy of the object's game
// object, or the object alone.
void CollectObjectsToClone(Object& object, TempRemapTable& table);
// Clones the game object with its components and, recursively, its children; returns the
// clone's Transform (null without one, or when the game object cannot be produced).
Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table);
// A new object of the source's class with a run-time instance ID; a script behaviour gets
// its source's script first. A class that cannot be produced is logged and gives null.
Object* ProduceClone(Object& source);
// Clears every clone's hide flags and post-loads the clones with mode 4 in awake-group
// order.
void AwakeClonedObjects(const TempRemapTable& table);

// What cloning asks of the scripting bridge, which sits above it: giving a clone of a script
// behaviour (a class derived from MonoBehaviour) its source's script before any data is
// copied, so that the clone's managed instance exists when the data arrives. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the script classes
// (Runtime/Scripting/ScriptClasses/), installed with the script classes. An empty
// entry: the clone gets no script.
struct CloneScriptHooks
{
    void (*assignCloneScript)(Object& source, Object& clone) = nullptr;
};
