#include "Runtime/Audio/Kit/Reverb3D.h"

#include "Runtime/Audio/Kit/System.h"

#include <cmath>

namespace vexel::kit
{
Result Reverb3D::release()
{
    return m_System->ReleaseReverb(this);
}

Result Reverb3D::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    if (position)
    {
        m_Position = *position;
    }
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kOk;
}

Result Reverb3D::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    if (position)
    {
        *position = m_Position;
    }
    if (minDistance)
    {
        *minDistance = m_MinDistance;
    }
    if (maxDistance)
    {
        *maxDistance = m_MaxDistance;
    }
    return kOk;
}

Result Reverb3D::setProperties(const ReverbProperties* properties)
{
    if (!properties)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Properties = *properties;
    return kOk;
}

Result Reverb3D::getProperties(ReverbProperties* properties)
{
    if (!properties)
    {
        return kErrInvalidParam;
    }
    *properties = m_Properties;
    return kOk;
}

Result Reverb3D::setActive(bool active)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Active = active;
    return kOk;
}

Result Reverb3D::getActive(bool* active)
{
    if (!active)
    {
        return kErrInvalidParam;
    }
    *active = m_Active;
    return kOk;
}

float Reverb3D::WeightAt(const Vector& listener) const
{
    if (!m_Active)
    {
        return 0.0f;
    }
    const float dx = listener.x - m_Position.x, dy = listener.y - m_Position.y,
                dz = listener.z - m_Position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance <= m_MinDistance)
    {
        return 1.0f;
    }
    if (distance >= m_MaxDistance)
    {
        return 0.0f;
    }
    return (m_MaxDistance - distance) / (m_MaxDistance - m_MinDistance);
}
} // namespace vexel::kit
