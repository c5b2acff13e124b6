#include "Runtime/Animation/AnimationBindingRegistry.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Animation/Internal/AnimationFieldTables.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/Serialize/CRC32.h"

namespace
{
uint32_t NameHash(const char* name)
{
    return FinishCRC32(ComputeCRC32(kCRC32Start, name, std::strlen(name)));
}

// The game object's behaviour that runs the script; with no script hooks, its first one.
Component* FindBehaviourOfScript(GameObject& gameObject, int32_t script)
{
    const auto scriptOf = HookSlot<CurveBindingScriptHooks>::Get().scriptInstanceID;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        if (behaviour != nullptr && (scriptOf == nullptr || scriptOf(*behaviour) == script))
            return behaviour;
    }
    return nullptr;
}

// The field's address on base, as the bound value keeps it.
int32_t BindField(const AnimationFieldTable& table, uint32_t attribute, uintptr_t base, Object& target,
                  BoundValue& bound)
{
    const AnimationFieldEntry* entry = FindAnimationField(table, attribute);
    if (entry == nullptr)
    {
        bound.targetType = kBoundValueUnbound;
        return kBoundValueTypeNone;
    }
    bound.targetPtr = base + static_cast<uintptr_t>(entry->offset);
    bound.targetType = entry->kind;
    bound.customBinding = nullptr;
    bound.targetObject = &target;
    bound.targetInstanceID = target.GetInstanceID();
    return entry->kind == kBoundValueBool ? kBoundValueTypeBool : kBoundValueTypeFloat;
}
} // namespace

AnimationBindingRegistry::AnimationBindingRegistry() : m_IsActiveHash(NameHash("m_IsActive")) {}

AnimationBindingRegistry::~AnimationBindingRegistry()
{
    ClearFieldTables();
}

IAnimationBinding* AnimationBindingRegistry::GetBinding(int32_t customType) const
{
    return customType >= 0 && customType < kCustomTypeCount ? m_Bindings[customType] : nullptr;
}

IAnimationBinding* AnimationBindingRegistry::Find(int32_t classID, int32_t customType) const
{
    const bool registered =
        std::find(m_Pairs.begin(), m_Pairs.end(), Key{classID, customType}) != m_Pairs.end();
    return registered ? GetBinding(customType) : nullptr;
}

void AnimationBindingRegistry::ClearFieldTables()
{
    for (AnimationFieldTable*& table : m_ClassTables)
    {
        VEXEL_DELETE(table, kMemAnimation);
        table = nullptr;
    }
    for (AnimationFieldTable* table : m_ScriptTables)
        VEXEL_DELETE(table, kMemAnimation);
    m_ScriptTables.clear();
}

int32_t AnimationBindingRegistry::BindGeneric(const GenericBinding& binding, Transform& target,
                                              BoundValue& bound)
{
    // Animator parameters are driven by the animator itself, never through a bound value.
    if (binding.classID == ClassID::Animator)
        return kBoundValueTypeFloat;
    if (binding.classID == ClassID::GameObject)
    {
        // The animated root's own game object cannot be switched off by its curves.
        if (binding.attribute != m_IsActiveHash || binding.path == 0)
            return kBoundValueTypeNone;
        GameObject& gameObject = target.GetGameObject();
        bound.targetPtr = 0;
        bound.targetType = kBoundValueGameObjectActive;
        bound.targetObject = &gameObject;
        bound.targetInstanceID = gameObject.GetInstanceID();
        return kBoundValueTypeBool;
    }
    if (binding.customType != 0)
        return BindCustom(binding, target, bound);
    if (binding.classID == ClassID::MonoBehaviour)
        return BindScriptField(binding, target, bound);
    return BindEngineField(binding, target, bound);
}

int32_t AnimationBindingRegistry::BindCustom(const GenericBinding& binding, Transform& target,
                                             BoundValue& bound) const
{
    GameObject& gameObject = target.GetGameObject();
    Component* component = binding.classID == ClassID::MonoBehaviour
                               ? FindBehaviourOfScript(gameObject, binding.script.GetInstanceID())
                               : gameObject.QueryComponentDerivedFrom(binding.classID);
    IAnimationBinding* custom = GetBinding(binding.customType);
    if (component == nullptr || custom == nullptr)
        return kBoundValueTypeNone;
    BoundValue prepared;
    prepared.targetType = binding.customType;
    prepared.customBinding = custom;
    prepared.targetObject = component;
    prepared.targetInstanceID = component->GetInstanceID();
    const int32_t type = custom->BindValue(*component, binding, prepared);
    if (type != kBoundValueTypeNone)
        bound = prepared;
    return type;
}

int32_t AnimationBindingRegistry::BindScriptField(const GenericBinding& binding, Transform& target,
                                                  BoundValue& bound)
{
    const Object* script = InstanceIDToObject(binding.script.GetInstanceID());
    if (script == nullptr || !IsDerivedFromClassID(script->GetClassID(), ClassID::MonoScript))
        return kBoundValueTypeNone;
    Component* behaviour = FindBehaviourOfScript(target.GetGameObject(), script->GetInstanceID());
    const auto instanceBytes = HookSlot<CurveBindingScriptHooks>::Get().instanceBytes;
    ScriptInstanceBytes instance;
    if (behaviour == nullptr || instanceBytes == nullptr ||
        !instanceBytes(*behaviour, instance.start, instance.size))
    {
        bound.targetType = kBoundValueUnbound;
        return kBoundValueTypeNone;
    }
    const auto found = std::find_if(m_ScriptTables.begin(), m_ScriptTables.end(),
                                    [&](const AnimationFieldTable* table)
                                    { return table->script == script->GetInstanceID(); });
    AnimationFieldTable* table = found != m_ScriptTables.end() ? *found : nullptr;
    if (table == nullptr)
    {
        table = BuildAnimationFieldTable(*behaviour, &instance);
        table->script = script->GetInstanceID();
        m_ScriptTables.push_back(table);
        ++m_TableBuilds;
    }
    return BindField(*table, binding.attribute, reinterpret_cast<uintptr_t>(instance.start), *behaviour,
                     bound);
}

int32_t AnimationBindingRegistry::BindEngineField(const GenericBinding& binding, Transform& target,
                                                  BoundValue& bound)
{
    if (binding.classID >= kClassTableCount)
        return kBoundValueTypeNone;
    Component* component = target.GetGameObject().QueryComponentDerivedFrom(binding.classID);
    // The table is the component's own class's: the offsets of one derived class's fields
    // mean nothing in another's.
    const int32_t classID = component != nullptr ? component->GetClassID() : -1;
    if (classID < 0 || classID >= kClassTableCount)
        return kBoundValueTypeNone;
    AnimationFieldTable*& table = m_ClassTables[classID];
    if (table == nullptr)
    {
        table = BuildAnimationFieldTable(*component, nullptr);
        table->classID = classID;
        ++m_TableBuilds;
    }
    return BindField(*table, binding.attribute, reinterpret_cast<uintptr_t>(component), *component, bound);
}

void RegisterAnimationBinding(AnimationBindingRegistry& registry, int32_t classID, int32_t customType,
                              IAnimationBinding* binding)
{
    if (customType < 0 || customType >= AnimationBindingRegistry::kCustomTypeCount)
        return;
    const AnimationBindingRegistry::Key key{classID, customType};
    auto& pairs = registry.m_Pairs;
    const auto found = std::find(pairs.begin(), pairs.end(), key);
    if (binding == nullptr)
    {
        if (found != pairs.end())
        {
            pairs.erase(found);
            registry.m_Bindings[customType] = nullptr;
        }
        return;
    }
    if (found == pairs.end())
        pairs.push_back(key);
    registry.m_Bindings[customType] = binding;
}

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static NeverDestroyed<AnimationBindingRegistry> registry;
    return registry.Get();
}

Object* GetBoundTarget(const BoundValue& bound)
{
    if (bound.targetObject == nullptr || bound.targetInstanceID == 0)
        return nullptr;
    return InstanceIDToObject(bound.targetInstanceID) == bound.targetObject ? bound.targetObject : nullptr;
}
