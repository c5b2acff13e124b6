// VexelEngine.GameObject: creation (primitives too), adding components, the component
// properties, active state, layer and tag, the finds by tag and path, and messages. The
// lookups by managed type are the script behaviours' bridge's rows. Every instance member
// raises NullReferenceException for a dead wrapper.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Objects/Scene/ScriptGameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"
#include "Runtime/Scripting/CoreBindings/PrimitiveCreation.h"

namespace
{
// The managed object already exists when this runs, so the native object is created for it and
// tied to self; no second wrapper is made.
void CreateGameObjectForWrapper(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GameObject* gameObject = nullptr;
    // A null name is passed on as a null pointer and so stays distinct from an empty string, which
    // arrives as "". In the other branch the temporary string lives until the end of the
    // statement, long enough for the creation call to read it.
    if (name == nullptr)
        gameObject = &CreateGameObjectWithTransform(nullptr);
    else
        gameObject = &CreateGameObjectWithTransform(ScriptingStringToStd(name).c_str());
    // Comes last because it needs the finished native object; before this line self has no game
    // object behind it.
    Scripting::BindManagedWrapper(self, *gameObject);
}

// Reused by every call, so that a steady stream of finds allocates nothing but the result.
dynamic_array<GameObject*>& TaggedScratch()
{
    // Built on the first call and kept for the rest of the run. As there is just one list, two
    // finds must not overlap: a nested or concurrent one would clear the entries the other is
    // still reading.
    static dynamic_array<GameObject*> scratch(kMemDefault);
    return scratch;
}

// Collects native pointers into the shared list, sizes the managed array from it and fills in the
// wrappers. With three matches the array has length 3; with none it has length zero and is not
// null.
ScriptingArrayPtr GameObjectsWithTag(ScriptingStringPtr name)
{
    // Done before the shared list is touched, so an undefined tag raises without disturbing it.
    const int32_t tag = TagOfNameOrRaise(name);
    dynamic_array<GameObject*>& found = TaggedScratch();
    // Removes whatever an earlier call may have left behind if it ended early, before its own
    // clear at the end.
    found.clear();
    FindGameObjectsWithTag(static_cast<uint16_t>(tag), found);
    // Allocated only after the search, when the exact count is known, because a managed array
    // cannot grow.
    ScriptingArrayPtr result =
        NewScriptingArray(GetScriptingManager().ClassIDToScriptingClass(ClassID::GameObject), found.size());
    // Slot i receives the wrapper of found[i], so scripts see the objects in the order of the
    // search.
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(result, i, Scripting::GetManagedWrapper(found[i]));
    // Drops the pointers now, because the list outlives the call and the objects may be destroyed
    // before the next find.
    found.clear();
    return result;
}

// The search yields a transform, and the script gets the wrapper of the game object that owns it.
// A path that matches nothing returns null and raises no exception.
ScriptingObjectPtr GameObjectAtPath(ScriptingStringPtr path)
{
    Transform* transform = FindActiveTransformByPath(ScriptingStringToStd(path).c_str());
    return transform != nullptr ? Scripting::GetManagedWrapper(&transform->GetGameObject()) : nullptr;
}

// The counterpart of the component version, with one function per reach. Here self is the game
// object itself, so there is no detached case to handle.
template <MessageReach Reach>
void SendFromGameObject(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingObjectPtr value, int32_t)
{
    // Can be dereferenced directly, because the conversion raises for a dead wrapper and does not
    // return null.
    SendMessageFromScript(*kGameObjectOf(self), Reach, name, value);
}

const ScriptingClassCalls kGameObject("VexelEngine.GameObject");

// get_active reads the same state as get_activeInHierarchy, whereas get_activeSelf asks
// IsSelfActive. set_active and SetActive do the same thing, and both reduce any nonzero managed
// boolean to 1. A script that sets active to true can thus still read false from get_active while
// get_activeSelf says true, for instance under an inactive parent.
const ScriptingInternalCall kGameObjectCalls[] = {
    kGameObject.Call("Internal_CreateGameObject", &CreateGameObjectForWrapper),
    kGameObject.Call("CreatePrimitive", [](int32_t kind)
                     { return Scripting::GetManagedWrapper(CreatePrimitive(static_cast<uint32_t>(kind))); }),
    kGameObject.Call("Internal_AddComponentWithType",
                     [](ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type) -> ScriptingObjectPtr
                     {
                         // Resolved before the type is checked, so a dead wrapper raises even when
                         // the type is null.
                         GameObject& gameObject = *kGameObjectOf(self);
                         // A null type adds nothing and returns null, so the helper below is never
                         // called without a type.
                         if (type == nullptr)
                             return nullptr;
                         // The casts only change the pointer types between the two sides; no
                         // object is converted or copied.
                         return reinterpret_cast<ScriptingObjectPtr>(AddComponentByTypeForScript(
                             gameObject, reinterpret_cast<ScriptingObject*>(type)));
                     }),
    kGameObject.Call("AddComponent",
                     [](ScriptingObjectPtr self, ScriptingStringPtr className)
                     {
                         // Resolved in its own statement, so a dead wrapper raises before the
                         // class name is converted to a native string.
                         GameObject& gameObject = *kGameObjectOf(self);
                         return reinterpret_cast<ScriptingObjectPtr>(AddComponentByNameForScript(
                             gameObject, ScriptingStringToStd(className).c_str()));
                     }),
    kGameObject.Call("get_transform", &ComponentOfGameObject<ClassID::Transform, true>),
    kGameObject.Call("get_camera", &ComponentOfGameObject<ClassID::Camera, true>),
    kGameObject.Call("get_light", &ComponentOfGameObject<ClassID::Light, true>),
    kGameObject.Call("get_renderer", &ComponentOfGameObject<ClassID::Renderer, false>),
    kGameObject.Call("get_rigidbody", &ComponentOfGameObject<ClassID::Rigidbody, false>),
    kGameObject.Call("get_rigidbody2D", &ComponentOfGameObject<ClassID::Rigidbody2D, true>),
    kGameObject.Call("get_collider", &ComponentOfGameObject<ClassID::Collider, false>),
    kGameObject.Call("get_collider2D", &ComponentOfGameObject<ClassID::Collider2D, false>),
    kGameObject.Call("get_guiElement", &ComponentOfGameObject<ClassID::GUIElement, false>),
    kGameObject.Call("get_layer", ScriptingGetter<kGameObjectOf, &GameObject::GetLayer>),
    kGameObject.Call("set_layer", ScriptingSetter<kGameObjectOf, &GameObject::SetLayer>),
    kGameObject.Call("get_activeSelf", ScriptingGetter<kGameObjectOf, &GameObject::IsSelfActive>),
    kGameObject.Call("get_activeInHierarchy", ScriptingGetter<kGameObjectOf, &GameObject::IsActive>),
    kGameObject.Call("get_active", ScriptingGetter<kGameObjectOf, &GameObject::IsActive>),
    kGameObject.Call("SetActive", [](ScriptingObjectPtr self, MonoBoolean value)
                     { kGameObjectOf(self)->SetActive(value != 0 ? 1 : 0); }),
    kGameObject.Call("set_active", [](ScriptingObjectPtr self, MonoBoolean value)
                     { kGameObjectOf(self)->SetActive(value != 0 ? 1 : 0); }),
    kGameObject.Call("SetActiveRecursively",
                     ScriptingMemberCall<kGameObjectOf, &GameObject::SetActiveRecursively>),
    kGameObject.Call("get_isStatic", ScriptingGetter<kGameObjectOf, &GameObject::IsStatic>),
    kGameObject.Call("set_isStatic", ScriptingSetter<kGameObjectOf, &GameObject::SetIsStatic>),
    kGameObject.Call("get_isStaticBatchable", ScriptingGetter<kGameObjectOf, &GameObject::IsStaticBatchable>),
    kGameObject.Call("get_tag", [](ScriptingObjectPtr self) { return TagNameOrRaise(*kGameObjectOf(self)); }),
    kGameObject.Call("set_tag",
                     [](ScriptingObjectPtr self, ScriptingStringPtr name)
                     {
                         // The object comes first: a dead wrapper is reported even if the tag name
                         // is undefined too.
                         GameObject& gameObject = *kGameObjectOf(self);
                         // An undefined name raises inside the argument, so SetTag is not reached
                         // and the object keeps its old tag.
                         gameObject.SetTag(static_cast<uint16_t>(TagOfNameOrRaise(name)));
                     }),
    kGameObject.Call("CompareTag",
                     [](ScriptingObjectPtr self, ScriptingStringPtr name) -> MonoBoolean
                     {
                         // Needed before the comparison so that a dead wrapper raises and does not
                         // simply compare as different.
                         const GameObject& gameObject = *kGameObjectOf(self);
                         // The name is resolved to its number and compared with the object's, so
                         // no managed string is made for the object's own tag.
                         return TagOfNameOrRaise(name) == gameObject.GetTag() ? 1 : 0;
                     }),
    kGameObject.Call("FindGameObjectWithTag",
                     [](ScriptingStringPtr name)
                     {
                         // An undefined tag name raises, which keeps a misspelt tag apart from a
                         // defined tag that no object carries.
                         return Scripting::GetManagedWrapper(
                             FindGameObjectWithTag(static_cast<uint16_t>(TagOfNameOrRaise(name))));
                     }),
    kGameObject.Call("FindGameObjectsWithTag", &GameObjectsWithTag),
    kGameObject.Call("Find", &GameObjectAtPath),
    kGameObject.Call("SendMessage", &SendFromGameObject<MessageReach::kSelf>),
    kGameObject.Call("SendMessageUpwards", &SendFromGameObject<MessageReach::kUpwards>),
    kGameObject.Call("BroadcastMessage", &SendFromGameObject<MessageReach::kBroadcast>),
    kGameObject.Call("StopAnimation",
                     [](ScriptingObjectPtr self)
                     {
                         // The result is dropped on purpose: the conversion is called for its
                         // check, so a dead wrapper raises here as in the other instance members
                         // and the message below is not logged.
                         kGameObjectOf(self);
                         ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
                     }),
};
} // namespace

void AddGameObjectInternalCalls()
{
    // Hands over the complete table; a function above that has no row in it cannot be called from
    // scripts.
    AddScriptingInternalCalls(kGameObjectCalls);
}
