/*
 * Creates a Texture2D object, gives it one image, has the callback write each texel of the first
 * level and uploads the result.
 */
#include "Runtime/Graphics/Textures/TextureBuilders.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

Texture2D* BuildTexture2D(int32_t width, int32_t height, TextureFormat format, TexelFill fill, bool mipMaps)
{
    constexpr uint32_t kGeneratedHideFlags = 13;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kGeneratedHideFlags);
    if (!texture->InitTexture(width, height, format, mipMaps ? kTextureInitMipMaps : 0, 1))
    {
        // The object already exists here, so a refused size or format must delete it before null
        // is returned.
        DeleteObject(texture);
        return nullptr;
    }
    texture->SetAnisoLevel(0);
    const int32_t texelBytes = GetBytesPerPixel(format);
    // Runs on through the rows with no gap between them: with 4-byte texels and width 8, texel (2,
    // 1) starts at byte 40.
    uint8_t* texel = texture->GetRawImageData();
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x, texel += texelBytes)
            fill(texel, x, y, width, height);
    }
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}
