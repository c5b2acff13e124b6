#include "Runtime/Graphics/Textures/BuiltinTextures.h"

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
constexpr uint32_t kBuiltinHideFlags = 13;
constexpr int32_t kAttenuationWidth = 1024;
constexpr int32_t kWrapClamp = 1;

// Main thread; 0 until made.
int32_t g_AttenuationTexture = 0;

Texture2D* NewBuiltinTexture(int32_t width, int32_t height, TextureFormat format)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kBuiltinHideFlags);
    if (!texture->InitTexture(width, height, format, 0, 1))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetAnisoLevel(0);
    return texture;
}

Texture2D* MakeAttenuationTexture()
{
    const bool wide = GetGraphicsCaps().supportsTextureFormat[kTexFormatAlpha16];
    Texture2D* texture = NewBuiltinTexture(kAttenuationWidth, 1, wide ? kTexFormatAlpha16 : kTexFormatAlpha8);
    if (texture == nullptr)
        return nullptr;
    uint8_t* texels = texture->GetRawImageData();
    for (int32_t i = 0; i < kAttenuationWidth; ++i)
    {
        const float value = LightAttenuation(static_cast<float>(i) / static_cast<float>(kAttenuationWidth));
        if (wide)
        {
            const uint16_t texel = static_cast<uint16_t>(value * 65535.0f + 0.5f);
            std::memcpy(texels + 2 * i, &texel, sizeof(texel));
        }
        else
            texels[i] = static_cast<uint8_t>(value * 255.0f + 0.5f);
    }
    texture->UpdateImageData();
    texture->SetWrapMode(kWrapClamp);
    texture->ApplySettings();
    return texture;
}
} // namespace

void InitializeBuiltinTextures()
{
    if (g_AttenuationTexture != 0)
        return;
    if (Texture2D* attenuation = MakeAttenuationTexture())
        g_AttenuationTexture = attenuation->GetInstanceID();
}

void CleanupBuiltinTextures()
{
    DeleteObject(FindObjectInInstanceIDMap(g_AttenuationTexture));
    g_AttenuationTexture = 0;
}

Texture2D* GetBuiltinAttenuationTexture()
{
    return static_cast<Texture2D*>(FindObjectInInstanceIDMap(g_AttenuationTexture));
}

float LightAttenuation(float x)
{
    // 0.8 x 0.8 in single precision, and the fade's divisor s - 1.
    constexpr float kFadeStart = 0.64000005f;
    constexpr float kFadeDivisor = -0.35999995f;
    if (x > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    if (x < kFadeStart)
        return attenuation;
    return attenuation * ((x - kFadeStart) / kFadeDivisor + 1.0f);
}
