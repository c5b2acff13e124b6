// Reads arbitrary bytes as a stored RenderTexture, post-loads it, and makes, binds, grabs
// into and releases its surfaces on the null device with render textures of every format,
// multisampling and cube targets allowed, so that any stored size, sample count and format
// code reaches creation and the memory estimate. The first byte picks the form (see
// FuzzInput.h); the seed is a stored 64 x 64 texture. Every input must be made or refused
// without reading outside a table and without overflowing the estimate.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

#include "TextureFuzzRuntime.h"

namespace
{
RenderTexture* NewTexture()
{
    return NewFuzzTexture<RenderTexture>(ClassID::RenderTexture);
}

struct Setup : TextureFuzzRuntime
{
    Setup()
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.hasRenderToCubemap = true;
        caps.hasMultiSample = true;
        caps.hasAutoMipMapGeneration = true;
        caps.npotRenderTextureSupport = 1;
        caps.maxRenderTextureSize = 1024;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        RenderTexture* texture = NewTexture();
        texture->SetWidth(64);
        texture->SetHeight(64);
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
    RenderTexture* texture = NewTexture();
    ReadObjectFromMemory(*texture, bytes, 0);
    texture->CheckConsistency();
    texture->PostLoad(kPostLoadLoadedOnDemand);
    texture->GetExtraMemoryBytes();
    RenderTexture::SetActive(texture, 1, -1, 0);
    texture->GrabPixels(-1, -1, texture->GetWidth(), texture->GetHeight());
    RenderTexture::SetActive(nullptr);
    DeleteObject(texture);
    return 0;
}
