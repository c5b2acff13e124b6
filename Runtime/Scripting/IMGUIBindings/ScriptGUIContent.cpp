#include "Runtime/Scripting/IMGUIBindings/Internal/ScriptGUIContent.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
struct ManagedGUIContent
{
    ScriptingStringPtr text;
    ScriptingObjectPtr image;
    ScriptingStringPtr tooltip;
};

const ManagedGUIContent& Fields(ScriptingObjectPtr managed)
{
    return *reinterpret_cast<const ManagedGUIContent*>(reinterpret_cast<const char*>(managed) +
                                                       g_ScriptingLayout.objectHeaderSize);
}

// Copies the managed string's UTF-16 units as they are: a round trip through UTF-8 cost more
// than the measuring of a long text that asked for them. The copy is owned, since a managed
// string may move once the call is over.
UTF16String ToUTF16(ScriptingStringPtr text)
{
    UTF16String borrowed;
    if (text != nullptr)
        borrowed.Borrow(ScriptingStringChars(text), ScriptingStringLength(text));
    return UTF16String(borrowed);
}
} // namespace

void ConvertGUIContent(ScriptingObjectPtr managed, GUIContent& content)
{
    if (managed == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        content.text = UTF16String();
        content.tooltip = UTF16String();
        content.image = 0;
        return;
    }
    const ManagedGUIContent& fields = Fields(managed);
    content.text = ToUTF16(fields.text);
    content.tooltip = ToUTF16(fields.tooltip);
    const int32_t image = ScriptingObjectGetInstanceID(fields.image);
    content.image = ResolveGUITexture(image) != nullptr ? image : 0;
}

GUIContent& TempGUIContent(ScriptingObjectPtr managed)
{
    GUIContent& content = GetTempGUIContent();
    ConvertGUIContent(managed, content);
    return content;
}

IMGUIState* ScriptGUIState()
{
    IMGUIState* state = GetIMGUIState();
    if (state == nullptr)
        ErrorString("GUI calls need the immediate-mode GUI to be running");
    return state;
}
