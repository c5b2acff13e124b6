// The crowd's steering: the neighbours each member watches, its desired velocity with
// arrival braking and separation, the velocity its sampler plans, integration, and the
// collision passes.

#include <algorithm>
#include <cmath>

#include "Runtime/NavMesh/Core/CrowdSimulation.h"
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
// The size of the id buffer on FindNeighbours' stack, also passed to the grid query as its limit.
constexpr int kMaxGridIds = 64;
// An obstacle's priority value in the collision passes: less important than any member.
constexpr int kObstaclePriority = 255;
constexpr int kCollisionPassesMax = 16;

float length3(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

float distance2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}

// The share of a response a member takes against a neighbour of the other priority value:
// equal, more important neighbour, less important neighbour.
float priorityFactor(int own, int other, float equal, float higher)
{
    // With own 50, equal 0.5 and higher 1: another 50 gives 0.5, a 60 gives 1 and a 40 gives 0, so
    // two members of different values never share the response.
    if (other == own)
        return equal;
    return other > own ? higher : 0.0f;
}

// Velocity moves toward target by at most a (3D).
void approach(float* velocity, const float* target, float a)
{
    const float d[3] = {target[0] - velocity[0], target[1] - velocity[1], target[2] - velocity[2]};
    const float length = length3(d);
    // Covers a target already reached as well: the length may be 0 here, and the division below
    // must not see it. Otherwise velocity 0, target (3, 0, 4) and a = 1 give length 5, scale 0.2
    // and the result (0.6, 0, 0.8).
    if (length <= a)
    {
        navmath::copy(velocity, target);
        return;
    }
    const float scale = a / length;
    for (int i = 0; i < 3; ++i)
        velocity[i] += d[i] * scale;
}
} // namespace

// Ids form one range: first the indices into m_activeMembers, then those into m_activeObstacles,
// shifted by the member count. With 10 active members, id 12 is the third active obstacle. An id
// therefore holds only while both active lists stay as they were when the grid was filled. An
// obstacle has no plan of its own, so its velocity also stands in as the desired one.
CrowdSimulation::NeighbourView CrowdSimulation::NeighbourOf(uint32_t id) const
{
    if (id < static_cast<uint32_t>(m_activeMemberCount))
    {
        const CrowdMember& other = m_members[m_activeMembers[id]];
        return NeighbourView{other.position, other.velocity, other.desiredVelocity,
                             other.radius,   other.priority, m_activeMembers[id]};
    }
    const CrowdObstacle& obstacle =
        m_obstacles[m_activeObstacles[id - static_cast<uint32_t>(m_activeMemberCount)]];
    return NeighbourView{obstacle.position, obstacle.velocity, obstacle.velocity,
                         obstacle.radius,   kObstaclePriority, m_activeMemberCount};
}

// Rebuilds the member's neighbour list, nearest contact first. Candidates come from the grid, then
// pass the priority, height and time tests. The later stages read this list without searching
// again, so it must be filled before them.
void CrowdSimulation::FindNeighbours(int activeIndex, CrowdMember& member)
{
    const float* p = member.position;
    const float* v = member.velocity;
    const float r = member.radius;
    // The query box spans the member's place now and where its velocity takes it in 2 seconds,
    // widened by its radius. The 2 matches the longest contact time accepted below.
    const float ex = p[0] + 2.0f * v[0], ez = p[2] + 2.0f * v[2];
    uint16_t ids[kMaxGridIds];
    // Bit 0 is set when moving towards negative x, bit 1 when moving towards negative z.
    const int direction = (v[0] < 0.0f ? 1 : 0) | (v[2] < 0.0f ? 2 : 0);
    const int n = m_grid.QueryItems(std::min(p[0], ex) - r, std::min(p[2], ez) - r, std::max(p[0], ex) + r,
                                    std::max(p[2], ez) + r, ids, kMaxGridIds, direction);
    member.neighbourCount = 0;
    const float bottom = p[1];
    const float top = p[1] + member.height;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t id = ids[i];
        const float* op;
        const float* ov;
        float otherRadius = 0.0f, otherHeight = 0.0f;
        if (id < static_cast<uint32_t>(m_activeMemberCount))
        {
            if (static_cast<int>(id) == activeIndex)
                continue;
            const CrowdMember& other = m_members[m_activeMembers[id]];
            if (other.priority < member.priority)
                continue;
            op = other.position;
            ov = other.velocity;
            otherRadius = other.radius;
            otherHeight = other.height;
        }
        else
        {
            const CrowdObstacle& obstacle =
                m_obstacles[m_activeObstacles[id - static_cast<uint32_t>(m_activeMemberCount)]];
            op = obstacle.position;
            ov = obstacle.velocity;
            otherRadius = obstacle.radius;
            otherHeight = obstacle.height;
        }
        // The two vertical extents must overlap or touch, so members on different floors do not
        // steer around each other.
        if (op[1] > top || op[1] + otherHeight < bottom)
            continue;
        const float d = distance2D(p, op);
        const float gap = d - r - otherRadius;
        float key = 0.0f;
        // Discs that touch or overlap keep key 0 and sort first, whatever their relative motion;
        // the time formula would reject a pair that overlaps while moving apart.
        if (gap > 1e-5f)
        {
            // This is the centre distance times the closing speed, so the key below comes out as
            // gap / closing speed, in seconds. For d = 5, both radii 0.5 and a closing speed of 2,
            // the gap is 4, the rate 10 and the key 5 * 4 / 10 = 2, which is just kept.
            const float approachRate = (op[0] - p[0]) * (v[0] - ov[0]) + (op[2] - p[2]) * (v[2] - ov[2]);
            key = d * gap / approachRate;
            // Moving apart gives a negative key, no relative motion an infinite one: both fail.
            if (!(key >= 0.0f && key <= 2.0f))
                continue;
        }
        // Sorted insert; an equal key goes after the stored ones; the ninth falls off.
        int at = member.neighbourCount;
        while (at > 0 && member.neighbours[at - 1].key > key)
            --at;
        if (at >= CrowdMember::kMaxNeighbours)
            continue;
        // In a full list the shift starts at the last slot and overwrites its entry. With eight
        // stored and a new one for place 3, entries 3 to 6 move to 4 to 7, and the old entry 7 is
        // lost.
        const int end = std::min(member.neighbourCount, CrowdMember::kMaxNeighbours - 1);
        for (int j = end; j > at; --j)
            member.neighbours[j] = member.neighbours[j - 1];
        member.neighbours[at] = CrowdNeighbour{id, key};
        member.neighbourCount = std::min(member.neighbourCount + 1, CrowdMember::kMaxNeighbours);
    }
}

// Falls from 0.7 * f at distance 0 to zero at 2.5 radii, and would turn negative beyond, so the
// caller drops farther neighbours first. With radius 0.4 the range is 1, and s = 0.5 with f = 1
// gives 0.7 * 0.75 = 0.525.
float CrowdSimulation::SeparationWeight(float s, float radius, float f)
{
    const float range = 2.5f * radius;
    const float ratio = s / range;
    return 0.7f * (1.0f - ratio * ratio) * f;
}

// The straight 2D distance to the goal, limited to range. A result equal to range means "not
// within range", so callers test with a strict less-than.
float CrowdSimulation::DistanceToGoal(int idx, float range) const
{
    const CrowdMember& member = m_members[idx];
    // Stays at range when the last known corner is not the path's end: the goal then lies
    // somewhere beyond the corners, and braking for a mere turn would be wrong.
    float d = range;
    if (member.cornerCount > 0)
    {
        const int last = member.cornerCount - 1;
        if ((member.cornerFlags[last] & CornerEnd) != 0)
            d = distance2D(member.position, member.corners + 3 * last);
    }
    else
    {
        d = distance2D(member.position, member.corridor.Target());
    }
    return std::min(d, range);
}

// Sets each member's desired speed and velocity in three steps: direction to the next corner,
// arrival braking, then separation. The braking flag it leaves decides in Integrate whether the
// acceleration limit applies to slowing down.
void CrowdSimulation::ComputeDesiredVelocities(const MemberBatch& batch)
{
    const float dt = batch.dt;
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        member.braking = 0;
        if (member.state == kMemberIdle || member.state == kMemberOnConnection)
        {
            member.desiredSpeed = 0.0f;
            member.desiredVelocity[0] = member.desiredVelocity[1] = member.desiredVelocity[2] = 0.0f;
            continue;
        }
        float direction[3] = {0.0f, 0.0f, 0.0f};
        if (member.state == kMemberMoving)
        {
            const float* toward = member.cornerCount > 0        ? member.corners
                                  : member.corridor.Count() > 0 ? member.corridor.Target()
                                                                : nullptr;
            if (toward != nullptr)
            {
                direction[0] = toward[0] - member.position[0];
                direction[2] = toward[2] - member.position[2];
                const float length = std::sqrt(direction[0] * direction[0] + direction[2] * direction[2]);
                if (length > 0.0f)
                {
                    direction[0] /= length;
                    direction[2] /= length;
                }
            }
        }
        float speed =
            (member.stopped != 0 || member.state == kMemberWaitingAtConnection) ? 0.0f : member.maxSpeed;
        if ((member.updateFlags & kCrowdArrivalBraking) != 0)
        {
            const float r2 = 2.0f * member.radius;
            const float d = DistanceToGoal(slot, r2);
            const float v = length3(member.velocity);
            const float step = v * dt;
            // The goal is reached within this step. The second test serves fast members, because d
            // was cut off at two radii. With radius 0.5, speed 30 and dt 0.1, the step is 3; a
            // goal 2 away gives d = 1, which is not below r2, but asking again with range 3
            // answers 2 and finds it.
            if ((d < step + 1e-4f && d < r2) || (step > r2 && DistanceToGoal(slot, step) < step))
            {
                speed = 0.0f;
                member.corridor.SnapToEnd();
                navmath::copy(member.position, member.corridor.Position());
                member.velocity[0] = member.velocity[1] = member.velocity[2] = 0.0f;
                member.walls.Reset();
                member.braking = 1;
            }
            else if (d < r2 && d * member.maxSpeed < r2 * v)
            {
                // The constant deceleration that stops in distance d is v * v / (2 * d), applied
                // for one dt. For v = 2, d = 0.5 and dt = 0.1 that is 4, so the speed becomes 1.6.
                // The branch above took every d below v * dt + 1e-4, so d is not zero here and the
                // result is at least v / 2.
                speed = v - v * v * dt / (2.0f * d);
                member.walls.Reset();
                member.braking = 1;
            }
        }
        member.desiredSpeed = speed;
        member.desiredVelocity[0] = direction[0] * speed;
        member.desiredVelocity[1] = 0.0f;
        member.desiredVelocity[2] = direction[2] * speed;

        // Separation from the neighbours' positions as this stage began.
        const float* own = m_positionCopy + 3 * k;
        const float range = 2.5f * member.radius;
        float sum[2] = {0.0f, 0.0f};
        float total = 0.0f;
        for (int i = 0; i < member.neighbourCount; ++i)
        {
            const uint32_t id = member.neighbours[i].id;
            // Obstacles take no part in separation; the sampler and the collision passes deal with
            // them.
            if (id >= static_cast<uint32_t>(m_activeMemberCount))
                continue;
            // Member ids are active indices, and the position copy is ordered the same way, so no
            // slot lookup is needed. The live positions would not do: the braking above may
            // already have moved a member to its goal.
            const float* other = m_positionCopy + 3 * id;
            const float dx = own[0] - other[0], dz = own[2] - other[2];
            const float ss = dx * dx + dz * dz;
            // Coinciding centres give no direction to push in, and s is divided by below.
            if (ss < 1e-5f * 1e-5f || ss > range * range)
                continue;
            const float s = std::sqrt(ss);
            const float f =
                priorityFactor(member.priority, m_members[m_activeMembers[id]].priority, 1.0f, 2.0f);
            const float w = SeparationWeight(s, member.radius, f);
            sum[0] += dx * w / s;
            sum[1] += dz * w / s;
            total += f;
        }
        // Each push carries its factor f in w, so dividing by the sum of the factors gives a
        // weighted average. However many neighbours crowd in, it adds at most 0.7 to the velocity.
        if (total > 1e-4f)
        {
            float* desired = member.desiredVelocity;
            desired[0] += sum[0] / total;
            desired[2] += sum[1] / total;
            const float squared = desired[0] * desired[0] + desired[2] * desired[2];
            const float limit = speed * speed;
            // At speed 0 the limit is 0 and every push is scaled away, so separation does not set
            // a stopped or waiting member drifting.
            if (squared > limit)
            {
                const float scale = limit / squared;
                desired[0] *= scale;
                desired[2] *= scale;
            }
        }
    }
}

// Turns the desired velocity into the planned one that Integrate steers towards. It needs the
// neighbour lists and the desired velocities of the stage before. Members without the avoidance
// flag take their desired velocity unchanged.
void CrowdSimulation::PlanVelocities(const MemberBatch& batch)
{
    VelocitySampler sampler;
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        const int slot = m_activeMembers[k];
        CrowdMember& member = m_members[slot];
        if (member.state == kMemberOnConnection)
            continue;
        if ((member.updateFlags & kCrowdAvoidance) == 0)
        {
            navmath::copy(member.plannedVelocity, member.desiredVelocity);
            continue;
        }
        // One sampler serves the whole batch, so the previous member's circles and segments must
        // go first.
        sampler.Clear();
        for (int i = 0; i < member.neighbourCount; ++i)
        {
            const uint32_t id = member.neighbours[i].id;
            const NeighbourView other = NeighbourOf(id);
            const float weight = id < static_cast<uint32_t>(m_activeMemberCount)
                                     ? priorityFactor(member.priority, other.priority, 0.5f, 1.0f)
                                     : 1.0f;
            sampler.AddCircle(other.position, other.radius, weight, other.velocity, other.desiredVelocity);
        }
        const float* x = member.position;
        for (int i = 0; i < member.walls.SegmentCount(); ++i)
        {
            const NearbyWalls::Segment& wall = member.walls.SegmentAt(i);
            // Keeps a wall only when the member is on one side of it or in line with it. Seen from
            // the origin in (x, z), a wall from (-1, 1) to (1, 1) gives 2 and is added; the same
            // wall from (1, 1) to (-1, 1) gives -2 and is left out.
            if ((wall.p[2] - x[2]) * (wall.q[0] - x[0]) - (wall.p[0] - x[0]) * (wall.q[2] - x[2]) >= 0.0f)
                sampler.AddSegment(wall.p, wall.q);
        }
        // The type indexes five profiles; larger values take the last.
        const AvoidanceProfile& profile = m_profiles[std::min<int>(member.avoidanceType, kProfileCount - 1)];
        sampler.SampleVelocity(member.position, member.radius, member.desiredSpeed, member.velocity,
                               member.desiredVelocity, member.plannedVelocity, profile);
    }
}

// The position moves with the velocity of the step before, and only then does the velocity change,
// so a new plan shows in the position one step later. Members on a connection only have their
// previous position recorded.
void CrowdSimulation::Integrate(const MemberBatch& batch)
{
    const float dt = batch.dt;
    for (int k = batch.first; k < batch.first + batch.count; ++k)
    {
        CrowdMember& member = m_members[m_activeMembers[k]];
        navmath::copy(member.previousPosition, member.position);
        if (member.state == kMemberOnConnection)
            continue;
        for (int i = 0; i < 3; ++i)
            member.position[i] += member.velocity[i] * dt;
        const float a = member.maxAcceleration * dt;
        if (member.braking == 0)
        {
            approach(member.velocity, member.plannedVelocity, a);
            continue;
        }
        const float* desired = member.desiredVelocity;
        const float* v = member.velocity;
        // A braking member drops to a lower desired speed at once, past its acceleration limit;
        // otherwise it could overrun the goal. Only speeding up is limited, below.
        if (desired[0] * desired[0] + desired[1] * desired[1] + desired[2] * desired[2] <=
            v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
        {
            navmath::copy(member.velocity, desired);
            navmath::copy(member.plannedVelocity, desired);
            continue;
        }
        approach(member.velocity, desired, a);
        // Both stored velocities follow the one actually reached, so they do not run ahead of the
        // limited member.
        navmath::copy(member.desiredVelocity, member.velocity);
        navmath::copy(member.plannedVelocity, member.velocity);
    }
}

// Pushes overlapping discs apart in x and z. Each pass first computes all displacements from
// unmoved positions and then applies them, so the result does not depend on member order.
// Neighbours come from the lists of FindNeighbours, which are not searched again between passes.
void CrowdSimulation::ResolveCollisions(int passes)
{
    passes = std::clamp(passes, 0, kCollisionPassesMax);
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int k = 0; k < m_activeMemberCount; ++k)
        {
            const int slot = m_activeMembers[k];
            CrowdMember& member = m_members[slot];
            member.displacement[0] = member.displacement[1] = member.displacement[2] = 0.0f;
            if (member.state == kMemberOnConnection)
                continue;
            float sum[2] = {0.0f, 0.0f};
            int pushes = 0;
            for (int i = 0; i < member.neighbourCount; ++i)
            {
                const NeighbourView other = NeighbourOf(member.neighbours[i].id);
                const float reach = member.radius + other.radius;
                const float dx = member.position[0] - other.position[0];
                const float dz = member.position[2] - other.position[2];
                const float s = std::sqrt(dx * dx + dz * dz);
                // Written as a negation so that a NaN distance is skipped too.
                if (!(s <= reach))
                    continue;
                // Centres this close give no usable direction, so the member steps sideways to its
                // desired velocity. Comparing slots sends the two opposite ways: slots 3 and 7,
                // both wanting (1, 0, 0), move by -0.01 and +0.01 in z.
                if (s < 1e-4f)
                {
                    const float* d = member.desiredVelocity;
                    const float side = slot > other.slot ? 1.0f : -1.0f;
                    sum[0] += -d[2] * side * 0.01f;
                    sum[1] += d[0] * side * 0.01f;
                }
                else
                {
                    const float f = priorityFactor(member.priority, other.priority, 0.5f, 1.0f);
                    // With reach 1 and s = 0.6 the overlap is 0.4. Equal members move 0.4 * 0.5 *
                    // 0.7 = 0.14 each and close 0.28 of it; the rest is left to further passes.
                    const float scale = (reach - s) * f * 0.7f / s;
                    sum[0] += dx * scale;
                    sum[1] += dz * scale;
                }
                ++pushes;
            }
            // Nobody in reach: no displacement (not 0 / 0).
            if (pushes > 0)
            {
                member.displacement[0] = sum[0] / static_cast<float>(pushes);
                member.displacement[2] = sum[1] / static_cast<float>(pushes);
            }
        }
        for (int k = 0; k < m_activeMemberCount; ++k)
        {
            CrowdMember& member = m_members[m_activeMembers[k]];
            if (member.state == kMemberOnConnection)
                continue;
            member.position[0] += member.displacement[0];
            member.position[2] += member.displacement[2];
        }
    }
}
