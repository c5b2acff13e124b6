#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
class WindZoneTest : public testing::Test
{
protected:
    WindZone& AddZone(const Vector3f& position, int32_t mode)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Wind");
        gameObject.GetTransform()->SetPosition(position);
        WindZone& zone = m_Scene.AddComponent<WindZone>(gameObject, ClassID::WindZone);
        zone.SetMode(mode);
        zone.SetWindPulseMagnitude(0.0f);
        zone.SetEnabled(true);
        return zone;
    }

    ScopedLightingObject<TimeManager> m_Time{ClassID::TimeManager, kTimeManagerIndex};
    SceneBuilder m_Scene;
    const AABB m_Box{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)};
};

TEST_F(WindZoneTest, WithoutZonesThereIsNoWind)
{
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(WindZoneTest, ADirectionalZoneBlowsAlongItsForwardAxis)
{
    WindZone& zone = AddZone(Vector3f(50.0f, 0.0f, 0.0f), WindZone::kDirectional);
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    zone.SetEnabled(false);
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(WindZoneTest, OppositeZonesCancelButAddTheirTurbulence)
{
    AddZone(Vector3f(0.0f, 0.0f, 0.0f), WindZone::kDirectional);
    WindZone& back = AddZone(Vector3f(0.0f, 0.0f, 0.0f), WindZone::kDirectional);
    back.GetGameObject().GetTransform()->SetLocalRotation(
        AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kPI));
    const Vector4f wind = GetWindManager().ComputeWindForce(m_Box);
    EXPECT_NEAR(wind.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wind.y, 0.0f, 1e-6f);
    EXPECT_NEAR(wind.z, 0.0f, 1e-6f);
    EXPECT_EQ(wind.w, 2.0f);
}

TEST_F(WindZoneTest, ASphericalZoneReachesOnlyWithinItsRadius)
{
    WindZone& zone = AddZone(Vector3f(31.0f, 0.0f, 0.0f), WindZone::kSpherical);
    zone.SetRadius(20.0f);
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    // Inside the box: full strength, blowing towards the upper half of the box.
    zone.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));

    // Half the radius away, squared: A = 0.75.
    zone.GetGameObject().GetTransform()->SetPosition(Vector3f(11.0f, 0.5f, 0.0f));
    const Vector4f wind = GetWindManager().ComputeWindForce(m_Box);
    EXPECT_NEAR(wind.x, -0.75f, 1e-6f);
    EXPECT_NEAR(wind.w, 0.75f, 1e-6f);
}

TEST_F(WindZoneTest, DegenerateSphericalZonesGiveFiniteWind)
{
    WindZone& sphere = AddZone(Vector3f(0.0f, 0.0f, 0.0f), WindZone::kSpherical);
    for (const float radius : {0.0f, -3.0f})
    {
        sphere.SetRadius(radius);
        EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)) << radius;
    }
    // At the sampling point itself the wind has no direction: turbulence only.
    sphere.SetRadius(5.0f);
    sphere.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(GetWindManager().ComputeWindForce(m_Box), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(WindZoneTest, ThePulseVariesWithTheBoxPositionEvenAtFrequencyZero)
{
    WindZone& zone = AddZone(Vector3f(0.0f, 0.0f, 0.0f), WindZone::kDirectional);
    zone.SetWindPulseMagnitude(0.5f);
    zone.SetWindPulseFrequency(0.0f);
    const AABB moved(Vector3f(10.0f, 0.0f, 5.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const Vector4f here = zone.ComputeWindForce(m_Box, 7.0f);
    EXPECT_EQ(here, zone.ComputeWindForce(m_Box, 0.0f));
    EXPECT_NE(zone.ComputeWindForce(moved, 0.0f).z, here.z);
    // theta = 1.5: P = 1 + 0.5 (cos 1.5 + cos 0.5625 + cos 0.075) 0.333.
    const float pulse = 1.0f + 0.5f * (std::cos(1.5f) + std::cos(0.5625f) + std::cos(0.075f)) * 0.333f;
    EXPECT_NEAR(zone.ComputeWindForce(moved, 0.0f).z, pulse, 1e-6f);

    zone.SetWindPulseMagnitude(0.0f);
    EXPECT_EQ(zone.ComputeWindForce(moved, 3.0f), Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
}
} // namespace
