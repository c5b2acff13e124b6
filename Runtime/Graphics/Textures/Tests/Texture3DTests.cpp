// Texture3D on the recording null device: initialisation and its refusals in order, the mip
// chain's size in 64 bits, level reads and writes, the upload with and without 3D textures,
// and the stored form with the descriptions its reader refuses.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

constexpr const char* kOutOfRange = "Texture3D has out of range width / height / depth";
constexpr const char* kNonPowerOfTwo = "Texture3D has non-power of two size";
constexpr const char* kInvalidFormat = "Invalid texture format for Texture3D";

Texture3D* NewTexture3D()
{
    auto* texture = static_cast<Texture3D*>(
        CreateObjectOfClass(ClassID::Texture3D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    return texture;
}

class Texture3DTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        caps.has3DTextures = true;
    }
};

struct VolumeInitCase
{
    const char* name;
    int32_t width, height, depth;
    TextureFormat format;
    bool mipMap;
    const char* message;
    size_t dataSize;
};

class Texture3DInitTest : public Texture3DTest, public testing::WithParamInterface<VolumeInitCase>
{
};

TEST_P(Texture3DInitTest, ChecksSidesThenFormatThenRange)
{
    const VolumeInitCase& c = GetParam();
    Texture3D* texture = NewTexture3D();
    LogCapture log;
    EXPECT_EQ(texture->InitTexture(c.width, c.height, c.depth, c.format, c.mipMap), c.message == nullptr);
    EXPECT_EQ(log.Texts(), c.message != nullptr ? Strings{c.message} : Strings{});
    EXPECT_EQ(texture->GetDataSize(), c.dataSize);
    EXPECT_EQ(texture->GetImageData() != nullptr, c.message == nullptr);
    DestroyTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Texture3DInitTest,
    testing::Values(
        // 4 x (16·16·4 + 8·8·2 + 4·4·1 + 2·2·1 + 1·1·1).
        VolumeInitCase{"MipChain", 16, 16, 4, kTexFormatRGBA32, true, nullptr, 4692},
        VolumeInitCase{"OneSlice", 1024, 1024, 1, kTexFormatARGB32, false, nullptr, 4194304},
        VolumeInitCase{"TooWide", 2048, 1, 1, kTexFormatRGBA32, false, kOutOfRange, 0},
        VolumeInitCase{"NonPowerOfTwoBeforeFormat", 3, 4, 4, 37, false, kNonPowerOfTwo, 0},
        VolumeInitCase{"Compressed", 4, 4, 4, kTexFormatDXT1, false, kInvalidFormat, 0},
        VolumeInitCase{"InvalidFormat", 4, 4, 4, 0, false, kInvalidFormat, 0},
        // 1024^3 texels of 4 bytes: 4 GiB, past 32 bits.
        VolumeInitCase{"ChainBeyond32Bits", 1024, 1024, 1024, kTexFormatRGBA32, false, kOutOfRange, 0},
        // INT_MIN is a power of two as unsigned, but no side.
        VolumeInitCase{"Negative", INT_MIN, 1, 1, kTexFormatRGBA32, false, kOutOfRange, 0}),
    [](const testing::TestParamInfo<VolumeInitCase>& info) { return std::string(info.param.name); });

TEST_F(Texture3DTest, NewTexelsRead205AndTheBlockHasOnePixelOfSlack)
{
    Texture3D* texture = NewTexture3D();
    ASSERT_TRUE(texture->InitTexture(16, 16, 4, kTexFormatRGBA32, true));
    EXPECT_EQ(texture->CountMipmaps(), 5);
    EXPECT_EQ(texture->GetExtraMemoryBytes(), 4692);
    // The four bytes past the chain (4696 in all) are there and filled.
    EXPECT_EQ(Bytes(texture->GetImageData() + 4688, texture->GetImageData() + 4696), Bytes(8, 0xCD));
    std::vector<ColorRGBAf> level(2 * 2 * 1);
    ASSERT_TRUE(texture->GetPixels(level.data(), 3));
    EXPECT_FLOAT_EQ(level[3].g, 205.0f / 255.0f);
    DestroyTexture(texture);
}

TEST_F(Texture3DTest, LevelsAreWrittenAndReadWithTheirSlicesStacked)
{
    Texture3D* texture = NewTexture3D();
    ASSERT_TRUE(texture->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    // Level 1: 2 x 2 x 2, eight texels at bytes 256 to 287.
    std::vector<ColorRGBAf> colors;
    for (int i = 0; i < 8; ++i)
        colors.push_back(ColorRGBAf{static_cast<float>(i) / 255.0f, 1.0f, 0.0f, 0.5f});
    LogCapture log;
    EXPECT_TRUE(texture->SetPixels(8, colors.data(), 1));
    EXPECT_EQ(texture->GetImageData()[256 + 7 * 4], 7);
    EXPECT_EQ(texture->GetImageData()[256 + 7 * 4 + 3], 128);
    std::vector<ColorRGBAf> read(8);
    EXPECT_TRUE(texture->GetPixels(read.data(), 1));
    EXPECT_FLOAT_EQ(read[5].r, 5.0f / 255.0f);
    EXPECT_TRUE(log.Empty());

    EXPECT_TRUE(texture->SetPixels(0, colors.data(), 1));
    EXPECT_TRUE(texture->GetPixels(nullptr, 1));
    EXPECT_FALSE(texture->SetPixels(8, colors.data(), 3));
    EXPECT_FALSE(texture->GetPixels(read.data(), -1));
    EXPECT_FALSE(texture->SetPixels(7, colors.data(), 1));
    EXPECT_EQ(log.Texts(), (Strings{"Invalid mip level", "Invalid mip level",
                                    "Array size must be at least width*height"}));

    Texture3D* empty = NewTexture3D();
    log.Clear();
    EXPECT_FALSE(empty->SetPixels(8, colors.data(), 0));
    EXPECT_FALSE(empty->GetPixels(read.data(), 0));
    EXPECT_EQ(log.Texts(), (Strings{"Texture has no data", "Texture has no data"}));
    DestroyTexture(empty);
    DestroyTexture(texture);
}

TEST_F(Texture3DTest, UploadsThroughTheDevicesVolumeUploadOnlyWhereItHasOne)
{
    Texture3D* texture = NewTexture3D();
    ASSERT_TRUE(texture->InitTexture(16, 16, 4, kTexFormatRGBA32, true));
    const std::string id = std::to_string(texture->GetTextureID());
    caps.has3DTextures = false;
    EXPECT_FALSE(texture->UploadTexture(false));
    texture->Apply(false);
    EXPECT_TRUE(Calls("UploadTexture3D").empty());
    EXPECT_FALSE(texture->IsUploaded());

    caps.has3DTextures = true;
    EXPECT_TRUE(texture->UploadTexture(false));
    texture->Apply(false);
    EXPECT_EQ(Calls("UploadTexture3D"), (Strings{"UploadTexture3D(" + id + ", 4692, 16, 16, 4, 4, 5, 1)",
                                                 "UploadTexture3D(" + id + ", 4692, 16, 16, 4, 4, 5, 0)"}));
    EXPECT_EQ(Texture::FindTextureByID(texture->GetTextureID()), texture);
    texture->UnloadFromGfxDevice(false);
    EXPECT_EQ(Calls("DeleteTexture"), Strings{"DeleteTexture(" + id + ")"});
    EXPECT_FALSE(texture->IsUploaded());
    DestroyTexture(texture);
}

TEST_F(Texture3DTest, ApplyRebuildsTheChainByAveragingSlices)
{
    Texture3D* texture = NewTexture3D();
    ASSERT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    const uint8_t slices[8] = {10, 10, 10, 10, 30, 30, 30, 30};
    std::memcpy(const_cast<uint8_t*>(texture->GetImageData()), slices, sizeof(slices));
    texture->Apply(true);
    EXPECT_EQ(texture->GetImageData()[8], 20);
    DestroyTexture(texture);
}

TEST_F(Texture3DTest, PostLoadUploadsUnlessJustMadeWithoutPixels)
{
    Texture3D* texture = NewTexture3D();
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_TRUE(Calls("UploadTexture3D").empty());
    ASSERT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(Calls("UploadTexture3D").size(), 1u);
    DestroyTexture(texture);
}

TEST_F(Texture3DTest, ExtractsSliceZeroOfLevelZero)
{
    Texture3D* texture = NewTexture3D();
    ASSERT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    for (int i = 0; i < 32; ++i)
        const_cast<uint8_t*>(texture->GetImageData())[i] = static_cast<uint8_t>(i);
    ImageBuffer slice(2, 2, kTexFormatRGBA32);
    EXPECT_TRUE(texture->ExtractImage(slice, 0));
    EXPECT_EQ(Bytes(slice.GetImageData(), slice.GetImageData() + 16),
              Bytes(texture->GetImageData(), texture->GetImageData() + 16));
    DestroyTexture(texture);
}

// A 2x2x2 RGBA32 texture whose bytes are 0, 1, 2, ...
Texture3D* MakeSmallVolume()
{
    Texture3D* texture = NewTexture3D();
    EXPECT_TRUE(texture->InitTexture(2, 2, 2, kTexFormatRGBA32, false));
    for (int i = 0; i < 32; ++i)
        const_cast<uint8_t*>(texture->GetImageData())[i] = static_cast<uint8_t>(i);
    return texture;
}

constexpr size_t kVolumeWidthOffset = 4;
constexpr size_t kVolumeFormatOffset = 16;
constexpr size_t kVolumeDataSizeOffset = 24;
constexpr size_t kVolumeByteCountOffset = 44;

TEST(Texture3DTransferTest, WritesTheDescriptionSettingsAndImageBytes)
{
    Texture3D* texture = MakeSmallVolume();
    Bytes expected;
    AppendStored32(expected, 0); // m_Name ""
    for (uint32_t value : {2u, 2u, 2u, 4u})
        AppendStored32(expected, value);
    for (uint8_t flag : {0, 0, 0, 0}) // m_MipMap, alignment
        expected.push_back(flag);
    for (uint32_t value : {32u, 1u, 1u, 0u, 0u, 32u}) // m_DataSize, settings, byte count
        AppendStored32(expected, value);
    for (int i = 0; i < 32; ++i)
        expected.push_back(static_cast<uint8_t>(i));
    const Bytes bytes = WriteStored(*texture);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(TypeTreeFields(*texture),
              (Strings{"m_Name:string:-1:1", "m_Width:int:4:0", "m_Height:int:4:0", "m_Depth:int:4:0",
                       "m_Format:unsigned int:4:0", "m_MipMap:bool:1:0:align", "m_DataSize:unsigned int:4:0",
                       "m_TextureSettings:GLTextureSettings:16:0", "image data:TypelessData:-1:0:align"}));

    LogCapture log;
    Texture3D* copy = NewTexture3D();
    ReadStored(*copy, bytes);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(copy->GetDataDepth(), 2);
    EXPECT_EQ(copy->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(copy->GetDataSize(), 32u);
    EXPECT_EQ(WriteStored(*copy), bytes);
    DestroyTexture(copy);
    DestroyTexture(texture);
}

TEST(Texture3DTransferTest, DropsThePixelsOfADescriptionTheBytesDoNotFit)
{
    constexpr const char* kTooSmall = "Texture3D image data is smaller than its size and format require";
    struct Fault
    {
        size_t offset;
        uint32_t value;
        const char* message;
    };
    for (const Fault& fault :
         {Fault{kVolumeWidthOffset, 4, kTooSmall}, Fault{kVolumeDataSizeOffset, 31, kTooSmall},
          Fault{kVolumeByteCountOffset, 16, kTooSmall}, Fault{kVolumeWidthOffset, 2048, kOutOfRange},
          Fault{kVolumeWidthOffset, 3, kNonPowerOfTwo}, Fault{kVolumeFormatOffset, 12, kInvalidFormat}})
    {
        SCOPED_TRACE(fault.offset);
        SCOPED_TRACE(fault.value);
        Texture3D* source = MakeSmallVolume();
        Bytes bytes = WriteStored(*source);
        DestroyTexture(source);
        PatchStored32(bytes, fault.offset, fault.value);
        LogCapture log;
        Texture3D* texture = NewTexture3D();
        ReadStored(*texture, bytes);
        EXPECT_EQ(log.Texts(), Strings{fault.message});
        EXPECT_EQ(texture->GetImageData(), nullptr);
        EXPECT_EQ(texture->GetDataWidth(), 0);
        DestroyTexture(texture);
    }
}
} // namespace
