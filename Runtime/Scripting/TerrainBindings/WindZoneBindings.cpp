// VexelEngine.WindZone: plain reads and writes of the zone's six settings, no checks.

#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/TerrainBindings/Internal/BindingTables.h"

namespace
{
// Turns the script object into its zone, or raises when the zone is destroyed. Both templates
// below go through it, so no table entry needs a check of its own.
constexpr auto kWindZoneOf = &ScriptingObjectToNativeOrRaise<WindZone>;

// Each use with another member function yields a separate function for the call table, with the
// value's type taken from that member.
template <auto Member> constexpr auto kGet = ScriptingGetter<kWindZoneOf, Member>;
template <auto Member> constexpr auto kSet = ScriptingSetter<kWindZoneOf, Member>;

const ScriptingClassCalls kWindZone("VexelEngine.WindZone");

// Entries are matched to the script class by name, which the compiler cannot check: a misspelt
// name, or a getter paired with the wrong member of the same type, still builds.
const ScriptingInternalCall kWindZoneCalls[] = {
    kWindZone.Call("get_mode", kGet<&WindZone::GetMode>),
    kWindZone.Call("set_mode", kSet<&WindZone::SetMode>),
    kWindZone.Call("get_radius", kGet<&WindZone::GetRadius>),
    kWindZone.Call("set_radius", kSet<&WindZone::SetRadius>),
    kWindZone.Call("get_windMain", kGet<&WindZone::GetWindMain>),
    kWindZone.Call("set_windMain", kSet<&WindZone::SetWindMain>),
    kWindZone.Call("get_windTurbulence", kGet<&WindZone::GetWindTurbulence>),
    kWindZone.Call("set_windTurbulence", kSet<&WindZone::SetWindTurbulence>),
    kWindZone.Call("get_windPulseMagnitude", kGet<&WindZone::GetWindPulseMagnitude>),
    kWindZone.Call("set_windPulseMagnitude", kSet<&WindZone::SetWindPulseMagnitude>),
    kWindZone.Call("get_windPulseFrequency", kGet<&WindZone::GetWindPulseFrequency>),
    kWindZone.Call("set_windPulseFrequency", kSet<&WindZone::SetWindPulseFrequency>),
};
} // namespace

// Hands over the whole table at once, so a new setting needs only its pair of entries above.
void AddWindZoneInternalCalls()
{
    AddScriptingInternalCalls(kWindZoneCalls);
}
