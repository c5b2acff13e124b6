// VexelEngine.ParticleSystem: its settings, start values, play state and particles, each
// call but the collision-event ones completing the particle jobs first; and
// VexelEngine.ParticleSystemRenderer's mode, scales, size and mesh.

#include <algorithm>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

// Named, not anonymous: the family is built as unity sources, where short names would clash.
namespace particle_system_bindings
{
constexpr auto kSystemOf = &ScriptingObjectOfClassOrRaise<ParticleSystem>;

// The system behind the wrapper, its jobs complete (the conversion raises first).
ParticleSystem& SyncedSystem(ScriptingObjectPtr self)
{
    ParticleSystem& system = *kSystemOf(self);
    ParticleSystem::SyncJobs();
    return system;
}

ParticleSystemSettings& SyncedSettings(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetSettings();
}

InitialModule& SyncedInitial(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetInitialModule();
}

template <auto Member> constexpr auto kSettingGet = ScriptingGetter<&SyncedSettings, Member>;
template <auto Member> constexpr auto kSettingSet = ScriptingSetter<&SyncedSettings, Member>;
template <auto Method> constexpr auto kSystemCall = ScriptingMemberCall<&SyncedSystem, Method>;

// A start value's scalar; the compiled forms follow it, their readiness unchanged.
template <auto Curve> float GetStartScalar(ScriptingObjectPtr self)
{
    return (SyncedInitial(self).*Curve).scalar;
}

template <auto Curve, bool BlocksProcedural> void SetStartScalar(ScriptingObjectPtr self, float value)
{
    ParticleSystem& system = SyncedSystem(self);
    if constexpr (BlocksProcedural)
        system.GetPlayState().proceduralBlocked = true;
    MinMaxCurve& curve = system.GetInitialModule().*Curve;
    curve.scalar = value;
    curve.BuildFast();
}

MonoBoolean IsPlaying(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetPlayState().playing ? 1 : 0;
}

MonoBoolean IsStopped(ScriptingObjectPtr self)
{
    const ParticleSystemPlayState& state = SyncedSystem(self).GetPlayState();
    return !state.playing && state.stopped ? 1 : 0;
}

MonoBoolean IsPaused(ScriptingObjectPtr self)
{
    const ParticleSystemPlayState& state = SyncedSystem(self).GetPlayState();
    return !state.playing && !state.stopped ? 1 : 0;
}

float GetTime(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetPlayState().time;
}

void SetTime(ScriptingObjectPtr self, float value)
{
    SyncedSystem(self).GetPlayState().time = value;
}

int32_t GetParticleCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(SyncedSystem(self).GetParticleCount());
}

int32_t GetSafeCollisionEventSize(ScriptingObjectPtr self)
{
    return kSystemOf(self)->GetParticles().collisionEvents.GetReadableCount();
}

MonoBoolean GetEnableEmission(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetEmissionModule().GetEnabled() ? 1 : 0;
}

void SetEnableEmission(ScriptingObjectPtr self, MonoBoolean value)
{
    ParticleSystem& system = SyncedSystem(self);
    system.GetPlayState().proceduralBlocked = true;
    system.GetEmissionModule().SetEnabled(value != 0);
}

float GetEmissionRate(ScriptingObjectPtr self)
{
    return SyncedSystem(self).GetEmissionModule().rate.scalar;
}

void SetEmissionRate(ScriptingObjectPtr self, float value)
{
    ParticleSystem& system = SyncedSystem(self);
    system.GetPlayState().proceduralBlocked = true;
    MinMaxCurve& rate = system.GetEmissionModule().rate;
    rate.scalar = value;
    rate.BuildFast();
}

void GetStartColor(ScriptingObjectPtr self, ColorRGBAf* result)
{
    const uint32_t rgba = SyncedInitial(self).startColor.maxColor.rgba;
    const float channels[4] = {static_cast<float>(rgba & 0xFFu), static_cast<float>((rgba >> 8) & 0xFFu),
                               static_cast<float>((rgba >> 16) & 0xFFu), static_cast<float>(rgba >> 24)};
    *result =
        ColorRGBAf{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

void SetStartColor(ScriptingObjectPtr self, const ColorRGBAf& value)
{
    SyncedInitial(self).startColor.maxColor = ToColorRGBA32(value);
}

float GetGravityModifier(ScriptingObjectPtr self)
{
    return SyncedInitial(self).gravityModifier;
}

void SetGravityModifier(ScriptingObjectPtr self, float value)
{
    ParticleSystem& system = SyncedSystem(self);
    system.GetPlayState().proceduralBlocked = true;
    system.GetInitialModule().gravityModifier = value;
}

int32_t GetMaxParticles(ScriptingObjectPtr self)
{
    return SyncedInitial(self).maxNumParticles;
}

void SetMaxParticles(ScriptingObjectPtr self, int32_t value)
{
    SyncedInitial(self).maxNumParticles = value;
}

int32_t GetSimulationSpace(ScriptingObjectPtr self)
{
    return SyncedSettings(self).moveWithTransform ? 0 : 1;
}

void SetSimulationSpace(ScriptingObjectPtr self, int32_t value)
{
    SyncedSettings(self).moveWithTransform = value == 0;
}

// Records go through the bridge's element address, never by hand.
SystemParticleRecord* FirstRecord(ScriptingArrayPtr particles)
{
    return static_cast<SystemParticleRecord*>(
        ScriptingArrayElementAddress(particles, 0, sizeof(SystemParticleRecord)));
}

void SetParticles(ScriptingObjectPtr self, ScriptingArrayPtr particles, int32_t size)
{
    ParticleSystem& system = SyncedSystem(self);
    const size_t length = GetScriptingArrayLength(particles);
    const size_t n = size < 0 || static_cast<size_t>(size) > length ? length : static_cast<size_t>(size);
    system.SetParticles(n > 0 ? FirstRecord(particles) : nullptr, static_cast<uint32_t>(n));
}

int32_t GetParticles(ScriptingObjectPtr self, ScriptingArrayPtr particles)
{
    ParticleSystem& system = SyncedSystem(self);
    const size_t n = std::min<size_t>(GetScriptingArrayLength(particles), system.GetParticleCount());
    if (n > 0)
        system.GetParticles(FirstRecord(particles), static_cast<uint32_t>(n));
    return static_cast<int32_t>(n);
}

int32_t GetCollisionEvents(ScriptingObjectPtr self, ScriptingObjectPtr gameObject, ScriptingArrayPtr events)
{
    ParticleSystem& system = *kSystemOf(self);
    const GameObject& target = *ScriptingObjectOfClassOrRaise<GameObject>(gameObject);
    const size_t length = GetScriptingArrayLength(events);
    if (length == 0)
        return 0;
    void* first = ScriptingArrayElementAddress(events, 0, kScriptCollisionEventSize);
    return system.GetParticles().collisionEvents.CopyForGameObject(target.GetInstanceID(), first,
                                                                   static_cast<int32_t>(length));
}

void Simulate(ScriptingObjectPtr self, float t, MonoBoolean restart)
{
    SyncedSystem(self).Simulate(t, restart != 0);
}

void Play(ScriptingObjectPtr self)
{
    SyncedSystem(self).Play(true);
}

void Clear(ScriptingObjectPtr self)
{
    SyncedSystem(self).Clear(true);
}

void Emit(ScriptingObjectPtr self, int32_t count)
{
    SyncedSystem(self).Emit(count);
}

void EmitRecord(ScriptingObjectPtr self, SystemParticleRecord& record)
{
    SyncedSystem(self).EmitParticle(record);
}

const ScriptingClassCalls kSystem("VexelEngine.ParticleSystem");

const ScriptingInternalCall kParticleSystemCalls[] = {
    kSystem.Call(
        "InstanceIDToCollider", [](int32_t instanceID)
        { return Scripting::GetManagedWrapper(instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr); }),
    kSystem.Call("get_startDelay", kSettingGet<&ParticleSystemSettings::startDelay>),
    kSystem.Call("set_startDelay", kSettingSet<&ParticleSystemSettings::startDelay>),
    kSystem.Call("get_isPlaying", &IsPlaying),
    kSystem.Call("get_isStopped", &IsStopped),
    kSystem.Call("get_isPaused", &IsPaused),
    kSystem.Call("get_loop", kSettingGet<&ParticleSystemSettings::looping>),
    kSystem.Call("set_loop", kSettingSet<&ParticleSystemSettings::looping>),
    kSystem.Call("get_playOnAwake", kSettingGet<&ParticleSystemSettings::playOnAwake>),
    kSystem.Call("set_playOnAwake", kSettingSet<&ParticleSystemSettings::playOnAwake>),
    kSystem.Call("get_time", &GetTime),
    kSystem.Call("set_time", &SetTime),
    kSystem.Call("get_duration", kSettingGet<&ParticleSystemSettings::lengthInSec>),
    kSystem.Call("get_playbackSpeed", kSettingGet<&ParticleSystemSettings::speed>),
    kSystem.Call("set_playbackSpeed", kSettingSet<&ParticleSystemSettings::speed>),
    kSystem.Call("get_particleCount", &GetParticleCount),
    kSystem.Call("get_safeCollisionEventSize", &GetSafeCollisionEventSize),
    kSystem.Call("get_enableEmission", &GetEnableEmission),
    kSystem.Call("set_enableEmission", &SetEnableEmission),
    kSystem.Call("get_emissionRate", &GetEmissionRate),
    kSystem.Call("set_emissionRate", &SetEmissionRate),
    kSystem.Call("get_startSpeed", &GetStartScalar<&InitialModule::startSpeed>),
    kSystem.Call("set_startSpeed", &SetStartScalar<&InitialModule::startSpeed, true>),
    kSystem.Call("get_startSize", &GetStartScalar<&InitialModule::startSize>),
    kSystem.Call("set_startSize", &SetStartScalar<&InitialModule::startSize, false>),
    kSystem.Call("INTERNAL_get_startColor", &GetStartColor),
    kSystem.Call("INTERNAL_set_startColor", &SetStartColor),
    kSystem.Call("get_startRotation", &GetStartScalar<&InitialModule::startRotation>),
    kSystem.Call("set_startRotation", &SetStartScalar<&InitialModule::startRotation, false>),
    kSystem.Call("get_startLifetime", &GetStartScalar<&InitialModule::startLifetime>),
    kSystem.Call("set_startLifetime", &SetStartScalar<&InitialModule::startLifetime, true>),
    kSystem.Call("get_gravityModifier", &GetGravityModifier),
    kSystem.Call("set_gravityModifier", &SetGravityModifier),
    kSystem.Call("get_maxParticles", &GetMaxParticles),
    kSystem.Call("set_maxParticles", &SetMaxParticles),
    kSystem.Call("get_simulationSpace", &GetSimulationSpace),
    kSystem.Call("set_simulationSpace", &SetSimulationSpace),
    kSystem.Call("get_randomSeed", kSettingGet<&ParticleSystemSettings::randomSeed>),
    kSystem.Call("set_randomSeed", kSettingSet<&ParticleSystemSettings::randomSeed>),
    kSystem.Call("SetParticles", &SetParticles),
    kSystem.Call("GetParticles", &GetParticles),
    kSystem.Call("GetCollisionEvents", &GetCollisionEvents),
    kSystem.Call("Internal_Simulate", &Simulate),
    kSystem.Call("Internal_Play", &Play),
    kSystem.Call("Internal_Stop", kSystemCall<&ParticleSystem::Stop>),
    kSystem.Call("Internal_Pause", kSystemCall<&ParticleSystem::Pause>),
    kSystem.Call("Internal_Clear", &Clear),
    kSystem.Call("Internal_IsAlive", kSystemCall<&ParticleSystem::IsAlive>),
    kSystem.Call("INTERNAL_CALL_Emit", &Emit),
    kSystem.Call("Internal_Emit", &EmitRecord),
};

constexpr auto kParticleRendererOf = &ScriptingObjectOfClassOrRaise<ParticleSystemRenderer>;

template <auto Field> auto GetRendererField(ScriptingObjectPtr self)
{
    return kParticleRendererOf(self)->GetFields().*Field;
}

template <auto Field, class T> void SetRendererField(ScriptingObjectPtr self, T value)
{
    ParticleSystemRenderer& renderer = *kParticleRendererOf(self);
    ParticleRendererFields fields = renderer.GetFields();
    fields.*Field = value;
    renderer.SetFields(fields);
}

const ScriptingClassCalls kParticleRenderer("VexelEngine.ParticleSystemRenderer");

const ScriptingInternalCall kParticleSystemRendererCalls[] = {
    kParticleRenderer.Call("get_renderMode", &GetRendererField<&ParticleRendererFields::renderMode>),
    kParticleRenderer.Call("set_renderMode", &SetRendererField<&ParticleRendererFields::renderMode, int32_t>),
    kParticleRenderer.Call("get_lengthScale", &GetRendererField<&ParticleRendererFields::lengthScale>),
    kParticleRenderer.Call("set_lengthScale", &SetRendererField<&ParticleRendererFields::lengthScale, float>),
    kParticleRenderer.Call("get_velocityScale", &GetRendererField<&ParticleRendererFields::velocityScale>),
    kParticleRenderer.Call("set_velocityScale",
                           &SetRendererField<&ParticleRendererFields::velocityScale, float>),
    kParticleRenderer.Call("get_cameraVelocityScale",
                           &GetRendererField<&ParticleRendererFields::cameraVelocityScale>),
    kParticleRenderer.Call("set_cameraVelocityScale",
                           &SetRendererField<&ParticleRendererFields::cameraVelocityScale, float>),
    kParticleRenderer.Call("get_maxParticleSize",
                           &GetRendererField<&ParticleRendererFields::maxParticleSize>),
    kParticleRenderer.Call("set_maxParticleSize",
                           &SetRendererField<&ParticleRendererFields::maxParticleSize, float>),
    kParticleRenderer.Call(
        "get_mesh", [](ScriptingObjectPtr self)
        { return Scripting::GetManagedWrapper(ResolveMesh(kParticleRendererOf(self)->GetMesh(0))); }),
    kParticleRenderer.Call("set_mesh",
                           [](ScriptingObjectPtr self, ScriptingObjectPtr value)
                           {
                               ParticleSystemRenderer& renderer = *kParticleRendererOf(self);
                               int32_t instanceID = 0;
                               ScriptingObjectToPPtr<Mesh>(instanceID, value);
                               renderer.SetMesh(0, instanceID);
                           }),
};
} // namespace particle_system_bindings

void AddParticleSystemInternalCalls()
{
    AddScriptingInternalCalls(particle_system_bindings::kParticleSystemCalls);
    AddScriptingInternalCalls(particle_system_bindings::kParticleSystemRendererCalls);
}
