#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

#include <cstring>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"

namespace
{
// The kind of a runtime class for the searches: an engine class (kind 0, its class ID) or a
// script class (kind 1).
struct ScriptingClassKind
{
    // -1 for a script class.
    int32_t classID = -1;
    ScriptingClassPtr scriptClass = nullptr;
};

ScriptingClassKind ClassifyScriptingClass(ScriptingClassPtr klass)
{
    ScriptingClassKind kind;
    kind.classID = GetScriptingManager().ClassIDForScriptingClass(klass);
    if (kind.classID < 0)
        kind.scriptClass = klass;
    return kind;
}

bool MatchesClassID(const GameObject& gameObject, int32_t index, int32_t classID)
{
    const int32_t componentClassID = gameObject.GetComponentClassIDAtIndex(index);
    const bool exact =
        classID == ClassID::Transform || classID == ClassID::Camera || classID == ClassID::Animation;
    return exact ? componentClassID == classID : IsDerivedFromClassID(componentClassID, classID);
}

bool MatchesScriptClass(const GameObject& gameObject, int32_t index, ScriptingClassPtr scriptClass)
{
    if (gameObject.GetComponentClassIDAtIndex(index) != ClassID::MonoBehaviour)
        return false;
    const auto* behaviour = static_cast<const MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(index));
    const MonoScriptCache* cache = behaviour != nullptr ? behaviour->GetScriptCache() : nullptr;
    return cache != nullptr && cache->IsSubclassOf(scriptClass);
}

// The walks, for either match (a component index of a game object to bool).
template <class Match> Component* FindMatchingComponent(const GameObject& gameObject, const Match& matches)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (matches(gameObject, i))
            return gameObject.GetComponentPtrAtIndex(i);
    }
    return nullptr;
}

template <class Match>
void CollectMatchingComponents(const GameObject& gameObject, const Match& matches, bool includeInactive,
                               dynamic_array<Component*>& found)
{
    if (!includeInactive && !gameObject.IsActive())
        return;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (matches(gameObject, i))
            found.push_back(gameObject.GetComponentPtrAtIndex(i));
    }
}

// An inactive game object's children are still visited.
template <class Match>
void CollectMatchingComponentsInChildren(const GameObject& gameObject, const Match& matches,
                                         bool includeInactive, dynamic_array<Component*>& found)
{
    CollectMatchingComponents(gameObject, matches, includeInactive, found);
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Transform* child = transform->GetChild(i))
                CollectMatchingComponentsInChildren(child->GetGameObject(), matches, includeInactive, found);
        }
    }
}

template <class Match>
void CollectMatchingComponentsInParents(const GameObject& gameObject, const Match& matches,
                                        bool includeInactive, dynamic_array<Component*>& found)
{
    CollectMatchingComponents(gameObject, matches, includeInactive, found);
    Transform* transform = gameObject.GetTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        CollectMatchingComponents(parent->GetGameObject(), matches, includeInactive, found);
}

auto ByClassID(int32_t classID)
{
    return [classID](const GameObject& gameObject, int32_t index)
    { return MatchesClassID(gameObject, index, classID); };
}

auto ByScriptClass(ScriptingClassPtr scriptClass)
{
    return [scriptClass](const GameObject& gameObject, int32_t index)
    { return MatchesScriptClass(gameObject, index, scriptClass); };
}

Component* FindComponentByClassID(const GameObject& gameObject, int32_t classID)
{
    return FindMatchingComponent(gameObject, ByClassID(classID));
}

Component* FindComponentByScriptClass(const GameObject& gameObject, ScriptingClassPtr scriptClass)
{
    return FindMatchingComponent(gameObject, ByScriptClass(scriptClass));
}

void CollectComponentsByClassID(const GameObject& gameObject, int32_t classID, bool includeInactive,
                                dynamic_array<Component*>& found)
{
    CollectMatchingComponents(gameObject, ByClassID(classID), includeInactive, found);
}

void CollectComponentsByScriptClass(const GameObject& gameObject, ScriptingClassPtr scriptClass,
                                    bool includeInactive, dynamic_array<Component*>& found)
{
    CollectMatchingComponents(gameObject, ByScriptClass(scriptClass), includeInactive, found);
}

void CollectComponentsInChildrenByClassID(const GameObject& gameObject, int32_t classID, bool includeInactive,
                                          dynamic_array<Component*>& found)
{
    CollectMatchingComponentsInChildren(gameObject, ByClassID(classID), includeInactive, found);
}

void CollectComponentsInChildrenByScriptClass(const GameObject& gameObject, ScriptingClassPtr scriptClass,
                                              bool includeInactive, dynamic_array<Component*>& found)
{
    CollectMatchingComponentsInChildren(gameObject, ByScriptClass(scriptClass), includeInactive, found);
}

void CollectComponentsInParentsByClassID(const GameObject& gameObject, int32_t classID, bool includeInactive,
                                         dynamic_array<Component*>& found)
{
    CollectMatchingComponentsInParents(gameObject, ByClassID(classID), includeInactive, found);
}

void CollectComponentsInParentsByScriptClass(const GameObject& gameObject, ScriptingClassPtr scriptClass,
                                             bool includeInactive, dynamic_array<Component*>& found)
{
    CollectMatchingComponentsInParents(gameObject, ByScriptClass(scriptClass), includeInactive, found);
}

// A null class finds nothing.
Component* FindComponentOfScriptingClass(const GameObject& gameObject, ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    const ScriptingClassKind kind = ClassifyScriptingClass(klass);
    return kind.classID >= 0 ? FindComponentByClassID(gameObject, kind.classID)
                             : FindComponentByScriptClass(gameObject, kind.scriptClass);
}

ScriptingObjectPtr WrapperOfScriptClassInstance(const GameObject& gameObject, ScriptingClassPtr klass)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        const auto* behaviour = static_cast<const MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingClassFromObject(instance), klass))
            return instance;
    }
    return nullptr;
}

// The class of the script named so: a runtime script, else the last of the game object's
// script components whose full script name it is.
ScriptingClassPtr ScriptClassByName(const GameObject& gameObject, const char* name)
{
    if (Object* script = FindRuntimeScriptByName(name))
        return static_cast<MonoScript*>(script)->GetScriptClass();
    if (name[0] == '\0')
        return nullptr;
    ScriptingClassPtr found = nullptr;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != ClassID::MonoBehaviour)
            continue;
        const auto* behaviour = static_cast<const MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour != nullptr && behaviour->GetScriptFullName() == name)
            found = behaviour->GetScriptClass();
    }
    return found;
}
} // namespace

ScriptingObjectPtr GetComponentOfScriptingType(GameObject& gameObject, ScriptingSystemTypeObjectPtr type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return GetComponentOfScriptingClass(gameObject, ScriptingClassFromSystemType(type));
}

ScriptingObjectPtr GetComponentOfScriptingClass(GameObject& gameObject, ScriptingClassPtr klass)
{
    return Scripting::GetManagedWrapper(FindComponentOfScriptingClass(gameObject, klass));
}

ScriptingArrayPtr GetComponentsOfScriptingType(GameObject& gameObject, ScriptingSystemTypeObjectPtr type,
                                               const ComponentSearch& search)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    dynamic_array<Component*> found(kMemTempAlloc);
    if (klass != nullptr)
    {
        const ScriptingClassKind kind = ClassifyScriptingClass(klass);
        const bool inactive = search.includeInactive;
        if (kind.classID >= 0)
        {
            if (!search.recursive)
                CollectComponentsByClassID(gameObject, kind.classID, inactive, found);
            else if (search.parents)
                CollectComponentsInParentsByClassID(gameObject, kind.classID, inactive, found);
            else
                CollectComponentsInChildrenByClassID(gameObject, kind.classID, inactive, found);
        }
        else
        {
            if (!search.recursive)
                CollectComponentsByScriptClass(gameObject, kind.scriptClass, inactive, found);
            else if (search.parents)
                CollectComponentsInParentsByScriptClass(gameObject, kind.scriptClass, inactive, found);
            else
                CollectComponentsInChildrenByScriptClass(gameObject, kind.scriptClass, inactive, found);
        }
    }
    ScriptingClassPtr elementClass = search.typedArray && klass != nullptr
                                         ? klass
                                         : GetScriptingManager().ClassIDToScriptingClass(ClassID::Component);
    ScriptingArrayPtr result = NewScriptingArray(elementClass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(result, i, Scripting::GetManagedWrapper(found[i]));
    return result;
}

ScriptingObjectPtr GetScriptComponentByName(GameObject& gameObject, const char* name)
{
    const int32_t classID = StringToClassID(name);
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID::Component))
        return Scripting::GetManagedWrapper(gameObject.QueryComponentDerivedFrom(classID));
    ScriptingClassPtr klass = ScriptClassByName(gameObject, name);
    return klass != nullptr ? WrapperOfScriptClassInstance(gameObject, klass) : nullptr;
}

namespace
{
constexpr auto kGameObjectOf = &ScriptingObjectToNativeOrRaise<GameObject>;

GameObject& GameObjectOfComponent(ScriptingObjectPtr self)
{
    return ScriptingObjectToNativeOrRaise<Component>(self)->GetGameObject();
}

ScriptingArrayPtr ComponentsOfComponent(ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type,
                                        bool typed)
{
    ComponentSearch search;
    search.typedArray = typed;
    return GetComponentsOfScriptingType(GameObjectOfComponent(self), type, search);
}

const ScriptingClassCalls kComponent("VexelEngine.Component");
const ScriptingClassCalls kGameObject("VexelEngine.GameObject");

const ScriptingInternalCall kLookupCalls[] = {
    kComponent.Call("GetComponent", [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type)
                    { return GetComponentOfScriptingType(GameObjectOfComponent(self), type); }),
    kComponent.Call("GetComponents", [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type)
                    { return ComponentsOfComponent(self, type, false); }),
    kComponent.Call("GetComponentsWithCorrectReturnType",
                    [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type)
                    { return ComponentsOfComponent(self, type, true); }),
    kGameObject.Call("GetComponent", [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type)
                     { return GetComponentOfScriptingType(*kGameObjectOf(self), type); }),
    kGameObject.Call("GetComponentsInternal",
                     [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type, MonoBoolean typed,
                        MonoBoolean recursive, MonoBoolean includeInactive, MonoBoolean parents)
                     {
                         return GetComponentsOfScriptingType(
                             *kGameObjectOf(self), type,
                             {typed != 0, recursive != 0, includeInactive != 0, parents != 0});
                     }),
    kGameObject.Call(
        "GetComponentByName", [](ScriptingObjectPtr self, ScriptingStringPtr name)
        { return GetScriptComponentByName(*kGameObjectOf(self), ScriptingStringToStd(name).c_str()); }),
};
} // namespace

void AddComponentLookupInternalCalls()
{
    AddScriptingInternalCalls(kLookupCalls);
}
