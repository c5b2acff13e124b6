#pragma once

// The process-wide animation binding registry: the custom bindings by custom binding type
// (AnimationBinding.h), registered by their classes' set-ups, and the animatable fields of
// engine classes and script classes, each class's table built once from its type tree. It
// resolves a GenericBinding on the transform its path names into a BoundValue. Main thread
// only: registration at start-up, resolution while an animator binds its hierarchy.

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Transform;

// One animatable field: the CRC-32 of its dotted path, its byte offset in the object (engine
// class) or in the script instance (script class), and its kind (5 float, 6 bool).
struct AnimationFieldEntry
{
    uint32_t hash = 0;
    int32_t offset = 0;
    int32_t kind = kBoundValueUnbound;
};

// The fields of one class in ascending unsigned hash order.
struct AnimationFieldTable
{
    // The script's instance ID for a script class, 0 for an engine class.
    int32_t script = 0;
    int32_t classID = 0;
    dynamic_array<AnimationFieldEntry> entries{kMemAnimation};
};

class AnimationBindingRegistry
{
public:
    using Key = std::pair<int32_t, int32_t>;
    static constexpr int32_t kCustomTypeCount = 25;
    static constexpr int32_t kClassTableCount = 236;

    AnimationBindingRegistry();
    ~AnimationBindingRegistry();
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // The binding of the custom type, null when none is registered or the type is out of range.
    IAnimationBinding* GetBinding(int32_t customType) const;
    // The binding registered for the class under the custom type, or null.
    IAnimationBinding* Find(int32_t classID, int32_t customType) const;
    // The registered (class ID, custom type) pairs, in the order first registered.
    const dynamic_array<Key>& GetRegistrationOrder() const { return m_Pairs; }

    // Resolves binding on target, the transform its path names; the caller has cleared bound.
    // The value type: -1 unbound, 100001 bool, 100002 float, or the class referenced.
    int32_t BindGeneric(const GenericBinding& binding, Transform& target, BoundValue& bound);

    // Frees every field table; they are built again on the next use.
    void ClearFieldTables();
    // How many field tables were built from type trees since start.
    int32_t GetFieldTableBuildCount() const { return m_TableBuilds; }

private:
    friend void RegisterAnimationBinding(AnimationBindingRegistry&, int32_t, int32_t, IAnimationBinding*);

    int32_t BindCustom(const GenericBinding& binding, Transform& target, BoundValue& bound) const;
    int32_t BindScriptField(const GenericBinding& binding, Transform& target, BoundValue& bound);
    int32_t BindEngineField(const GenericBinding& binding, Transform& target, BoundValue& bound);

    dynamic_array<Key> m_Pairs{kMemDynamicArray};
    IAnimationBinding* m_Bindings[kCustomTypeCount] = {};
    AnimationFieldTable* m_ClassTables[kClassTableCount] = {};
    dynamic_array<AnimationFieldTable*> m_ScriptTables{kMemAnimation};
    const uint32_t m_IsActiveHash;
    int32_t m_TableBuilds = 0;
};

// Stores the binding under its custom type (0 to 24) and appends the pair when new; a later
// binding of the type replaces the earlier one. Null removes the pair and empties the slot.
// The registry keeps the pointer, not the object.
void RegisterAnimationBinding(AnimationBindingRegistry& registry, int32_t classID, int32_t customType,
                              IAnimationBinding* binding);

AnimationBindingRegistry& GetAnimationBindingRegistry();
