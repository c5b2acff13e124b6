#pragma once

// The cube texture (class ID 89): a Texture2D whose six images are the square faces +X, -X,
// +Y, -Y, +Z, -Z in that order, uploaded as one device cube texture (always clamped). It
// keeps the list of textures it was made from (stored only) and smooths the seams between
// its faces. Main thread.

#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/PPtr.h"

class Cubemap : public Texture2D
{
public:
    static constexpr int32_t kClassID = ClassID::Cubemap;
    using Super = Texture2D;
    static constexpr int32_t kFaceCount = 6;

    explicit Cubemap(MemoryLabel label);

    // Stored as "Cubemap": the Texture2D part, then "m_SourceTextures". The reader drops the
    // pixels of faces that are not square.
    DECLARE_OBJECT_SERIALIZE(Cubemap)
    int32_t GetClassID() const override { return ClassID::Cubemap; }
    int32_t GetDimension() const override { return kTexDimCube; }

    // Refuses a side that is not a power of two, then faces that are not square (errors);
    // the image count is always 6.
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, int32_t flags, int32_t imageCount,
                     uint32_t nativeTexture = 0) override;
    // Refuses, with an error and no device call, a device size that is not square or an
    // image count other than 6, and logs "No Texture memory available to upload" without
    // pixels.
    void UploadTexture(bool dontUseSubImage) override;
    // Each face's chain; refuses compressed formats and an image count other than 6.
    void RebuildMipMap() override;

    // Averages the texels the faces share along the twelve cube edges and at the eight
    // corners on every mip level, and blends the change up to `width` texels (at most half a
    // face) into each face. Nothing without pixels or without mip maps.
    void SmoothEdges(int width);

    const dynamic_array<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

private:
    dynamic_array<PPtr<Texture2D>> m_SourceTextures;
};
