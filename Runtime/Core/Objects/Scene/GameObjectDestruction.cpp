/*
 * Destroys objects immediately: DestroyObjectChecked picks a path by class ID, and the checked
 * paths refuse with a logged error before anything is changed. A game object's hierarchy is
 * handled in passes over its Transform tree: deactivate, notify and count, collect into a flat
 * list, free that list under the instance-ID map's lock, then settle the game objects that
 * survived. Deactivation and destroy notifications can run callbacks that destroy the object in
 * hand, so instance IDs are read beforehand and looked up again afterwards. Detaching from files
 * comes before the lock is taken, both for hierarchies and for batches of IDs.
 */
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr const char kDestroyedTwiceMessage[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
    "OnDestroy.";
constexpr const char kGameObjectActivatingMessage[] =
    "Cannot destroy GameObject while it is being activated or deactivated.";

// Takes an ID and not a pointer, because after a callback the pointer may refer to freed memory
// and must not be read to find out.
bool IsAlive(int32_t instanceID)
{
    return FindObjectInInstanceIDMap(instanceID) != nullptr;
}

// Does nothing for an object that is not persistent, or when there is no persistent manager. Call
// it before LockInstanceIDMap.
void DetachFromFile(Object& object)
{
    PersistentManager* files = GetPersistentManagerPtr();
    if (object.IsPersistent() && files != nullptr)
        files->DetachObjectFromFile(object.GetInstanceID(), true);
}

// Calls function with the game object of every child of the game object's Transform, in
// child order; the count is read again after every call.
template <class Function> void ForEachChild(GameObject& gameObject, Function function)
{
    // The Transform is fetched once, before the loop, so function must not destroy it. A game
    // object without a Transform gets no calls, and a child slot without a Transform or game
    // object is skipped.
    Transform* transform = gameObject.GetTransform();
    for (int32_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectOrNull() : nullptr;
        if (childObject != nullptr)
            function(*childObject);
    }
}

// First pass, parent before children: tells every game object that is not being activated
// and counts the objects to destroy.
void PrepareForDestruction(GameObject& gameObject, uint32_t& objectCount)
{
    // Returning here leaves out the whole subtree: nothing below an activating game object is
    // notified or counted. CollectForDestruction tests the same flag again and stops at the same
    // kind of node.
    if (gameObject.IsActivating())
    {
        ErrorStringObject(kGameObjectActivatingMessage, gameObject.GetInstanceID());
        return;
    }
    gameObject.WillDestroyGameObject();
    // The extra 1 is the game object itself. A root with 3 components and one child with 2 gives 4
    // + 3 = 7. The sum only sizes the reservation of the destroy list, so it need not be exact.
    objectCount += static_cast<uint32_t>(gameObject.GetComponentCount()) + 1;
    ForEachChild(gameObject,
                 [&objectCount](GameObject& child) { PrepareForDestruction(child, objectCount); });
}

// Second pass, children before their parent: the destroy list in destruction order. A game
// object that is being activated is detached from its (destroyed) parent and kept alive
// with its subtree. The list grows when destroy callbacks added components after the count.
void CollectForDestruction(GameObject& gameObject, dynamic_array<Object*>& destroyList,
                           dynamic_array<int32_t>& survivors)
{
    if (gameObject.IsActivating())
    {
        // This has to happen while the parent's Transform still exists; the parent is freed later,
        // in DestroyList.
        if (Transform* transform = gameObject.GetTransform())
            transform->RemoveFromDestroyedParent();
        ErrorStringObject(kGameObjectActivatingMessage, gameObject.GetInstanceID());
        // Kept as an ID, since FinishSurvivor runs after the list was destroyed and has to find
        // out whether the object is still there.
        survivors.push_back(gameObject.GetInstanceID());
        return;
    }
    // Recursing before adding anything of its own puts the leaves first. For a root R with
    // Transform T and a child C with Transform U, the list becomes U, C, T, R.
    ForEachChild(gameObject, [&destroyList, &survivors](GameObject& child)
                 { CollectForDestruction(child, destroyList, survivors); });
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
        {
            DetachFromFile(*component);
            destroyList.push_back(component);
        }
    }
    DetachFromFile(gameObject);
    // Added after its components, so a component is destroyed while its game object still exists.
    destroyList.push_back(&gameObject);
}

// Expects objects already detached from their files, each listed once. One lock spans the batch,
// so the ID of each object is released and its memory freed without another thread using the map
// in between.
void DestroyList(const dynamic_array<Object*>& destroyList)
{
    LockInstanceIDMap();
    for (Object* object : destroyList)
    {
        object->ReleaseInstanceID();
        DestroyAndFreeObject(object);
    }
    UnlockInstanceIDMap();
}

// The parent-change step of a game object that outlived its parent: its caches are
// invalid and its active state is worked out again (a pass still running on it does that
// itself when it ends).
void FinishSurvivor(int32_t instanceID)
{
    // The cast relies on CollectForDestruction storing only IDs of game objects. An ID that no
    // longer resolves needs no further work.
    GameObject* gameObject = static_cast<GameObject*>(FindObjectInInstanceIDMap(instanceID));
    if (gameObject == nullptr)
        return;
    // Runs before the active state is updated, because that update may wake or deactivate
    // components, and those should not meet values cached under the old parent.
    if (Transform* transform = gameObject->GetTransform())
        transform->InvalidateCacheRecursive();
    // TransformParentHasChanged does nothing if the active state was never cached; otherwise it
    // recomputes it for the subtree and wakes or deactivates components where the answer changed.
    if (!gameObject->IsActivating())
        gameObject->TransformParentHasChanged();
}

// Class IDs must be equal; a derived class does not count. Script behaviours share one class ID,
// so they are also compared by managed class. Without the hook that supplies it, no script
// matches, not even the component itself, and the count in CanRemoveComponent stays at 0.
bool IsSameKind(Component& entry, Component& component, ScriptingClass* componentScriptClass)
{
    if (entry.GetClassID() != component.GetClassID())
        return false;
    if (AsMonoBehaviour(&component) == nullptr)
        return true;
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    return hooks.getBehaviourScriptClass != nullptr &&
           hooks.getBehaviourScriptClass(entry) == componentScriptClass;
}

// Whether some component of the game object other than the two is of the managed class.
bool OtherComponentIsOfClass(GameObject& gameObject, Component& removed, Component& entry,
                             ScriptingClass* managedClass)
{
    // The entry is left out as well as the removed component, so a script cannot satisfy its own
    // requirement.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* other = gameObject.GetComponentPtrAtIndex(i);
        if (other != &removed && other != &entry && IsScriptOfClass(other, managedClass))
            return true;
    }
    return false;
}

// A script behaviour entry depends on the removed component when one of its required
// types is met by it alone and the replacement class does not meet it either.
bool ScriptDependsOn(GameObject& gameObject, Component& entry, Component& removed, int32_t replacementClassID)
{
    // Without both hooks the requirements cannot be read, and the script is treated as depending
    // on nothing.
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (hooks.getRequiredComponents == nullptr || hooks.getBehaviourScriptClass == nullptr)
        return false;
    ScriptingClass* entryClass = hooks.getBehaviourScriptClass(entry);
    if (entryClass == nullptr)
        return false;
    dynamic_array<ScriptingClass*> required(kMemTempAlloc);
    hooks.getRequiredComponents(entryClass, required);
    for (ScriptingClass* requiredClass : required)
    {
        // A required type matters only if the removed component provides it and no third component
        // does. If a script requires A and the game object holds two A components, removing one
        // passes here; with a single A the replacement is considered next.
        if (requiredClass == nullptr || !IsScriptOfClass(&removed, requiredClass) ||
            OtherComponentIsOfClass(gameObject, removed, entry, requiredClass))
            continue;
        // With -1, or without the hook, replacement stays null, and the unmet requirement counts
        // as a dependency.
        ScriptingClass* replacement = replacementClassID != -1 && hooks.getEngineClass != nullptr
                                          ? hooks.getEngineClass(replacementClassID)
                                          : nullptr;
        if (replacement != nullptr && hooks.isSubclassOf != nullptr &&
            hooks.isSubclassOf(replacement, requiredClass))
            continue;
        return true;
    }
    return false;
}

// The guards run before DestroyGameObjectHierarchy because that function starts deactivating at
// once, and a refusal must leave the hierarchy as it was.
void DestroyGameObjectChecked(GameObject& gameObject)
{
    if (GetDisallowDestroyImmediate())
    {
        ErrorStringObject(
            "Destroying GameObjects immediately is not permitted during physics trigger/contact, "
            "animation event callbacks or OnValidate. You must use Destroy instead.",
            gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedTwiceMessage);
        return;
    }
    Transform* transform = gameObject.GetTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    GameObject* parentObject = parent != nullptr ? parent->GetGameObjectOrNull() : nullptr;
    // The parent's flag matters too: its activation pass walks its children by index, and
    // destroying this one would change that list in the middle of the walk.
    if (gameObject.IsActivating() || (parentObject != nullptr && parentObject->IsActivating()))
    {
        ErrorStringObject(kGameObjectActivatingMessage, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Skipping the dependency check skips all of CanRemoveComponent, including its refusal of
// Transforms and its test that the component is listed on its game object.
void DestroyComponentChecked(Component& component, bool skipDependencyCheck)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (AsMonoBehaviour(&component) != nullptr && hooks.isBehaviourBeingDestroyed != nullptr &&
        hooks.isBehaviourBeingDestroyed(component))
    {
        ErrorString(kDestroyedTwiceMessage);
        return;
    }
    // Read now, since the component may be gone after Deactivate or WillDestroyComponent.
    const int32_t instanceID = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObjectOrNull();
    // A component without a game object has no list to leave and nothing that depends on it. This
    // branch comes before the GetDisallowDestroyImmediate test, so that guard does not apply to
    // it.
    if (gameObject == nullptr)
    {
        component.WillDestroyComponent();
        if (IsAlive(instanceID))
            DeleteObject(&component);
        return;
    }
    if (GetDisallowDestroyImmediate())
    {
        ErrorStringObject(
            "Destroying components immediately is not permitted during physics trigger/contact, "
            "animation event callbacks or OnValidate. You must use Destroy instead.",
            instanceID);
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedTwiceMessage);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }

    core::string error;
    if (!skipDependencyCheck && !CanRemoveComponent(component, -1, &error))
    {
        // The text is empty when CanRemoveComponent refused because the component is not in its
        // game object's list; that refusal is silent.
        if (!error.empty())
            ErrorStringObject(error, instanceID);
        return;
    }
    // On an inactive game object this step is skipped, because the pass that made it inactive has
    // already deactivated its components.
    if (gameObject->IsActive())
    {
        component.Deactivate(kWillRemoveComponentDeactivate);
        if (!IsAlive(instanceID))
            return;
    }
    component.WillDestroyComponent();
    if (!IsAlive(instanceID))
        return;
    // The callbacks may have moved the component; its own game object is the one to edit.
    gameObject = component.GetGameObjectOrNull();
    // An index of -1 covers both a lost game object and a list without this component. The failure
    // is logged, but the component is still deleted below.
    const int32_t index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    // Comes after the removal from the list, so the game object is not left with an entry for a
    // deleted component.
    DeleteObject(&component);
}
} // namespace

void DestroyObjectChecked(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return;
    const int32_t classID = object->GetClassID();
    if (classID == ClassID::GameObject)
    {
        DestroyGameObjectChecked(static_cast<GameObject&>(*object));
        return;
    }
    if (IsDerivedFromClassID(classID, ClassID::Component))
    {
        DestroyComponentChecked(static_cast<Component&>(*object), skipDependencyCheck);
        return;
    }
    if (IsDerivedFromClassID(classID, ClassID::AssetBundle))
    {
        ErrorStringObject(
            "Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
            "destroy an asset bundle.",
            object->GetInstanceID());
        return;
    }
    // Other objects are deleted without the callback, repetition and activation guards, which
    // belong to game objects and components.
    DeleteObject(object);
}

// The error pointer may be null. The text is set when a Transform or a needed component is
// refused, cleared on success, and left untouched when the component is not on a game object's
// list.
bool CanRemoveComponent(Component& component, int32_t replacementClassID, core::string* error)
{
    GameObject* gameObject = component.GetGameObjectOrNull();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int32_t classID = component.GetClassID();
    if (classID == ClassID::Transform)
    {
        if (error != nullptr)
            *error =
                Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                       "please call 'Destroy' on the game object instead. Destroying the transform component "
                       "is not allowed.",
                       gameObject->GetName());
        return false;
    }

    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    ScriptingClass* scriptClass =
        AsMonoBehaviour(&component) != nullptr && hooks.getBehaviourScriptClass != nullptr
            ? hooks.getBehaviourScriptClass(component)
            : nullptr;
    core::string dependants;
    // Counts the component itself too, so a second one of its kind makes 2.
    int32_t sameKindCount = 0;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* entry = gameObject->GetComponentPtrAtIndex(i);
        if (entry == nullptr)
            continue;
        if (IsSameKind(*entry, component, scriptClass))
            ++sameKindCount;
        const ComponentClassList& required = FindRequiredComponentClasses(entry->GetClassID());
        const char* dependant = nullptr;
        // Declared outside the branch because dependant may point into its buffer until the name
        // is appended.
        core::string scriptDependant;
        // The binary search needs the required class IDs in ascending order; an unsorted list
        // could hide a dependency.
        if (std::binary_search(required.begin(), required.end(), classID))
        {
            dependant = entry->GetClassName();
        }
        else if (AsMonoBehaviour(entry) != nullptr &&
                 ScriptDependsOn(*gameObject, *entry, component, replacementClassID))
        {
            scriptDependant = GetComponentDisplayName(*entry);
            dependant = scriptDependant.c_str();
        }
        if (dependant == nullptr)
            continue;
        if (!dependants.empty())
            dependants += ", ";
        dependants += dependant;
    }
    // With two components of one kind, either may go even if dependants were found, since the
    // other still serves them. With one, any dependant blocks the removal, and the message names
    // them all, joined by commas.
    if (sameKindCount < 2 && !dependants.empty())
    {
        if (error != nullptr)
            *error = Format("Can't remove %s because %s depends on it",
                            GetComponentDisplayName(component).c_str(), dependants.c_str());
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    // A deactivation callback may have destroyed the game object already.
    if (!IsAlive(instanceID) || gameObject.IsDestroying())
        return;

    uint32_t objectCount = 0;
    // If the root itself is being activated by now, nothing is counted, it stays under its parent,
    // and the collecting pass records it as a survivor with an empty destroy list.
    PrepareForDestruction(gameObject, objectCount);
    // The parent lies outside the hierarchy and lives on, so the link to it is cut before the
    // root's Transform is freed.
    if (Transform* transform = gameObject.GetTransform(); transform != nullptr && !gameObject.IsActivating())
        transform->RemoveFromParent();

    dynamic_array<Object*> destroyList(kMemTempAlloc);
    destroyList.reserve(objectCount);
    dynamic_array<int32_t> survivors(kMemTempAlloc);
    CollectForDestruction(gameObject, destroyList, survivors);
    DestroyList(destroyList);
    // Waits until the destroyed parents are gone and the map is unlocked, because settling a
    // survivor can wake components and run their code.
    for (int32_t survivor : survivors)
        FinishSurvivor(survivor);
}

// Destroys just the listed objects: no deactivation, no destroy notification, and no walk to the
// children or components of a listed game object. Callers must list everything that should go.
void DestroyObjectsByInstanceIDs(const int32_t* instanceIDs, int32_t count)
{
    if (instanceIDs == nullptr || count <= 0)
        return;
    // Detaching calls the persistent manager, which must not run under the map's lock.
    for (int32_t i = 0; i < count; ++i)
    {
        if (Object* object = FindObjectInInstanceIDMap(instanceIDs[i]))
            DetachFromFile(*object);
    }
    // Looked up again under the lock: an ID listed twice is found only the first time.
    LockInstanceIDMap();
    for (int32_t i = 0; i < count; ++i)
    {
        if (Object* object = FindObjectInInstanceIDMap(instanceIDs[i]))
        {
            object->ReleaseInstanceID();
            DestroyAndFreeObject(object);
        }
    }
    UnlockInstanceIDMap();
}
