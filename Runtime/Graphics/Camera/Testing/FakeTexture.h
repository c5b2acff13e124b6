#pragma once

// Test support: a 64 x 64 2D texture that is only a device ID, for the code that binds
// textures or resolves texture references through SceneLightingHooks.

#include "Runtime/Graphics/Shaders/TexEnvTexture.h"

class FakeTexture final : public TexEnvTexture
{
public:
    explicit FakeTexture(TextureID id) : m_ID(id) {}
    ~FakeTexture() override = default;

    TextureID GetTextureID() const override { return m_ID; }
    int32_t GetDimension() const override { return 2; }
    int32_t GetGLWidth() const override { return 64; }
    int32_t GetGLHeight() const override { return 64; }
    Vector2f GetTexelSize() const override { return Vector2f(1.0f / 64.0f, 1.0f / 64.0f); }
    Vector2f GetUVScale() const override { return Vector2f(1.0f, 1.0f); }
    float GetMipBias() const override { return 0.0f; }

private:
    TextureID m_ID;
};
