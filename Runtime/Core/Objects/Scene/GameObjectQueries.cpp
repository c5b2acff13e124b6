/*
 * Answers searches over the scene graph with three shared walks: down a Transform tree, up the
 * chain of parents, and along the list of tagged game objects. The public functions mostly choose
 * the class or predicate and receive the hits, while the walk fixes the order and the stopping
 * point. Script classes and tag names are reached through hook tables whose entries are tested
 * before use, so a missing hook gives an empty answer or a fallback. The message broadcast works
 * differently: it takes a snapshot of instance IDs first, because its receivers may destroy or
 * deactivate game objects while it runs.
 */
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// The built-in tag of the main camera.
constexpr uint16_t kMainCameraTag = 5;

// Recurses in pre-order: a game object's own hits come first, then the whole subtree of each
// child. Hits are appended and result is never cleared, so a caller can gather several subtrees
// into one array.
void CollectInChildren(GameObject& gameObject, bool includeInactive, int32_t classID,
                       dynamic_array<Component*>& result)
{
    if (includeInactive || gameObject.IsActive())
    {
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            // The class is checked by index first, so the component pointer is fetched for
            // matching entries only.
            if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
                continue;
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                result.push_back(component);
        }
    }
    // An inactive game object's children are inactive too, but still walked: they count
    // when inactive ones are included.
    Transform* transform = gameObject.GetTransform();
    // The null test stands in the loop condition, so a game object without a Transform simply has
    // no children to visit.
    for (int32_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChild(i);
        // A child without a game object is skipped together with everything below it.
        if (GameObject* childObject = child != nullptr ? child->GetGameObjectOrNull() : nullptr)
            CollectInChildren(*childObject, includeInactive, classID, result);
    }
}

// Runs the query on the starting game object before any ancestor, so the nearest hit wins. The
// query returns null to let the walk continue upwards.
template <class Query> Component* FindInParents(GameObject& gameObject, Query query)
{
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        if (Component* found = query(*current))
            return found;
        Transform* transform = current->GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        // A parent Transform without a game object ends the walk, even if it has ancestors of its
        // own.
        current = parent != nullptr ? parent->GetGameObjectOrNull() : nullptr;
    }
    return nullptr;
}

// Calls the function for each match until it returns false. The function must not unlink the
// current node: the next node is read only after the call, and an unlinked node's next pointer is
// null, which is not end().
template <class Function> void ForEachTagged(uint16_t tag, Function function)
{
    const GameObjectLists* lists = GetGameObjectLists();
    if (lists == nullptr)
        return;
    for (const ListNode<GameObject>* node = lists->tagged.begin(); node != lists->tagged.end();
         node = node->GetNext())
    {
        GameObject* gameObject = node->GetOwner();
        // The list mixes game objects of different tags, so each one is compared; the function
        // runs for matches only.
        if (gameObject->GetTag() == tag && !function(*gameObject))
            return;
    }
}
} // namespace

// The script counts only when classID is exactly MonoBehaviour; for other classes it is ignored.
Component* FindComponentOfClassOrScript(GameObject& gameObject, int32_t classID, Object* script)
{
    if (classID != ClassID::MonoBehaviour)
        return gameObject.QueryComponentDerivedFrom(classID);
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    // A MonoBehaviour request without a script finds nothing; it does not fall back to the first
    // script behaviour.
    if (script == nullptr || hooks.getScriptClass == nullptr || hooks.getBehaviourInstanceClass == nullptr ||
        hooks.isSubclassOf == nullptr)
        return nullptr;
    ScriptingClass* scriptClass = hooks.getScriptClass(script);
    if (scriptClass == nullptr)
        return nullptr;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        // The managed instance's class is compared, not that of the assigned script, so a
        // behaviour without an instance is passed over. An instance of a class derived from the
        // script's class is a hit.
        ScriptingClass* instanceClass =
            behaviour != nullptr ? hooks.getBehaviourInstanceClass(*behaviour) : nullptr;
        if (instanceClass != nullptr && hooks.isSubclassOf(instanceClass, scriptClass))
            return behaviour;
    }
    return nullptr;
}

void GetComponentsInChildrenOfClass(GameObject& gameObject, bool includeInactive, int32_t classID,
                                    dynamic_array<Component*>& result)
{
    CollectInChildren(gameObject, includeInactive, classID, result);
}

void GetComponentsInChildrenIncludingInactive(GameObject& gameObject, int32_t classID,
                                              dynamic_array<Component*>& result)
{
    CollectInChildren(gameObject, true, classID, result);
}

// Derived classes do not count here: asking for Behaviour passes over a Camera, which
// FindComponentInParents would accept.
Component* FindComponentInParentsExact(GameObject& gameObject, int32_t classID)
{
    return FindInParents(gameObject, [classID](GameObject& current)
                         { return current.QueryComponentExactClassID(classID); });
}

Component* FindComponentInParents(GameObject& gameObject, int32_t classID)
{
    return FindInParents(gameObject, [classID](GameObject& current)
                         { return current.QueryComponentDerivedFrom(classID); });
}

GameObject* FindGameObjectWithTag(uint16_t tag)
{
    GameObject* found = nullptr;
    ForEachTagged(tag,
                  [&found](GameObject& gameObject)
                  {
                      found = &gameObject;
                      // Stops the walk, so the first match in list order is the answer.
                      return false;
                  });
    return found;
}

void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result)
{
    ForEachTagged(tag,
                  [&result](GameObject& gameObject)
                  {
                      result.push_back(&gameObject);
                      return true;
                  });
}

Behaviour* FindMainCamera()
{
    Behaviour* camera = nullptr;
    ForEachTagged(kMainCameraTag,
                  [&camera](GameObject& gameObject)
                  {
                      // The exact class query makes the downcast valid. One camera per game object
                      // is examined, and if it is disabled the walk moves on to the next tagged
                      // game object. Only the enabled flag needs testing, since the list holds
                      // active game objects.
                      auto* candidate =
                          static_cast<Behaviour*>(gameObject.QueryComponentExactClassID(ClassID::Camera));
                      if (candidate == nullptr || !candidate->GetEnabled())
                          return true;
                      camera = candidate;
                      return false;
                  });
    return camera;
}

void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    {
        // This scope frees the pointer array before any message goes out, so only IDs outlive the
        // gathering step.
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::GameObject, &gameObjects, true);
        instanceIDs.reserve(gameObjects.size());
        for (Object* object : gameObjects)
        {
            if (static_cast<GameObject*>(object)->IsActive())
                instanceIDs.push_back(object->GetInstanceID());
        }
    }
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<GameObject*>(FindObjectInInstanceIDMap(instanceID));
        // The lookup and the second activity test drop game objects that earlier receivers
        // destroyed or deactivated. One activated during the broadcast is not in the snapshot and
        // gets no message.
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

int32_t StringToTagOrRaise(const char* name)
{
    const TagNameHooks& tags = HookSlot<TagNameHooks>::Get();
    // A null name, a missing hook and an undefined name all become -1 and share the failure path
    // below. Zero is a valid tag number.
    const int32_t tag = name != nullptr && tags.tagNameToTag != nullptr ? tags.tagNameToTag(name) : -1;
    if (tag >= 0)
        return tag;
    const core::string message = Format("Tag: %s is not defined!", name != nullptr ? name : "");
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (hooks.raiseEngineException != nullptr)
        hooks.raiseEngineException(message.c_str());
    else
        ErrorString(message);
    // Reached after logging, or when the raise call returns here; callers must handle -1.
    return -1;
}

core::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    core::string type;
    if (object->GetClassID() == ClassID::MonoBehaviour)
    {
        const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
        ScriptingClass* scriptClass = hooks.getBehaviourScriptClass != nullptr
                                          ? hooks.getBehaviourScriptClass(static_cast<Component&>(*object))
                                          : nullptr;
        // Without a script class the type stays empty, so a behaviour named Door is described as
        // "Door ()".
        if (scriptClass != nullptr && hooks.getClassName != nullptr)
        {
            const char* nameSpace =
                hooks.getClassNamespace != nullptr ? hooks.getClassNamespace(scriptClass) : "";
            // The dot is added only after a non-empty namespace: "Game" and "Player" give
            // "Game.Player", no namespace gives "Player".
            if (nameSpace != nullptr && nameSpace[0] != '\0')
                type = core::string(nameSpace) + ".";
            type += hooks.getClassName(scriptClass);
        }
    }
    else
    {
        type = core::string("VexelEngine.") + object->GetClassName();
    }
    return Format("%s (%s)", object->GetName(), type.c_str());
}

void OpenConsoleFile()
{
    ErrorString("Opening Console File is not supported on this platform.");
}
