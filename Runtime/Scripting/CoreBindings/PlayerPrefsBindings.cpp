// VexelEngine.PlayerPrefs: the player preferences (Runtime/Platform/PlayerPrefs.h). Keys and
// string values cross as UTF-8; a null string is the empty text.

#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
constexpr auto Text = &ScriptingStringToStd;

const ScriptingClassCalls kPlayerPrefs("VexelEngine.PlayerPrefs");

const ScriptingInternalCall kPlayerPrefsCalls[] = {
    kPlayerPrefs.Call("TrySetInt", [](ScriptingStringPtr key, int32_t value)
                      { return PlayerPrefs::SetInt(Text(key), value); }),
    kPlayerPrefs.Call("TrySetFloat", [](ScriptingStringPtr key, float value)
                      { return PlayerPrefs::SetFloat(Text(key), value); }),
    kPlayerPrefs.Call("TrySetSetString", [](ScriptingStringPtr key, ScriptingStringPtr value)
                      { return PlayerPrefs::SetString(Text(key), Text(value)); }),
    kPlayerPrefs.Call("GetInt", [](ScriptingStringPtr key, int32_t defaultValue)
                      { return PlayerPrefs::GetInt(Text(key), defaultValue); }),
    kPlayerPrefs.Call("GetFloat", [](ScriptingStringPtr key, float defaultValue)
                      { return PlayerPrefs::GetFloat(Text(key), defaultValue); }),
    kPlayerPrefs.Call(
        "GetString", [](ScriptingStringPtr key, ScriptingStringPtr defaultValue)
        { return NewScriptingStringFromStd(PlayerPrefs::GetString(Text(key), Text(defaultValue))); }),
    kPlayerPrefs.Call("HasKey", [](ScriptingStringPtr key) { return PlayerPrefs::HasKey(Text(key)); }),
    kPlayerPrefs.Call("DeleteKey", [](ScriptingStringPtr key) { PlayerPrefs::DeleteKey(Text(key)); }),
    kPlayerPrefs.Call("DeleteAll", &PlayerPrefs::DeleteAll),
    kPlayerPrefs.Call("Save", &PlayerPrefs::Sync),
};
} // namespace

void AddPlayerPrefsInternalCalls()
{
    AddScriptingInternalCalls(kPlayerPrefsCalls);
}
