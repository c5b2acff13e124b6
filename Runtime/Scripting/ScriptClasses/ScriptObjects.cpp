/*
 * Serves the calls scripts make on VexelEngine.Object and VexelEngine.ScriptableObject. A search
 * turns the managed type into an engine class ID, gathers instance IDs, filters the objects by
 * mode and by wrapper class, and fills a managed array with what is left. Destroying without a
 * delay disables behaviours first, which can run script code, so objects are looked up again by ID
 * afterwards. Scriptable objects come from three entry points that share one sequence: make a bare
 * MonoBehaviour, bind it to its class, then reset and post-load it.
 */
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/DelayedDestruction.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"

namespace
{
// A mask for bit 2 (1 << 2 = 4): hide flags of 5 contain it and hide the object, hide flags of 3
// do not.
constexpr uint32_t kHideFromFind = 4;

bool IsActiveGameObject(const GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActive();
}

// The order of the tests is the rule. kFindAllObjects wins before anything is looked at, and hide
// flags count only in the assets-and-scene mode, so a scene search still returns a hidden object
// that is active. The casts are unchecked and rely on the class ID test before them.
bool KeptByMode(const Object& object, FindObjectsMode mode)
{
    if (mode == kFindAllObjects)
        return true;
    if (mode == kFindAssetsAndSceneObjects)
        return (object.GetHideFlags() & kHideFromFind) == 0;
    if (object.IsPersistent())
        return false;
    const int32_t classID = object.GetClassIDFromFlags();
    if (IsDerivedFromClassID(classID, ClassID::GameObject))
        return IsActiveGameObject(static_cast<const GameObject*>(&object));
    if (!IsDerivedFromClassID(classID, ClassID::Component))
        return true;
    // A scriptable object has the class ID of a component but sits on no game object, so the
    // active test below would drop it.
    if (IsDerivedFromClassID(classID, ClassID::MonoBehaviour) &&
        static_cast<const MonoBehaviour&>(object).GetScriptType() == kScriptKindScriptableObject)
        return true;
    // A component not attached to a game object gives null here and is left out.
    return IsActiveGameObject(static_cast<const Component&>(object).GetGameObjectOrNull());
}

// Script behaviours and cubemaps share one engine class among several managed classes.
bool WrapperHasRequestedClass(const Object& object, ScriptingObjectPtr wrapper, ScriptingClassPtr klass)
{
    const int32_t classID = object.GetClassIDFromFlags();
    // A search by class ID brings back objects of every managed class sharing that ID, so for
    // these two the wrapper's own class has to decide. For other classes the ID match is enough.
    if (!IsDerivedFromClassID(classID, ClassID::MonoBehaviour) &&
        !IsDerivedFromClassID(classID, ClassID::Cubemap))
        return true;
    return ScriptingClassIsSubclassOf(ScriptingClassFromObject(wrapper), klass);
}

// The instance IDs of the game object's behaviours, taken before any of them is disabled:
// OnDisable may change the component list.
void AppendBehaviourIDs(const GameObject& gameObject, dynamic_array<int32_t>& ids)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::Behaviour))
            continue;
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            ids.push_back(component->GetInstanceID());
    }
}

// Reaches one level down only: with two behaviours on the game object, one on a child and one on a
// grandchild, three IDs are collected and the grandchild's behaviour stays enabled. All IDs are
// gathered before the first SetEnabled, while the hierarchy is still unchanged.
void DisableBehavioursOf(GameObject& gameObject)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    AppendBehaviourIDs(gameObject, ids);
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Transform* child = transform->GetChild(i))
                AppendBehaviourIDs(child->GetGameObject(), ids);
        }
    }
    for (int32_t id : ids)
    {
        // Disabling an earlier behaviour may have destroyed this one; its ID then finds nothing
        // and is skipped.
        if (Object* behaviour = FindObjectInInstanceIDMap(id))
            static_cast<Behaviour*>(behaviour)->SetEnabled(false);
    }
}

// The result has no script or class yet. Callers bind one before ResetAfterCreation.
MonoBehaviour* NewScriptableObject()
{
    Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
    return static_cast<MonoBehaviour*>(object);
}

// Expects a behaviour already bound to its class, since ResetWithScripts needs the script side.
// PostLoad stays last so that whatever it starts finds the fields already reset.
void ResetAfterCreation(MonoBehaviour& behaviour)
{
    behaviour.Reset();
    behaviour.ResetWithScripts();
    behaviour.PostLoad(kPostLoadCreatedAtRunTime);
}
} // namespace

// Null means the type was refused; a valid type without matches gives an array of length zero.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingSystemTypeObjectPtr type, FindObjectsMode mode)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int32_t classID = ScriptingClassToClassID(klass);
    // A negative ID marks a managed class that does not stand for an engine object.
    if (classID < 0)
    {
        ErrorString(
            Format("FindAllObjectsOfType: The type has to be derived from VexelEngine.Object. Type is %s.",
                   ScriptingClassGetName(klass)));
        return nullptr;
    }
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // Nothing below reorders the IDs, so the order of the result is the order this call delivers.
    FindAllDerivedObjectIDs(classID, &ids, true);
    // Wrappers are pinned by their objects, so holding them here is safe.
    dynamic_array<ScriptingObjectPtr> kept(kMemTempAlloc);
    for (int32_t id : ids)
    {
        Object* object = InstanceIDToObject(id);
        if (object == nullptr || !KeptByMode(*object, mode))
            continue;
        ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(object);
        if (wrapper != nullptr && WrapperHasRequestedClass(*object, wrapper, klass))
            kept.push_back(wrapper);
    }
    // Made after filtering, when the count is known, so the array has no null gaps. Its element
    // class is the requested class, which is why wrappers of other classes had to be dropped
    // above.
    ScriptingArrayPtr result = NewScriptingArray(klass, kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        SetScriptingArrayObjectElement(result, i, kept[i]);
    return result;
}

void DestroyObjectFromScripting(int32_t instanceID, float delay)
{
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr)
        return;
    // Written as a negation so that zero, negative and NaN delays all count as no delay. With 0.5
    // the branch is skipped and behaviours stay enabled while the object waits.
    if (!(delay > 0.0f))
    {
        const int32_t classID = object->GetClassIDFromFlags();
        if (IsDerivedFromClassID(classID, ClassID::Behaviour))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (IsDerivedFromClassID(classID, ClassID::GameObject))
            DisableBehavioursOf(*static_cast<GameObject*>(object));
        // Disabling may have destroyed it.
        object = FindObjectInInstanceIDMap(instanceID);
    }
    // Objects without a delay take this path too; the branch above only disables, it does not
    // destroy.
    if (object != nullptr)
        DestroyObjectDelayed(object, delay);
}

void UnloadAssetFromScripting(Object* object)
{
    if (object == nullptr)
        return;
    const int32_t classID = object->GetClassIDFromFlags();
    // An object made at run time has no file to be loaded from again, so it must not be unloaded.
    // The class tests also refuse game objects and components that are persistent.
    if (!object->IsPersistent() || IsDerivedFromClassID(classID, ClassID::GameObject) ||
        IsDerivedFromClassID(classID, ClassID::Component) ||
        IsDerivedFromClassID(classID, ClassID::AssetBundle))
    {
        ErrorStringObject("UnloadAsset: only assets loaded from a file can be unloaded, never game objects, "
                          "components or asset bundles.",
                          object->GetInstanceID());
        return;
    }
    // The object stays known to its file, so its next use loads it again.
    DeleteObjectLocked(object);
}

// All three refusals come before the native object is made, so a failed call leaves nothing behind
// to clean up.
ScriptingObjectPtr CreateScriptableObjectByName(const char* className)
{
    Object* found = FindRuntimeScriptByName(className);
    if (found == nullptr)
    {
        ErrorString(Format("Instance of %s couldn't be created because there is no script with that name.",
                           className));
        return nullptr;
    }
    MonoScript& script = *static_cast<MonoScript*>(found);
    if (script.GetScriptType() != kScriptKindScriptableObject)
    {
        ErrorString(Format(
            "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.",
            className));
        return nullptr;
    }
    if (script.GetScriptClass() == nullptr)
    {
        ErrorString(
            Format("Instance of %s couldn't be created. All script needs to successfully compile first!",
                   className));
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptableObject();
    // Bound through the script's instance ID, whereas the two functions below bind the managed
    // class directly.
    behaviour->SetScript(script.GetInstanceID());
    ResetAfterCreation(*behaviour);
    return behaviour->GetInstance();
}

ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptableObject();
    behaviour->SetClassForScriptableObject(klass);
    ResetAfterCreation(*behaviour);
    return behaviour->GetInstance();
}

void CreateScriptableObjectForManagedObject(ScriptingObjectPtr managed)
{
    // A non-zero ID means the managed object already has its native object. Without this return,
    // the constructor would give it a second one.
    if (ScriptingObjectGetInstanceID(managed) != 0)
        return;
    ScriptingClassPtr klass = ScriptingClassFromObject(managed);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // The dot appears only with a namespace: "Game" and "Item" print as "Game.Item", an empty
    // namespace and "Item" as plain "Item".
    WarningString(Format(
        "%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
        nameSpace, nameSpace[0] != '\0' ? "." : "", name, name));
    MonoBehaviour* behaviour = NewScriptableObject();
    // Handing over the existing object ties the new behaviour to it. Nothing is returned because
    // the script already holds that object.
    behaviour->SetClassForScriptableObject(klass, managed);
    ResetAfterCreation(*behaviour);
}

namespace
{
ScriptingArrayPtr FindSceneObjects(ScriptingSystemTypeObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

const ScriptingClassCalls kObject("VexelEngine.Object");
const ScriptingClassCalls kScriptableObject("VexelEngine.ScriptableObject");

// Parameters and return types must match the managed declarations, because Mono calls these
// functions without checking. In CreateInstance the converted name is a temporary that lives until
// the call returns, so its pointer must not be kept.
const ScriptingInternalCall kScriptObjectCalls[] = {
    kObject.Call("Destroy", [](ScriptingObjectPtr object, float delay)
                 { DestroyObjectFromScripting(ScriptingObjectGetInstanceID(object), delay); }),
    kObject.Call("FindObjectsOfType", &FindSceneObjects),
    kObject.Call("FindSceneObjectsOfType", &FindSceneObjects),
    kObject.Call("FindObjectsOfTypeIncludingAssets", [](ScriptingSystemTypeObjectPtr type)
                 { return FindAllObjectsOfType(type, kFindAssetsAndSceneObjects); }),
    kScriptableObject.Call("CreateInstance", [](ScriptingStringPtr className)
                           { return CreateScriptableObjectByName(ScriptingStringToStd(className).c_str()); }),
    kScriptableObject.Call("CreateInstanceFromType", &CreateScriptableObjectFromType),
    kScriptableObject.Call("Internal_CreateScriptableObject", &CreateScriptableObjectForManagedObject),
    // The player keeps no marks of changed objects (only an editor would save them): the call
    // only requires a live object.
    kScriptableObject.Call("INTERNAL_CALL_SetDirty",
                           [](ScriptingObjectPtr self) { ScriptingObjectToNativeOrRaise<Object>(self); }),
};
} // namespace

// Has to run before a script first uses one of these calls, as Mono finds an internal call by its
// registered name.
void AddScriptObjectInternalCalls()
{
    AddScriptingInternalCalls(kScriptObjectCalls);
}
