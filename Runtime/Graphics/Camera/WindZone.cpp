/*
 * Computes the wind acting on a bounding box as a vector whose xyz is the push and whose w is the
 * turbulence. A zone counts while its node is linked into the manager's list, and the manager adds
 * up the forces of the linked zones, all taken at the same time since level load.
 */
#include "Runtime/Graphics/Camera/WindZone.h"

#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Player/TimeManager.h"

IMPLEMENT_OBJECT_SERIALIZE(WindZone)

void WindZone::AddToManager()
{
    GetWindManager().GetZones().push_back(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const Vector3f& center = bounds.m_Center;
    // The position terms shift the phase by 0.1 radian per unit along x and z, so boxes in
    // different places do not pulse in step.
    const float phase = time * kPI * m_WindPulseFrequency + 0.1f * center.x + 0.1f * center.z;
    // The three cosines times 0.333 stay within about 1 of zero. At phase 0 with magnitude 0.5 the
    // pulse is 1 + 0.5 * 3 * 0.333, about 1.5.
    const float pulse = 1.0f + m_WindPulseMagnitude *
                                   (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) *
                                   0.333f;
    const Transform& transform = *GetGameObject().GetTransform();
    if (m_Mode == kDirectional)
    {
        const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
        const float length = Magnitude(forward);
        // A zero-length direction is not divided, so the push becomes zero while the turbulence
        // remains.
        const Vector3f direction = length > 0.0f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
        const float strength = pulse * m_WindMain;
        return Vector4f(strength * direction.x, strength * direction.y, strength * direction.z,
                        pulse * m_WindTurbulence);
    }
    // Written as a negated test so that a NaN radius also ends here, along with zero and negative
    // ones, before the division below.
    if (!(m_Radius > 0.0f))
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    const Vector3f position = transform.GetPosition();
    // Distance runs to the nearest point of the box, not its centre. With radius 10 and distance 5
    // the factor is 1 - 25 / 100 = 0.75, and it reaches zero at the radius.
    const float attenuation = 1.0f - SqrDistancePointAABB(position, bounds) / (m_Radius * m_Radius);
    if (!(attenuation > 0.0f))
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // The push aims half an extent above the centre: centre height 2 and extent 2 give 3.
    const Vector3f target(center.x, center.y + 0.5f * bounds.m_Extent.y, center.z);
    const Vector3f offset = target - position;
    const float length = Magnitude(offset);
    // At the sampling point itself the wind has no direction: turbulence only.
    const Vector3f direction = length > 0.0f ? offset / length : Vector3f(0.0f, 0.0f, 0.0f);
    const float strength = pulse * attenuation * m_WindMain;
    return Vector4f(strength * direction.x, strength * direction.y, strength * direction.z,
                    pulse * attenuation * m_WindTurbulence);
}

Vector4f WindManager::ComputeWindForce(const AABB& bounds) const
{
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_Zones.empty())
        return sum;
    const auto time = static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad());
    for (const ListNode<WindZone>* node = m_Zones.begin(); node != m_Zones.end(); node = node->GetNext())
    {
        const Vector4f force = node->GetOwner()->ComputeWindForce(bounds, time);
        // Pushes from opposite directions can cancel out, while turbulence is summed separately in
        // w.
        sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + force.w);
    }
    return sum;
}

WindManager& GetWindManager()
{
    // Constructed on the first call; later calls return the same manager.
    static WindManager s_Manager;
    return s_Manager;
}
