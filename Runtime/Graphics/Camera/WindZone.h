#pragma once

// A wind zone (class ID 182, a Behaviour): wind everywhere along the zone's forward axis
// (mode 0), or outwards from its position within a radius (any other mode), with a slow pulse
// and a turbulence value. While enabled and active it is linked into the wind manager, which
// particles and trees sample. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class WindZone : public Behaviour
{
public:
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    explicit WindZone(MemoryLabel label) : Behaviour(label), m_Node(this) {}

    DECLARE_OBJECT_SERIALIZE(WindZone)
    int32_t GetClassID() const override { return ClassID::WindZone; }
    void AddToManager() override;
    void RemoveFromManager() override;

    // The force (x, y, z) and turbulence (w) this zone gives `bounds` at time `time`. A
    // directional zone with no direction gives no force but keeps its turbulence; a
    // spherical zone of radius 0 or less gives nothing.
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    int32_t GetMode() const { return m_Mode; }
    void SetMode(int32_t mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float main) { m_WindMain = main; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float turbulence) { m_WindTurbulence = turbulence; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float magnitude) { m_WindPulseMagnitude = magnitude; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float frequency) { m_WindPulseFrequency = frequency; }

    ListNode<WindZone>& GetNode() { return m_Node; }

private:
    int32_t m_Mode = kDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;
    // Unlinks itself when the zone is destroyed.
    ListNode<WindZone> m_Node;
};

template <class TransferFunction> void WindZone::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TRANSFER(m_Mode);
    TRANSFER(m_Radius);
    TRANSFER(m_WindMain);
    TRANSFER(m_WindTurbulence);
    TRANSFER(m_WindPulseMagnitude);
    TRANSFER(m_WindPulseFrequency);
}

// The active wind zones, in the order they were enabled.
class WindManager
{
public:
    using Zones = IntrusiveList<WindZone>;

    Zones& GetZones() { return m_Zones; }
    // The sum over the active zones of their force at `bounds`, at the time since the level
    // was loaded; (0, 0, 0, 0) without zones.
    Vector4f ComputeWindForce(const AABB& bounds) const;

private:
    Zones m_Zones;
};

WindManager& GetWindManager();
