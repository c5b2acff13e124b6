// Reads arbitrary bytes as a stored Texture2D, post-loads it on the null device under
// restricted non-power-of-two support (so converted uploads run too) and reads every image
// level. The first byte picks the form: bit 0 clear, the bytes as they are; set, the rest
// laid over a stored mip-mapped 12 x 10 RGB24 texture with exclusive or, so mutations reach
// each field. Every input must load or be refused without reading outside its bytes.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

#include "TextureFuzzRuntime.h"

namespace
{
Texture2D* NewTexture()
{
    return NewFuzzTexture<Texture2D>(ClassID::Texture2D);
}

struct Setup : TextureFuzzRuntime
{
    Setup()
    {
        GetGraphicsCaps().npotSupport = 1;
        Texture2D* texture = NewTexture();
        texture->InitTexture(12, 10, kTexFormatRGB24, kTextureInitMipMaps, 1);
        WriteObjectToMemory(*texture, seed, 0);
        DeleteObject(texture);
    }
    dynamic_array<uint8_t> seed{kMemDefault};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes = FuzzedStoredBytes(setup.seed, data, size);
    Texture2D* texture = NewTexture();
    ReadObjectFromMemory(*texture, bytes, 0);
    texture->CheckConsistency();
    texture->PostLoad(kPostLoadLoadedOnDemand);
    ImageReference image;
    for (int32_t level = 0; level < 16; ++level)
    {
        if (texture->GetImageReference(&image, 0, level))
            image.ClearImage(ColorRGBA32{0}, 3);
    }
    texture->RebuildMipMap();
    DeleteObject(texture);
    return 0;
}
