// The collision module: its planes, the world query with its voxel cache, and the response
// of a particle to a contact.

#include "Runtime/Particles/CollisionModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// World contacts are kept this far off the surface.
constexpr float kContactOffset = 0.00001f;

// The upper bound is the argument, not always 1: bounce may go up to 2. NaN fails the comparison
// and gives 0.
float Clamp01(float value, float high)
{
    return value > 0.0f ? std::min(value, high) : 0.0f;
}

// Gives null for a reference that is empty, leads to no object, isn't a transform or has no game
// object; BuildPlanes leaves such planes out.
Transform* ResolvePlaneTransform(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Transform))
        return nullptr;
    GameObject* gameObject = static_cast<Transform*>(object)->GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

// The working data of one Update, which fills it by position: the order of the fields up to
// firstRayParticle has to match the list there. The fields from results on start from their
// defaults.
struct CollisionModule::StepContext
{
    ParticleSystem& system;
    ParticleArrays& store;
    const ParticleSystemSettings& settings;
    ParticleSystemPlayState& state;
    uint32_t from;
    // One past the last particle to handle, not the length of the range.
    uint32_t count;
    float dt;
    float oneMinusBounce;
    float oneMinusDampen;
    // Squared, so it can be compared with a squared speed without taking a root.
    float minKillSpeedSq;
    bool approximate;
    IRaycast* raycaster;
    int32_t rayBudget;
    uint32_t firstRayParticle;
    // Indexed by particle, not by position in the range; entries below from stay unused.
    dynamic_array<Result> results{kMemTempAlloc};
    uint32_t traced = 0;
    uint32_t cached = 0;
    uint32_t planeHits = 0;
};

void CollisionModule::CheckConsistency()
{
    dampen = Clamp01(dampen, 1.0f);
    bounce = Clamp01(bounce, 2.0f);
    energyLossOnCollision = Clamp01(energyLossOnCollision, 1.0f);
    // Written so that NaN also ends up at the minimum.
    particleRadius = particleRadius >= 0.01f ? particleRadius : 0.01f;
}

// Turns the referenced transforms into planes in the space the particles are simulated in, with
// each transform's up axis as the normal. FindPlaneCollisions reads the list from the play state,
// so build it before Update, and again once a transform has moved.
void CollisionModule::BuildPlanes(const ParticleSystemSettings& settings,
                                  ParticleSystemPlayState& playState) const
{
    playState.collisionPlanes.resize_uninitialized(0);
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = ResolvePlaneTransform(reference.GetInstanceID());
        if (transform == nullptr)
            continue;
        Vector3f p = transform->GetPosition();
        Vector3f n = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
        if (settings.moveWithTransform)
        {
            n = playState.worldToLocal.MultiplyVector3(n);
            p = playState.worldToLocal.MultiplyPoint3(p);
        }
        ParticleCollisionPlane plane;
        const float length = Magnitude(n);
        // Leaves out a normal that the matrix shrank to zero or made NaN, which can't be
        // normalised.
        if (!(length > 0.0f))
            continue;
        plane.normal = n / length;
        // Makes Dot(normal, p) + distance zero on the plane. The matrix may scale n, so the
        // distance is divided as well: n (0, 2, 0) through height 2 gives -4 / 2 = -2. The unit
        // normal lets later tests compare the sum with particleRadius directly.
        plane.distance = -Dot(n, p) / length;
        playState.collisionPlanes.push_back(plane);
    }
}

// Handles the particles from the given index to the end, whose positions have already been moved
// by dt. Finding fills one Result per particle, and responding then moves, slows or kills the
// particles hit. The ray budget and the next particle to trace live in the play state and carry
// over between calls.
void CollisionModule::Update(ParticleSystem& system, ParticleArrays& store, uint32_t from, float dt)
{
    const uint32_t count = store.GetCount();
    if (from >= count)
        return;
    // Set before the response, because ApplyCollision decides by it whether to record events.
    store.SetUsesCollisionEvents(collisionMessages);
    ParticleSystemPlayState& state = system.GetPlayState();
    StepContext context{system,
                        store,
                        system.GetSettings(),
                        state,
                        from,
                        count,
                        dt,
                        1.0f - bounce,
                        1.0f - dampen,
                        minKillSpeed * minKillSpeed,
                        quality > 0,
                        GetIRaycast(),
                        state.stepRaycastBudget,
                        from};
    const uint32_t next = static_cast<uint32_t>(state.nextRaycastParticle);
    // Continues where the last call stopped. A start beyond the end, or before this range, goes
    // back to from.
    context.firstRayParticle = next < count ? std::max(next, from) : from;

    if (type == kCollisionPlanes)
        FindPlaneCollisions(context);
    else if (context.raycaster != nullptr)
        FindWorldCollisions(context);

    // With first 60 and a budget of 30 the next call starts at 90. If that one runs past the end,
    // its stored start is out of range and the round begins again.
    state.nextRaycastParticle =
        static_cast<int32_t>(static_cast<uint32_t>(context.rayBudget) + context.firstRayParticle);
    // Later calls in the same step get what is left: 10 traced of 30 leaves 20. Exact mode traces
    // every particle whatever the budget, so the rest is held at 0.
    state.stepRaycastBudget = context.traced >= static_cast<uint32_t>(std::max(context.rayBudget, 0))
                                  ? 0
                                  : context.rayBudget - static_cast<int32_t>(context.traced);
    // Without a raycaster the results were never sized, and all three counters are 0; responding
    // would then index an empty array.
    if (context.traced + context.cached + context.planeHits != 0)
    {
        RespondToCollisions(context);
        if (store.usesCollisionEvents)
            store.collisionEvents.SortWritten();
    }
}

void CollisionModule::FindPlaneCollisions(StepContext& context) const
{
    context.results.resize_initialized(context.count, Result());
    const dynamic_array<ParticleCollisionPlane>& planeList = context.state.collisionPlanes;
    for (uint32_t i = context.from; i < context.count; ++i)
    {
        const Vector3f& p = context.store.positions[i];
        for (const ParticleCollisionPlane& plane : planeList)
        {
            // The sum is the signed distance from the plane, so particles anywhere behind it count
            // as hits too. The first plane in the list that matches wins, not the nearest.
            if (Dot(plane.normal, p) + plane.distance <= particleRadius)
            {
                Result& result = context.results[i];
                result.normal = plane.normal;
                result.distance = plane.distance;
                // 0 marks a plane hit, for which ApplyCollision records no event.
                result.colliderInstanceID = 0;
                result.bodyInstanceID = 0;
                ++context.planeHits;
                break;
            }
        }
    }
}

// Exact mode traces each particle's own movement. Approximate mode traces a window as large as the
// budget, stores the planes found in the voxel cache and answers for the remaining particles from
// there.
void CollisionModule::FindWorldCollisions(StepContext& context)
{
    const uint32_t from = context.from;
    const uint32_t count = context.count;
    uint32_t first = from;
    uint32_t end = count;
    if (context.approximate)
    {
        first = context.firstRayParticle;
        // 64 bits, so that a large budget can't wrap the sum. From 0, count 100, first 60 and
        // budget 30 give an end of 90: 30 traced and 60 + 10 looked up.
        const int64_t wanted = int64_t{first} + std::max(context.rayBudget, 0);
        end = wanted <= count ? static_cast<uint32_t>(wanted) : count;
    }
    context.results.resize_initialized(count, Result());
    context.traced = end - first;
    context.cached = (first - from) + (count - end);
    const bool local = context.settings.moveWithTransform;
    const Matrix4x4f& toWorld = context.state.localToWorld;
    const Matrix4x4f& toLocal = context.state.worldToLocal;
    ParticleArrays& store = context.store;

    if (context.traced > 0)
    {
        dynamic_array<RaycastSegment> segments(kMemTempAlloc);
        segments.resize_uninitialized(context.traced);
        dynamic_array<RaycastSegmentHit> hits(kMemTempAlloc);
        hits.resize_uninitialized(context.traced);
        // The longer of the two: a negative size would turn the ray round.
        const float length = std::max(voxelSize, 4.0f * voxelSize);
        for (uint32_t i = first; i < end; ++i)
        {
            const Vector3f& position = store.positions[i];
            // The position is already the one after the step, so the start of the movement is
            // worked out backwards.
            const Vector3f prev = position - (store.velocities[i] + store.animatedVelocities[i]) * context.dt;
            RaycastSegment& segment = segments[i - first];
            segment.userWord = i;
            segment.start = prev;
            if (context.approximate)
            {
                const Vector3f travel = position - prev;
                const float sq = SqrMagnitude(travel);
                const float scale = sq > 0.0f ? 1.0f / std::sqrt(sq) : 0.0f;
                // The ray reaches beyond this step's movement to a fixed length, so it can find
                // surfaces still ahead and put them in the cache. A particle that didn't move gets
                // a ray of zero length.
                segment.end = prev + travel * (scale * length);
            }
            else
                segment.end = position;
            Result& result = context.results[i];
            result.exact = !context.approximate;
            // The distance keeps its default, so a ray without a hit stays marked as no collision
            // whatever these IDs say.
            result.colliderInstanceID = -1;
            result.bodyInstanceID = -1;
            if (local)
            {
                // The raycaster works in world space; hits are brought back below so that they
                // match the particles' positions.
                segment.start = toWorld.MultiplyPoint3(segment.start);
                segment.end = toWorld.MultiplyPoint3(segment.end);
            }
        }
        const int32_t hitCount = context.raycaster->IntersectSegments(
            segments, hits.data(), static_cast<int32_t>(collidesWith.bits), context.approximate);
        for (int32_t h = 0; h < hitCount; ++h)
        {
            const RaycastSegmentHit& hit = hits[h];
            if (hit.segmentIndex < 0 || static_cast<uint32_t>(hit.segmentIndex) >= context.traced)
                continue;
            Vector3f point = hit.hit.point;
            Vector3f normal = hit.hit.normal;
            if (local)
            {
                point = toLocal.MultiplyPoint3(point);
                normal = toLocal.MultiplyVector3(normal);
            }
            Result& result = context.results[first + static_cast<uint32_t>(hit.segmentIndex)];
            result.normal = normal;
            // Describes the surface as a plane through the hit point, in the same form as the
            // planes of the other mode.
            result.distance = -Dot(normal, point);
            result.colliderInstanceID = hit.hit.colliderInstanceID;
            result.bodyInstanceID = hit.hit.bodyInstanceID;
            if (context.approximate)
            {
                const RaycastSegment& segment = segments[hit.segmentIndex];
                // The voxel is picked by the segment in world space, but the plane is stored in
                // the space of the particles, where RespondToCollisions uses it unconverted.
                m_VoxelCache.StorePlane(segment.start, segment.end - segment.start,
                                        Plane(result.normal, result.distance), result.colliderInstanceID,
                                        result.bodyInstanceID, voxelSize);
            }
        }
    }
    if (context.approximate)
    {
        // Runs after the tracing, so these particles also find the planes stored in this call.
        if (first != from)
            LookUpCachedCollisions(context, from, first);
        if (end != count)
            LookUpCachedCollisions(context, end, count);
    }
}

void CollisionModule::LookUpCachedCollisions(StepContext& context, uint32_t a, uint32_t b) const
{
    const ParticleArrays& store = context.store;
    const bool local = context.settings.moveWithTransform;
    for (uint32_t i = a; i < b; ++i)
    {
        Result& result = context.results[i];
        result = Result();
        result.colliderInstanceID = -1;
        result.bodyInstanceID = -1;
        Vector3f position = store.positions[i];
        Vector3f prev = position - (store.velocities[i] + store.animatedVelocities[i]) * context.dt;
        if (local)
        {
            prev = context.state.localToWorld.MultiplyPoint3(prev);
            position = context.state.localToWorld.MultiplyPoint3(position);
        }
        Plane plane;
        // On a miss the distance remains at the value for no collision, and the particle is passed
        // over. A plane found here may lie anywhere near the movement; whether it is really
        // crossed is left to RespondToCollisions.
        if (m_VoxelCache.LookupPlane(prev, position - prev, plane, result.colliderInstanceID,
                                     result.bodyInstanceID, voxelSize))
        {
            result.normal = plane.normal;
            result.distance = plane.distance;
        }
    }
}

// Finds the contact point of each particle with a result, applies the response and removes those
// that end by it. Particles can be removed in the middle of the loop, so results and store have to
// stay in step.
void CollisionModule::RespondToCollisions(StepContext& context)
{
    ParticleArrays& store = context.store;
    const bool world = type != kCollisionPlanes;
    uint32_t count = context.count;
    for (uint32_t i = context.from; i < count;)
    {
        const Result& result = context.results[i];
        if (result.distance == kNoCollision)
        {
            ++i;
            continue;
        }
        const Vector3f V = store.velocities[i] + store.animatedVelocities[i];
        const Vector3f P = store.positions[i];
        const Vector3f& N = result.normal;
        Vector3f C;
        if (world)
        {
            const Vector3f disp = V * context.dt;
            const Vector3f prev = P - disp;
            const float k = Dot(N, disp);
            // A cached or extended plane only counts when the particle moves against its normal.
            if (!result.exact && k >= 0.0f)
            {
                ++i;
                continue;
            }
            // An exact hit along the surface gives no crossing fraction: no response.
            const float t = -(Dot(N, prev) + result.distance) / k;
            // t is the part of the step at which the plane is crossed: from height 1, moving by -4
            // towards height 0, it is 0.25. Exact hits lie on the movement already; for the others
            // a value outside 0 to 1 means the surface isn't reached in this step.
            if (!std::isfinite(t) || (!result.exact && (t < 0.0f || t > 1.0f)))
            {
                ++i;
                continue;
            }
            // The small offset keeps the contact point on the outer side, so the next ray doesn't
            // start in the surface.
            C = prev + disp * t + N * kContactOffset;
        }
        else
        {
            const float dist = Dot(N, P) + result.distance;
            const float k = Dot(N, V);
            // Moving parallel to the plane would divide by zero below.
            if (dist > particleRadius || k == 0.0f)
            {
                ++i;
                continue;
            }
            // Moves along the velocity to where the distance equals the radius. With radius 0.5,
            // distance 0.3 and k -2 the factor is -0.1, a step back to 0.3 + 0.2 = 0.5.
            C = P + V * ((particleRadius - dist) / k);
        }
        ApplyCollision(context, i, C, N, V, result.colliderInstanceID, result.bodyInstanceID);
        const Vector3f after = store.velocities[i] + store.animatedVelocities[i];
        if (store.lifetimes[i] < 0.0f || SqrMagnitude(after) < context.minKillSpeedSq)
        {
            // The last particle takes the place of the killed one, so its result has to move too,
            // and before KillParticle changes count. i stays where it is, because the particle now
            // there hasn't been handled.
            context.results[i] = context.results[count - 1];
            context.system.KillParticle(store, i, count);
            continue;
        }
        ++i;
    }
    // The store shrinks once, after the loop; until then the count of survivors is kept in the
    // local variable.
    store.Resize(count);
}

// Bounces position and velocity off the contact plane in the same way. N has to be of unit length,
// and V is the total velocity before the hit.
void CollisionModule::ApplyCollision(StepContext& context, uint32_t i, const Vector3f& C, const Vector3f& N,
                                     const Vector3f& V, int32_t colliderInstanceID, int32_t bodyInstanceID)
{
    ParticleArrays& store = context.store;
    const Vector3f D = store.positions[i] - C;
    // D is how far the particle went past the contact point. It is mirrored at the plane, and
    // damping shortens all of it.
    const Vector3f R = (D - N * (2.0f * Dot(D, N))) * context.oneMinusDampen;
    // Bounce scales the part along the normal: a mirrored (3, 2) with normal (0, 1) and bounce 0.5
    // becomes (3, 1). A bounce of 0 leaves a slide along the surface, and above 1 the particle
    // leaves faster than it came.
    store.positions[i] = C + R - N * (context.oneMinusBounce * Dot(N, R));
    const Vector3f RV = (V - N * (2.0f * Dot(V, N))) * context.oneMinusDampen;
    const Vector3f W = RV - N * (context.oneMinusBounce * Dot(N, RV));
    store.velocities[i] = W - store.animatedVelocities[i];

    // Comes after the new position and velocity are stored, but before the lifetime is cut.
    context.system.TriggerInstantSubEmitters(kSubEmitterCollision, store, i);
    // The loss is a share of the starting lifetime: 0.25 of 8 seconds costs 2 at each hit. A
    // result below 0 makes RespondToCollisions kill the particle.
    store.lifetimes[i] -= energyLossOnCollision * store.startLifetimes[i];
    if (store.usesCollisionEvents && colliderInstanceID != 0)
    {
        Vector3f intersection = C;
        Vector3f normal = N;
        // The event reports the velocity of the impact, not the one after the bounce.
        Vector3f velocity = V;
        if (context.settings.moveWithTransform)
        {
            const Matrix4x4f& toWorld = context.state.localToWorld;
            intersection = toWorld.MultiplyPoint3(intersection);
            normal = toWorld.MultiplyVector3(normal);
            velocity = toWorld.MultiplyVector3(velocity);
        }
        store.collisionEvents.Add(
            MakeCollisionEvent(intersection, normal, velocity, colliderInstanceID, bodyInstanceID));
    }
}
