/*
 * Applies wind zones to particle velocities in two stages. PrepareWindZones samples the zones'
 * transforms and pulse into snapshots in the play state, and Update then reads the snapshots
 * instead of the zones, so the wind holds still between two preparations. Snapshots are in world
 * space; Update moves them into the space of the particles. ReleaseWindZones empties the list
 * afterwards.
 */
#include <cmath>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Particles/ForceModules.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Squared distance from a point to a box, 0 inside.
float SqrDistanceToBox(const Vector3f& point, const Vector3f& low, const Vector3f& high)
{
    // Sums the squared gap on each axis: the point (3, 0, 0) against a box from -1 to 1 gives 2 *
    // 2 = 4.
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float d =
            point[c] < low[c] ? low[c] - point[c] : (point[c] > high[c] ? point[c] - high[c] : 0.0f);
        sum += d * d;
    }
    return sum;
}
} // namespace

void ExternalForcesModule::PrepareWindZones(const ParticleSystemSettings&,
                                            ParticleSystemPlayState& playState) const
{
    const float time = static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad());
    const float p = time * 3.1415927f;
    WindManager::Zones& zones = GetWindManager().GetZones();
    // Starting from an empty list keeps the zones of an earlier call from being applied twice.
    playState.windZones.resize_uninitialized(0);
    for (const ListNode<WindZone>* node = zones.begin(); node != zones.end(); node = node->GetNext())
    {
        const WindZone& zone = *node->GetOwner();
        const Transform* transform = zone.GetGameObject().GetTransform();
        if (transform == nullptr)
            continue;
        const Matrix4x4f m = transform->GetLocalToWorldMatrix();
        const float phase = p * zone.GetWindPulseFrequency();
        WindZoneSnapshot snapshot;
        snapshot.position = transform->GetPosition();
        snapshot.direction = m.GetAxisZ();
        snapshot.mode = zone.GetMode();
        snapshot.radius = zone.GetRadius();
        // The pulse is about the mean of three cosines, so it stays within -1 and 1. Main wind 2
        // and magnitude 0.5 at time 0 give 2 * (0.5 * 0.999 + 1) = 2.999.
        snapshot.strength =
            zone.GetWindMain() *
            (zone.GetWindPulseMagnitude() *
                 ((std::cos(phase) + std::cos(phase * 0.375f) + std::cos(phase * 0.05f)) * 0.333f) +
             1.0f);
        playState.windZones.push_back(snapshot);
    }
}

void ExternalForcesModule::ReleaseWindZones(ParticleSystemPlayState& playState)
{
    // The capacity stays for the next step: the frame allocates nothing in steady state.
    playState.windZones.resize_uninitialized(0);
}

void ExternalForcesModule::Update(const ParticleSystemSettings& settings,
                                  const ParticleSystemPlayState& state, ParticleArrays& store, uint32_t from,
                                  uint32_t to, float dt) const
{
    Matrix4x4f M;
    M.SetIdentity();
    if (settings.moveWithTransform)
        M = state.worldToLocal;
    for (const WindZoneSnapshot& zone : state.windZones)
    {
        const float k = zone.strength * multiplier;
        // Mode 0 has no centre or falloff, so one push serves the whole range of particles.
        if (zone.mode == 0)
        {
            const Vector3f push = M.MultiplyVector3(zone.direction) * k;
            for (uint32_t i = from; i < to; ++i)
                store.velocities[i] += dt * push;
            continue;
        }
        // A position needs the translation of M, which the direction above must not receive.
        const Vector3f centre = M.MultiplyPoint3(zone.position);
        // One box test per zone per step: a zone that misses the bounds is skipped whole.
        if (!(SqrDistanceToBox(centre, state.boundsMin, state.boundsMax) < zone.radius * zone.radius))
            continue;
        for (uint32_t i = from; i < to; ++i)
        {
            // This vector runs from the particle to the centre, so a positive k pulls inwards.
            // Within 1e-5 of the centre it becomes zero, which avoids dividing by almost nothing.
            Vector3f u = centre - store.positions[i];
            const float dist = Magnitude(u);
            u = dist > 1e-5f ? u / dist : Vector3f(0.0f, 0.0f, 0.0f);
            // The radius cannot be 0 here, because the box test requires a squared distance below
            // its square.
            float f = dist / zone.radius;
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            // The falloff is 1 near the centre, 0.75 at half the radius and 0 from the radius on.
            // Without the clamp of f it would turn negative outside and reverse the force.
            store.velocities[i] += u * k * (1.0f - f * f) * dt;
        }
    }
}
