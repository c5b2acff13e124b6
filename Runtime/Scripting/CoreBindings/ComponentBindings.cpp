// VexelEngine.Component: its game object and the members that act on it (component
// properties, active state, tag, messages). The lookups by managed type are the script
// behaviours' bridge's rows. Every member raises NullReferenceException for a dead wrapper
// and, where it needs the game object, the VexelException for a detached component.

#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"

namespace
{
// The reach is a template argument, so each of the three message rows gets its own function with
// the managed signature while sharing one body. The unnamed last integer is part of that signature
// and is not read.
template <MessageReach Reach>
void SendFromComponent(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingObjectPtr value, int32_t)
{
    // The component is resolved to its game object first, so a dead wrapper or a detached
    // component raises before any message goes out. The message is then sent on the game object,
    // not just to this component.
    SendMessageFromScript(AttachedGameObjectOrRaise(self), Reach, name, value);
}

const ScriptingClassCalls kComponent("VexelEngine.Component");

// Rows differ in how they treat a detached component. InternalGetGameObject passes the null game
// object on to the wrapper lookup and get_active answers 0, but set_active, the tag rows and the
// message rows go through AttachedGameObjectOrRaise and raise.
const ScriptingInternalCall kComponentCalls[] = {
    kComponent.Call("InternalGetTransform", &ComponentOfComponent<ClassID::Transform, true>),
    kComponent.Call("get_camera", &ComponentOfComponent<ClassID::Camera, true>),
    kComponent.Call("get_light", &ComponentOfComponent<ClassID::Light, true>),
    kComponent.Call("get_audio", &ComponentOfComponent<ClassID::AudioSource, true>),
    kComponent.Call("get_renderer", &ComponentOfComponent<ClassID::Renderer, false>),
    kComponent.Call("get_rigidbody", &ComponentOfComponent<ClassID::Rigidbody, false>),
    kComponent.Call("get_rigidbody2D", &ComponentOfComponent<ClassID::Rigidbody2D, true>),
    kComponent.Call("get_collider", &ComponentOfComponent<ClassID::Collider, false>),
    kComponent.Call("get_collider2D", &ComponentOfComponent<ClassID::Collider2D, false>),
    kComponent.Call("get_guiElement", &ComponentOfComponent<ClassID::GUIElement, false>),
    kComponent.Call("InternalGetGameObject", [](ScriptingObjectPtr self)
                    { return Scripting::GetManagedWrapper(kComponentOf(self)->GetGameObjectOrNull()); }),
    kComponent.Call("get_active",
                    [](ScriptingObjectPtr self) -> MonoBoolean
                    {
                        // Uses the query that may return null, because reading the state of a
                        // detached component is allowed here.
                        const GameObject* gameObject = kComponentOf(self)->GetGameObjectOrNull();
                        // The null test must come first, since && stops there and IsActive is
                        // never called on a null pointer. A detached component therefore reads as
                        // inactive.
                        return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
                    }),
    kComponent.Call("set_active", [](ScriptingObjectPtr self, MonoBoolean value)
                    { AttachedGameObjectOrRaise(self).SetActive(value != 0 ? 1 : 0); }),
    kComponent.Call("get_tag",
                    [](ScriptingObjectPtr self) { return TagNameOrRaise(AttachedGameObjectOrRaise(self)); }),
    kComponent.Call("set_tag",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name)
                    {
                        // Resolved before the name is looked up, so with both a detached component
                        // and an undefined tag the script gets the exception about the component.
                        GameObject& gameObject = AttachedGameObjectOrRaise(self);
                        // The lookup raises for an unknown name and never returns a negative
                        // number, so the narrowing cast cannot turn a "not found" value into a
                        // tag.
                        gameObject.SetTag(static_cast<uint16_t>(TagOfNameOrRaise(name)));
                    }),
    kComponent.Call("CompareTag",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name) -> MonoBoolean
                    {
                        // A component without a game object raises here and does not compare as
                        // false.
                        const GameObject& gameObject = AttachedGameObjectOrRaise(self);
                        // Compares tag numbers, not text. A name that is no defined tag raises, so
                        // 0 means a valid tag that differs from the object's.
                        return TagOfNameOrRaise(name) == gameObject.GetTag() ? 1 : 0;
                    }),
    kComponent.Call("SendMessage", &SendFromComponent<MessageReach::kSelf>),
    kComponent.Call("SendMessageUpwards", &SendFromComponent<MessageReach::kUpwards>),
    kComponent.Call("BroadcastMessage", &SendFromComponent<MessageReach::kBroadcast>),
};
} // namespace

void AddComponentInternalCalls()
{
    AddScriptingInternalCalls(kComponentCalls);
}
