// Loads arbitrary bytes into a texture as an image file (JPEG first, then PNG), then encodes
// the result again. The first byte picks the form: bit 0 clear, the bytes as they are; set,
// the rest laid over one of four seed files with exclusive or (bits 1-2: a PNG and a JPEG
// of the engine's encoders, an interlaced palette PNG with transparency and gamma, a grey
// JPEG), so mutations reach the decoders' inner paths. Every input must load, or leave the
// error picture, without reading outside its bytes. A JPEG cut short decodes in full, so a
// mutated frame header can ask for 10000 x 10000 pixels of filler: inputs whose frame
// header asks for more than a million pixels are passed over, to keep the run's pace.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/Testing/ImageFileFixtures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureImageFiles.h"

#include "TextureFuzzRuntime.h"

namespace
{
dynamic_array<uint8_t> ToArray(const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> array(kMemDefault);
    array.assign(bytes.begin(), bytes.end());
    return array;
}

constexpr uint64_t kMaxJPEGPixels = 1u << 20;

// The pixels the first baseline or progressive frame header asks for; 0 without one.
uint64_t JPEGFramePixels(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 9 <= size; ++i)
    {
        if (data[i] == 0xFF && data[i + 1] >= 0xC0 && data[i + 1] <= 0xC2)
            return uint64_t{static_cast<uint32_t>(data[i + 5] << 8 | data[i + 6])} *
                   static_cast<uint32_t>(data[i + 7] << 8 | data[i + 8]);
    }
    return 0;
}

struct Setup : TextureFuzzRuntime
{
    Setup()
    {
        ImageBuffer image(16, 16, kTexFormatRGBA32);
        for (int i = 0; i < 16 * 16 * 4; ++i)
            image.GetImageData()[i] = static_cast<uint8_t>(i * 7);
        EncodeImageToPNG(image, seeds[0]);
        EncodeImageToJPEG(image, seeds[1], 80);
        PNGFixture palette;
        palette.width = palette.height = 9;
        palette.colorType = 3;
        palette.bitDepth = 4;
        palette.interlaced = true;
        for (int i = 0; i < 9 * 5; ++i)
            palette.rows.push_back(static_cast<uint8_t>(i * 0x23));
        for (int i = 0; i < 16 * 3; ++i)
            palette.palette.push_back(static_cast<uint8_t>(i * 5));
        palette.transparency = {0, 64, 128};
        palette.gamma = 1.0 / 2.2;
        seeds[2] = ToArray(WritePNGFixture(palette));
        seeds[3] =
            ToArray(WriteJPEGFixture(8, 8, JPEGFixtureColors::kGrey, std::vector<uint8_t>(64, 99), 75));
    }
    dynamic_array<uint8_t> seeds[4] = {
        dynamic_array<uint8_t>(kMemDefault), dynamic_array<uint8_t>(kMemDefault),
        dynamic_array<uint8_t>(kMemDefault), dynamic_array<uint8_t>(kMemDefault)};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    const dynamic_array<uint8_t> bytes = FuzzedStoredBytes(setup.seeds[(data[0] >> 1) & 3], data, size);
    if (JPEGFramePixels(bytes.data(), bytes.size()) > kMaxJPEGPixels)
        return 0;
    auto* texture = NewFuzzTexture<Texture2D>(ClassID::Texture2D);
    LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), false, (data[0] & 8) != 0);
    dynamic_array<uint8_t> encoded(kMemTempAlloc);
    texture->EncodeToPNG(encoded);
    DeleteObject(texture);
    return 0;
}
