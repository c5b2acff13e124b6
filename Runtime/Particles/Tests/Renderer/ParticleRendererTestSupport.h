#pragma once

// What the particle renderer tests share: the camera-drawing scene with the particle
// classes and a time manager (started once for every program that links this file), systems
// with renderers made on fresh game objects and filled with particles, and an orthographic
// camera that is the render manager's current one.

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

// An orthographic camera (half-height 2) at (0, 0, 10) looking down -z, made the render
// manager's current camera.
Camera& AddTestCamera(SceneBuilder& builder);
// A stopped, cleared system with a renderer (unless withRenderer is false), under parent.
ParticleSystem& AddTestSystem(SceneBuilder& builder, const char* name, Transform* parent = nullptr,
                              bool withRenderer = true);
ParticleSystemRenderer& RendererOf(ParticleSystem& system);
// n particles at p, size 1, white, at rest, all aged 0 of a 1 s life.
void Fill(ParticleSystem& system, uint32_t n, const Vector3f& p = Vector3f::zero);
// The camera's view on the current device, as the render loop leaves it.
void UseCameraView(const Camera& camera);

class ParticleSceneTest : public testing::Test
{
protected:
    // The scene (64 x 64 pixels, started once for the program) gets the test camera.
    void SetUp() override;
    void TearDown() override;
    ParticleSystem& AddSystem(const char* name, Transform* parent = nullptr, bool withRenderer = true);
    void UseCameraView() { ::UseCameraView(*camera); }

    std::optional<SceneBuilder> builder;
    Camera* camera = nullptr;
};
