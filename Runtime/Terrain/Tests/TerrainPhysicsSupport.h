#pragma once

// What the terrain's physics tests share: a fixture with a terrain asset and the kit actors a
// test makes, a grid of random heights, a ball dropped onto the main scene and simulated, a
// ray straight down. Main thread.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

// Every sample of the grid from the generator, in [0, 1).
inline void FillRandomHeights(Heightmap& map, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> heights(size_t(map.GetWidth()) * size_t(map.GetHeight()));
    for (float& h : heights)
        h = unit(random);
    map.SetHeights(0, 0, map.GetWidth(), map.GetHeight(), heights.data(), false);
}

// A 65 x 65 grid of random heights, 10 high, with samples 2 apart along x and 3 along z.
inline void MakeRandomHills(Heightmap& map, std::mt19937& random)
{
    map.SetResolution(65);
    FillRandomHeights(map, random);
    map.SetSize(Vector3f(128.0f, 10.0f, 192.0f));
}

// A dynamic actor of mass 1 with a sphere of radius 0.5 at `start`, after `seconds` of
// simulation in steps of 0.02 s; null when the kit refuses it. The caller releases it.
inline PhysKit::Actor* DropBall(const Vector3f& start, float seconds)
{
    PhysKit::Scene& scene = *GetMainScene();
    PhysKit::BodyDesc body;
    body.mass = 1.0f;
    body.massSpaceInertia = Vector3f(0.1f, 0.1f, 0.1f);
    PhysKit::ActorDesc desc;
    desc.body = &body;
    desc.position = start;
    PhysKit::Actor* ball = scene.createActor(desc);
    if (ball == nullptr)
        return nullptr;
    PhysKit::ShapeDesc sphere;
    sphere.type = PhysKit::kShapeSphere;
    sphere.dimensions = Vector3f(0.5f, 0.5f, 0.5f);
    if (ball->createShape(sphere) == nullptr)
        return ball;
    ball->updateMassFromShapes(0.0f, 1.0f);
    for (int step = 0; step < int(seconds / 0.02f + 0.5f); ++step)
    {
        scene.simulate(0.02f);
        scene.flushStream();
        scene.fetchResults(true);
    }
    return ball;
}

// The main scene's nearest hit of a ray straight down from height 100 at (x, z).
inline bool RayDown(float x, float z, PhysKit::RayHit& hit)
{
    return GetMainScene()->raycastClosestShape(Vector3f(x, 100.0f, z), Vector3f(0.0f, -1.0f, 0.0f), 1000.0f,
                                               0xFFFFFFFFu, hit);
}

// The asset is destroyed and the actors released after each test.
class TerrainPhysicsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (PhysKit::Actor* actor : m_Actors)
            GetMainScene()->releaseActor(*actor);
        DestroyTerrainData(m_Data);
    }
    Heightmap& Map() { return m_Data.GetHeightmap(); }
    // A 33 x 33 grid 32 wide and deep and 10 high, rising by the given steps per sample.
    void MakeSlope(float base, float stepX, float stepZ)
    {
        Map().SetResolution(0);
        std::vector<float> heights(33 * 33);
        for (int32_t z = 0; z < 33; ++z)
            for (int32_t x = 0; x < 33; ++x)
                heights[size_t(z) * 33 + size_t(x)] = base + stepX * float(x) + stepZ * float(z);
        Map().SetHeights(0, 0, 33, 33, heights.data(), false);
        Map().SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    }
    // A ball dropped from the given height over the middle of the terrain at `position` rests
    // on its surface within two seconds.
    void ExpectABallToRest(const Vector3f& position, float dropHeight)
    {
        PhysKit::Actor* ball = DropBall(Vector3f(position.x + 16.0f, dropHeight, position.z + 16.0f), 2.0f);
        ASSERT_NE(ball, nullptr);
        m_Actors.push_back(ball);
        ASSERT_EQ(ball->getNbShapes(), 1u);
        const Vector3f at = ball->getGlobalPosition();
        const float surface = position.y + Map().GetInterpolatedHeight((at.x - position.x) / 32.0f,
                                                                       (at.z - position.z) / 32.0f);
        EXPECT_NEAR(at.y, surface + 0.5f, 0.02f);
    }

    TerrainData& m_Data = CreateTerrainData();
    std::vector<PhysKit::Actor*> m_Actors;
};
