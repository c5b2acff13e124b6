#include "Runtime/Scripting/ScriptClasses/TextAssetBindings.h"

#include <cstring>

#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
ScriptingStringPtr TextOf(ScriptingObjectPtr self)
{
    TextAsset* asset = ScriptingObjectToNativeOrRaise<TextAsset>(self);
    const core::string& content = asset->GetScript();
    const size_t length = TextAssetPrefixLength(content);
    if (!IsWellFormedUTF8Prefix(content.data(), length))
        return NewScriptingStringWithLength("", 0);
    return NewScriptingStringWithLength(content.data(), length);
}

ScriptingArrayPtr BytesOf(ScriptingObjectPtr self)
{
    TextAsset* asset = ScriptingObjectToNativeOrRaise<TextAsset>(self);
    const core::string& content = asset->GetScript();
    ScriptingArrayPtr bytes =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().byteClass, content.size());
    if (!content.empty())
        memcpy(ScriptingArrayElementAddress<char>(bytes, 0), content.data(), content.size());
    return bytes;
}

const ScriptingClassCalls kTextAsset("VexelEngine.TextAsset");

const ScriptingInternalCall kTextAssetCalls[] = {
    kTextAsset.Call("get_text", &TextOf),
    kTextAsset.Call("get_bytes", &BytesOf),
};
} // namespace

void AddTextAssetInternalCalls()
{
    AddScriptingInternalCalls(kTextAssetCalls);
}
