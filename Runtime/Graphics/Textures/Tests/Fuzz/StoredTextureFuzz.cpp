// Reads arbitrary bytes as a stored Cubemap, Texture3D or SparseTexture (bits 1-2 of the
// first byte), then post-loads it on the null device with 3D textures and works every
// level: the cube's mip maps and edge smoothing, the volume's level reads, the sparse
// texture's tiles. Bit 0 clear: the bytes as they are; set: the rest laid over a stored seed
// of the class with exclusive or, so mutations reach each field. Every input must load or be
// refused without reading outside its bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

#include "TextureFuzzRuntime.h"

namespace
{
constexpr int32_t kClasses[3] = {ClassID::Cubemap, ClassID::Texture3D, ClassID::SparseTexture};

Object* NewObject(int32_t classID)
{
    return NewFuzzTexture(classID);
}

struct Setup : TextureFuzzRuntime
{
    Setup()
    {
        GetGraphicsCaps().has3DTextures = true;
        auto* cubemap = static_cast<Cubemap*>(NewObject(ClassID::Cubemap));
        cubemap->InitTexture(4, 4, kTexFormatRGB24, kTextureInitMipMaps, 6);
        auto* volume = static_cast<Texture3D*>(NewObject(ClassID::Texture3D));
        volume->InitTexture(4, 2, 2, kTexFormatRGBA32, true);
        auto* sparse = static_cast<SparseTexture*>(NewObject(ClassID::SparseTexture));
        Object* objects[3] = {cubemap, volume, sparse};
        for (int i = 0; i < 3; ++i)
        {
            WriteObjectToMemory(*objects[i], seeds[i], 0);
            DeleteObject(objects[i]);
        }
    }
    dynamic_array<uint8_t> seeds[3] = {dynamic_array<uint8_t>(kMemDefault),
                                       dynamic_array<uint8_t>(kMemDefault),
                                       dynamic_array<uint8_t>(kMemDefault)};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const int kind = ((data[0] >> 1) & 3) % 3;
    dynamic_array<uint8_t> bytes = FuzzedStoredBytes(setup.seeds[kind], data, size);
    Object* object = NewObject(kClasses[kind]);
    ReadObjectFromMemory(*object, bytes, 0);
    object->CheckConsistency();
    object->PostLoad(kPostLoadLoadedOnDemand);
    if (auto* cubemap = dynamic_cast<Cubemap*>(object))
    {
        cubemap->RebuildMipMap();
        cubemap->SmoothEdges(2);
    }
    else if (auto* volume = dynamic_cast<Texture3D*>(object);
             volume != nullptr && volume->GetImageData() != nullptr)
    {
        for (int32_t level = 0; level < volume->CountMipmaps(); ++level)
        {
            const auto texels = static_cast<size_t>(std::max(1, volume->GetDataWidth() >> level)) *
                                static_cast<size_t>(std::max(1, volume->GetDataHeight() >> level)) *
                                static_cast<size_t>(std::max(1, volume->GetDataDepth() >> level));
            std::vector<ColorRGBAf> colors(texels);
            volume->GetPixels(colors.data(), level);
        }
    }
    else if (auto* sparse = dynamic_cast<SparseTexture*>(object))
    {
        sparse->UpdateTileRaw(0, 0, 0, nullptr, 0);
    }
    DeleteObject(object);
    return 0;
}
