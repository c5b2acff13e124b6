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
    explicit Reverb3D(System* system) : m_System(system) {}
    Result release();
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result get3DAttributes(Vector* position, float* minDistance, float* maxDistance);
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result setActive(bool active);
    Result getActive(bool* active);

    // 1 inside min distance, falling linearly to 0 at max distance; 0 when inactive.
    float WeightAt(const Vector& listener) const;
    const ReverbProperties& Properties() const { return m_Properties; }

private:
    System* m_System;
    Vector m_Position;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 10.0f;
    ReverbProperties m_Properties = *ReverbPreset(0);
    bool m_Active = true;
};
} // namespace vexel::kit
