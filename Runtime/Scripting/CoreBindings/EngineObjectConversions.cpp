/*
 * Turns what scripts hand in, wrappers and tag names, into native objects and tag numbers for the
 * binding tables, and native results back into managed ones. Helpers that can fail raise a managed
 * exception, so their callers use the result unchecked. No state is kept between calls.
 */
#include "Runtime/Scripting/CoreBindings/Internal/EngineObjectConversions.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Tag names longer than this are cut in the message only.
constexpr size_t kTagMessageNameSize = 256;
} // namespace

// Relies on the raise not returning, as the pointer is dereferenced right after the test.
GameObject& AttachedGameObjectOrRaise(ScriptingObjectPtr component)
{
    GameObject* gameObject = kComponentOf(component)->GetGameObjectOrNull();
    if (gameObject == nullptr)
        RaiseVexelException("The component is not attached to any game object!");
    return *gameObject;
}

int32_t TagOfNameOrRaise(ScriptingStringPtr name)
{
    // Lives outside the inner block so that the message text outlasts the string it is copied
    // from.
    char undefined[kTagMessageNameSize];
    {
        // The string's block ends before the raise, so its memory is released even though a raise
        // may leave the function without running destructors.
        const core::string text = ScriptingStringToStd(name);
        const int32_t tag = TagNameToTag(text);
        if (tag >= 0)
            return tag;
        // Leaves room for the terminator: a 300-character name is cut to 255 characters, with the
        // zero at index 255.
        const size_t length = std::min(text.size(), sizeof(undefined) - 1);
        memcpy(undefined, text.data(), length);
        undefined[length] = '\0';
    }
    RaiseVexelException("Tag: %s is not defined!", undefined);
}

ScriptingStringPtr TagNameOrRaise(const GameObject& gameObject)
{
    // An empty name means the object's tag number has no defined name, which raises and does not
    // reach the script as an empty string.
    const core::string& name = TagToTagName(gameObject.GetTag());
    if (name.empty())
        RaiseVexelException("GameObject has undefined tag!");
    return NewScriptingStringFromStd(name);
}

// With exact set, only a component of that very class matches; otherwise one of a derived class
// does too, as a lookup by a base class such as Collider needs.
ScriptingObjectPtr ComponentWrapperOfClass(const GameObject& gameObject, int32_t classID, bool exact)
{
    Component* component = exact ? gameObject.QueryComponentExactClassID(classID)
                                 : gameObject.QueryComponentDerivedFrom(classID);
    return Scripting::GetManagedWrapper(component);
}

void SendMessageFromScript(GameObject& gameObject, MessageReach reach, ScriptingStringPtr name,
                           ScriptingObjectPtr value)
{
    // Held in a local so that the character pointer stays valid while the receivers run.
    const core::string method = ScriptingStringToStd(name);
    // There is no default case, so a new reach value would send nothing until it gets a case here.
    switch (reach)
    {
    case MessageReach::kSelf:
        SendScriptMessage(gameObject, method.c_str(), value);
        break;
    case MessageReach::kUpwards:
        SendScriptMessageUpwards(gameObject, method.c_str(), value);
        break;
    case MessageReach::kBroadcast:
        BroadcastScriptMessage(gameObject, method.c_str(), value);
        break;
    }
}
