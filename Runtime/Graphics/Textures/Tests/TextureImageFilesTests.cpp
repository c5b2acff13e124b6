// Loading PNG and JPEG data into a Texture2D (re-initialisation, the error picture and its
// false answer, the no-longer-readable request) and the texture's encoders.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/Testing/ImageFileFixtures.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/TextureImageFiles.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// Compared with the whole captured log, so a failed load must log this text once and nothing else.
constexpr const char* kUndecodable =
    "Could not load the image: the data is neither a JPEG nor a PNG file that can be decoded";

class TextureImageFilesTest : public TextureDeviceTest
{
};

// Copies the texture's own pixel memory. The texture must still be readable: once its pixels are
// dropped GetRawImageData gives null and there is no range to copy.
Bytes PixelBytes(const Texture2D& texture)
{
    const uint8_t* data = texture.GetRawImageData();
    return Bytes(data, data + texture.GetImageDataSize());
}

// The error picture as stored, W white and R red, its first stored row (the picture's
// bottom) first.
Bytes ErrorPicture()
{
    // Each letter becomes three bytes, W as 255, 255, 255 and R as 255, 0, 0, so the picture is 8
    // * 8 * 3 = 192 bytes with no padding between rows. The strings read upside down here because
    // storage starts at the bottom row.
    const char* rows[8] = {"WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW",
                           "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW"};
    Bytes bytes;
    for (const char* row : rows)
    {
        for (const char* p = row; *p != 0; ++p)
            bytes.insert(bytes.end(), {255, static_cast<uint8_t>(*p == 'R' ? 0 : 255),
                                       static_cast<uint8_t>(*p == 'R' ? 0 : 255)});
    }
    return bytes;
}

// A valid 4 x 4 RGB file, one byte per channel and every byte 77. It serves both as a good file
// and as the source of the damaged ones.
Bytes SmallPNG()
{
    PNGFixture fixture;
    fixture.width = fixture.height = 4;
    fixture.colorType = 2;
    fixture.rows.assign(4 * 4 * 3, 77);
    return WritePNGFixture(fixture);
}

TEST_F(TextureImageFilesTest, DataThatDecodesAsNeitherFileGivesTheErrorPictureAndFalse)
{
    const Bytes png = SmallPNG();
    // Each case fails at a different point: no data at all, one byte less than PNG's eight-byte
    // signature, a good signature whose file lacks its 12-byte IEND chunk and the eight bytes
    // before it, and a well-formed JPEG whose four-channel colours (2 * 2 * 4 = 16 bytes) are not
    // accepted.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"seven bytes", Bytes(png.begin(), png.begin() + 7)},
        {"a cut PNG", Bytes(png.begin(), png.end() - 20)},
        {"a CMYK JPEG", WriteJPEGFixture(2, 2, JPEGFixtureColors::kCMYK, Bytes(16, 100), 90)},
    };
    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE(name);
        // Size, format and mip maps all differ from the error picture's, so each check below can
        // only pass if the failed load really re-initialised the texture.
        Texture2D* texture = NewTexture2D(16, 16, kTexFormatARGB32, true);
        // Drops the calls made while creating the texture, so the single upload counted below
        // belongs to the load.
        device.ClearRecordedCalls();
        LogCapture log;
        EXPECT_FALSE(LoadImageIntoTexture(*texture, data.data(), data.size(), false, false));
        EXPECT_EQ(log.Texts(), Strings{kUndecodable});
        EXPECT_EQ(texture->GetDataWidth(), 8);
        EXPECT_EQ(texture->GetDataHeight(), 8);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        EXPECT_FALSE(texture->HasMipMap());
        EXPECT_EQ(PixelBytes(*texture), ErrorPicture());
        EXPECT_EQ(CallsFor("UploadTexture2D", texture->GetTextureID()).size(), 1u);
        DestroyTexture(texture);
    }
}

TEST_F(TextureImageFilesTest, AJPEGReinitialisesTheTextureToItsSizeAsRGB24KeepingMipMaps)
{
    ImageBuffer source(3, 2, kTexFormatRGB24);
    // The 3 x 2 picture has 18 bytes, and the largest value is 17 * 14 = 238, so the cast loses
    // nothing.
    for (int i = 0; i < 18; ++i)
        source.GetImageData()[i] = static_cast<uint8_t>(i * 14);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPEG(source, file, 100));
    // JPEG is lossy, so the source bytes cannot serve as the expected pixels. The same file
    // decoded directly by libjpeg gives them instead.
    const DecodedImageFile plain = ReadJPEGWithLibjpeg(Bytes(file.begin(), file.end()));

    // Starts with mip maps, which a successful load keeps, whereas the error picture drops them.
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatARGB32, true);
    LogCapture log;
    EXPECT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), false, false));
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_TRUE(texture->HasMipMap());
    // The last stored row is the top of the picture: the file's first scanline.
    EXPECT_EQ(Bytes(texture->GetRawImageData() + 9, texture->GetRawImageData() + 18),
              Bytes(plain.rows.begin(), plain.rows.begin() + 9));
    DestroyTexture(texture);
}

TEST_F(TextureImageFilesTest, AGreyPNGBecomesOpaqueARGB32)
{
    PNGFixture fixture;
    fixture.width = 2;
    fixture.height = 1;
    // One grey byte per pixel. Each is spread over red, green and blue behind an alpha of 255, so
    // 180 is stored as 255, 180, 180, 180.
    fixture.rows = {0, 180};
    const Bytes file = WritePNGFixture(fixture);
    // This texture has no image yet, so its size and format come entirely from the file.
    Texture2D* texture = NewTexture2D();
    EXPECT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), false, false));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(PixelBytes(*texture), (Bytes{255, 0, 0, 0, 255, 180, 180, 180}));
    DestroyTexture(texture);
}

TEST_F(TextureImageFilesTest, NoLongerReadableDropsThePixelsAndKeepsTheTextureOnTheDevice)
{
    const Bytes file = SmallPNG();
    Texture2D* texture = NewTexture2D();
    EXPECT_TRUE(LoadImageIntoTexture(*texture, file.data(), file.size(), true, true));
    EXPECT_FALSE(texture->GetIsReadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    // With the pixels gone the device holds the only copy, and nothing could be uploaded again.
    // The unload must therefore leave the texture there and record no DeleteTexture.
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_TRUE(CallsFor("DeleteTexture", texture->GetTextureID()).empty());
    // Destroyed only after the calls were checked, so a deletion made here cannot disturb the
    // check above.
    DestroyTexture(texture);
}

TEST_F(TextureImageFilesTest, EncodingRefusesCompressedFormatsAndTexturesWithoutPixels)
{
    // Each texture has a single reason to be refused: this one has pixels in a compressed format,
    // the next an accepted format but no pixels left after Apply.
    Texture2D* compressed = NewTexture2D(8, 8, kTexFormatDXT1);
    Texture2D* unreadable = NewTexture2D(8, 8, kTexFormatRGBA32);
    unreadable->Apply(false, true);
    ASSERT_EQ(unreadable->GetRawImageData(), nullptr);
    const std::vector<std::pair<Texture2D*, const char*>> cases = {
        {compressed, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {unreadable, "Unable to retrieve image reference"},
    };
    for (const auto& [texture, message] : cases)
    {
        SCOPED_TRACE(message);
        dynamic_array<uint8_t> file(kMemTempAlloc);
        LogCapture log;
        EXPECT_FALSE(texture->EncodeToPNG(file));
        EXPECT_FALSE(texture->EncodeToJPG(file, 75));
        // Each encoder logs once for itself, hence the same message twice, and neither writes
        // anything to the output.
        EXPECT_EQ(log.Texts(), (Strings{message, message}));
        EXPECT_TRUE(file.empty());
    }
    DestroyTexture(compressed);
    DestroyTexture(unreadable);
}

TEST_F(TextureImageFilesTest, ATexturesLevelZeroIsEncodedUpright)
{
    Texture2D* texture = NewTexture2D(2, 2, kTexFormatRGBA32, true);
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Fills only level 0, which is 2 * 2 * 4 = 16 bytes at the start of the data. No Apply
    // follows, because the encoders work from this memory and not from the device.
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    dynamic_array<uint8_t> png(kMemTempAlloc), jpeg(kMemTempAlloc);
    EXPECT_TRUE(texture->EncodeToPNG(png));
    EXPECT_TRUE(texture->EncodeToJPG(jpeg, 90));
    const DecodedImageFile decoded = ReadPNGWithLibpng(Bytes(png.begin(), png.end()));
    // A PNG starts with the top row while the texture stores the bottom row first, so the second
    // stored row, 9 to 16, comes out first.
    EXPECT_EQ(decoded.rows, (Bytes{9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Lossy compression changes the colours, so only the width of the JPEG is checked.
    EXPECT_EQ(ReadJPEGWithLibjpeg(Bytes(jpeg.begin(), jpeg.end())).width, 2);
    DestroyTexture(texture);
}
} // namespace
