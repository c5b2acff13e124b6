#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/ReverbPresets.h"

namespace vexel::kit
{
class System;

// A reverb environment in the scene: a sphere of full effect (min distance) fading linearly
// to none at max distance. The system blends the active ones by the listener's position in
// its update into the one global reverb the channels' sends feed.
class Reverb3D
{
public:
    // Made and destroyed by the system (through the memory hooks).
    explicit Reverb3D(System* system) : system_(system) {}
    Result release();
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);

    // 1 inside min distance, falling linearly to 0 at max distance; 0 when inactive.
    float WeightAt(const Vector& listener) const;
    const ReverbProperties& Properties() const { return properties_; }

private:
    System* system_;
    Vector position_;
    float minDistance_ = 1.0f;
    float maxDistance_ = 10.0f;
    ReverbProperties properties_ = *ReverbPreset(0);
    bool active_ = true;
};
} // namespace vexel::kit
