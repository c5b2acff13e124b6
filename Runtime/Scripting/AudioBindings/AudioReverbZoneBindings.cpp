// VexelEngine.AudioReverbZone: every setter stores the value, clamps the zone's fields to their
// ranges and applies the zone to its kit reverb at once; a new preset loads its row first.

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AudioBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/AudioBindings/Internal/FieldOf.h"

namespace
{
using Zone = AudioReverbZone;
// Passed as a template argument to the accessor rows and also called directly by StoreAndApply, so
// both kinds of row convert `this` in the same way.
constexpr auto kZoneOf = &ScriptingObjectToNativeOrRaise<AudioReverbZone>;

// Makes one setter per field, as StoreAndPush does for the filters, but leaves the write to the
// zone. Because the zone clamps, a script may read back a different value from the one it set,
// whereas a filter returns what was stored.
template <auto Field>
void StoreAndApply(ScriptingObjectPtr self, typename FieldOf<decltype(Field)>::Type value)
{
    // Goes through SetField and not a plain assignment: writing the field directly would skip both
    // the clamp and the update of the kit reverb, and the change would stay unheard until another
    // setter ran.
    kZoneOf(self)->SetField(Field, value);
}

// Defined before the table because the rows are built from it during initialisation.
const ScriptingClassCalls kZone("VexelEngine.AudioReverbZone");

// The distances and the preset have member functions of their own; the remaining rows pair a
// direct field read with StoreAndApply. Order matters to scripts: a new preset loads its row into
// the fields, so a script that wants a preset with one value changed sets the preset first and
// that value afterwards. The names are case-sensitive and differ from the reverb filter's,
// get_HFReference here against get_hfReference there, so rows can't be copied between the two
// tables.
const ScriptingInternalCall kAudioReverbZoneCalls[] = {
    kZone.Call("get_minDistance", ScriptingGetter<kZoneOf, &Zone::GetMinDistance>),
    kZone.Call("set_minDistance", ScriptingSetter<kZoneOf, &Zone::SetMinDistance>),
    kZone.Call("get_maxDistance", ScriptingGetter<kZoneOf, &Zone::GetMaxDistance>),
    kZone.Call("set_maxDistance", ScriptingSetter<kZoneOf, &Zone::SetMaxDistance>),
    kZone.Call("get_reverbPreset", ScriptingGetter<kZoneOf, &Zone::GetReverbPreset>),
    kZone.Call("set_reverbPreset", ScriptingSetter<kZoneOf, &Zone::SetReverbPreset>),
    kZone.Call("get_room", kFieldGetter<&Zone::m_Room>),
    kZone.Call("set_room", &StoreAndApply<&Zone::m_Room>),
    kZone.Call("get_roomHF", kFieldGetter<&Zone::m_RoomHF>),
    kZone.Call("set_roomHF", &StoreAndApply<&Zone::m_RoomHF>),
    kZone.Call("get_roomLF", kFieldGetter<&Zone::m_RoomLF>),
    kZone.Call("set_roomLF", &StoreAndApply<&Zone::m_RoomLF>),
    kZone.Call("get_decayTime", kFieldGetter<&Zone::m_DecayTime>),
    kZone.Call("set_decayTime", &StoreAndApply<&Zone::m_DecayTime>),
    kZone.Call("get_decayHFRatio", kFieldGetter<&Zone::m_DecayHFRatio>),
    kZone.Call("set_decayHFRatio", &StoreAndApply<&Zone::m_DecayHFRatio>),
    kZone.Call("get_reflections", kFieldGetter<&Zone::m_Reflections>),
    kZone.Call("set_reflections", &StoreAndApply<&Zone::m_Reflections>),
    kZone.Call("get_reflectionsDelay", kFieldGetter<&Zone::m_ReflectionsDelay>),
    kZone.Call("set_reflectionsDelay", &StoreAndApply<&Zone::m_ReflectionsDelay>),
    kZone.Call("get_reverb", kFieldGetter<&Zone::m_Reverb>),
    kZone.Call("set_reverb", &StoreAndApply<&Zone::m_Reverb>),
    kZone.Call("get_reverbDelay", kFieldGetter<&Zone::m_ReverbDelay>),
    kZone.Call("set_reverbDelay", &StoreAndApply<&Zone::m_ReverbDelay>),
    kZone.Call("get_HFReference", kFieldGetter<&Zone::m_HFReference>),
    kZone.Call("set_HFReference", &StoreAndApply<&Zone::m_HFReference>),
    kZone.Call("get_LFReference", kFieldGetter<&Zone::m_LFReference>),
    kZone.Call("set_LFReference", &StoreAndApply<&Zone::m_LFReference>),
    kZone.Call("get_roomRolloffFactor", kFieldGetter<&Zone::m_RoomRolloffFactor>),
    kZone.Call("set_roomRolloffFactor", &StoreAndApply<&Zone::m_RoomRolloffFactor>),
    kZone.Call("get_diffusion", kFieldGetter<&Zone::m_Diffusion>),
    kZone.Call("set_diffusion", &StoreAndApply<&Zone::m_Diffusion>),
    kZone.Call("get_density", kFieldGetter<&Zone::m_Density>),
    kZone.Call("set_density", &StoreAndApply<&Zone::m_Density>),
};
} // namespace

// Called once by AddAudioScriptBindings; the table it hands over has static storage and outlives
// the call.
void AddAudioReverbZoneInternalCalls()
{
    AddScriptingInternalCalls(kAudioReverbZoneCalls);
}
