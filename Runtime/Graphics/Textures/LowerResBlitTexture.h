#pragma once

// The texture the screen manager keeps for presenting a lower-resolution rendering: it
// stands for a texture the platform layer renders into outside the engine's texture
// classes, so it has no image, no upload and no settings of its own to apply. Its user
// gives it the platform texture's size and binds its texture ID to that texture. Never
// stored (hide flags 13). Main thread.

#include <cstdint>

#include "Runtime/Graphics/Textures/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    explicit LowerResBlitTexture(MemoryLabel label) : Texture(label) {}

    int32_t GetDimension() const override;
    bool ExtractImage(ImageReference&, int32_t) override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int32_t CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The size of the platform's texture; the texel size follows.
    void SetSize(int32_t width, int32_t height);

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
