#include "Runtime/Audio/Kit/Reverb3D.h"

#include "Runtime/Audio/Kit/System.h"

#include <cmath>

namespace vexel::kit
{
Result Reverb3D::release()
{
    return system_->ReleaseReverb(this);
}

Result Reverb3D::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    if (position)
    {
        position_ = *position;
    }
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
    return kOk;
}

Result Reverb3D::get3DAttributes(Vector* position, float* minDistance, float* maxDistance)
{
    if (position)
    {
        *position = position_;
    }
    if (minDistance)
    {
        *minDistance = minDistance_;
    }
    if (maxDistance)
    {
        *maxDistance = maxDistance_;
    }
    return kOk;
}

Result Reverb3D::setProperties(const ReverbProperties* properties)
{
    if (!properties)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    properties_ = *properties;
    return kOk;
}

Result Reverb3D::getProperties(ReverbProperties* properties)
{
    if (!properties)
    {
        return kErrInvalidParam;
    }
    *properties = properties_;
    return kOk;
}

Result Reverb3D::setActive(bool active)
{
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    active_ = active;
    return kOk;
}

Result Reverb3D::getActive(bool* active)
{
    if (!active)
    {
        return kErrInvalidParam;
    }
    *active = active_;
    return kOk;
}

float Reverb3D::WeightAt(const Vector& listener) const
{
    if (!active_)
    {
        return 0.0f;
    }
    const float dx = listener.x - position_.x, dy = listener.y - position_.y, dz = listener.z - position_.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance <= minDistance_)
    {
        return 1.0f;
    }
    if (distance >= maxDistance_)
    {
        return 0.0f;
    }
    return (maxDistance_ - distance) / (maxDistance_ - minDistance_);
}
} // namespace vexel::kit
