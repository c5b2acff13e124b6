// Texture2D's stored form: the bytes and the type tree of a small texture, the round trip,
// and stored descriptions the reader refuses.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

Texture2D* Read(const Bytes& bytes)
{
    Texture2D* texture = NewTexture2D();
    ReadStored(*texture, bytes);
    return texture;
}

// A 4x2 RGBA32 texture whose pixels are 0, 1, 2, ...
Texture2D* MakeSmallTexture()
{
    Texture2D* texture = NewTexture2D(4, 2, kTexFormatRGBA32);
    for (int i = 0; i < 32; ++i)
        texture->GetRawImageData()[i] = static_cast<uint8_t>(i);
    return texture;
}

// Offsets in the small texture's bytes (the empty name takes 4).
constexpr size_t kWidthOffset = 4;
constexpr size_t kCompleteSizeOffset = 12;
constexpr size_t kFormatOffset = 16;
constexpr size_t kImageCountOffset = 24;
constexpr size_t kByteCountOffset = 56;

TEST(Texture2DTransferTest, WritesTheDescriptionSettingsAndImageBytes)
{
    Texture2D* texture = MakeSmallTexture();
    Bytes expected;
    AppendStored32(expected, 0); // m_Name ""
    for (uint32_t value : {4u, 2u, 32u, 4u})
        AppendStored32(expected, value);
    for (uint8_t flag : {0, 1, 1, 0}) // m_MipMap, m_IsReadable, m_ReadAllowed, alignment
        expected.push_back(flag);
    for (uint32_t value : {1u, 2u, 1u, 1u, 0u, 0u, 0u, 0u}) // image count, dimension, settings, words
        AppendStored32(expected, value);
    AppendStored32(expected, 32);
    for (int i = 0; i < 32; ++i)
        expected.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(WriteStored(*texture), expected);
    DestroyTexture(texture);
}

class Texture2DTransferDeviceTest : public TextureDeviceTest
{
};

TEST_F(Texture2DTransferDeviceTest, ATextureWithoutPixelsStoresAnEmptyBlockAndReadsBackQuietly)
{
    Texture2D* empty = NewTexture2D();
    Texture2D* dropped = MakeSmallTexture();
    // As after the upload of an unreadable texture: no CPU copy, image size 0.
    dropped->SetIsReadable(false);
    dropped->Apply(false, false);
    for (Texture2D* source : {empty, dropped})
    {
        const Bytes bytes = WriteStored(*source);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Bytes(4, 0));
        LogCapture log;
        Texture2D* copy = Read(bytes);
        EXPECT_TRUE(log.Empty());
        EXPECT_EQ(copy->GetRawImageData(), nullptr);
        DestroyTexture(copy);
        DestroyTexture(source);
    }
}

TEST(Texture2DTransferTest, TypeTreeNamesEveryFieldWithItsFlags)
{
    Texture2D* texture = NewTexture2D();
    TypeTreeNode tree;
    GenerateTypeTree(*texture, tree, 0);
    const Strings fields = TypeTreeFields(*texture);
    DestroyTexture(texture);
    EXPECT_STREQ(tree.fieldName.c_str(), "Base");
    EXPECT_STREQ(tree.typeName.c_str(), "Texture2D");
    EXPECT_EQ(fields, (Strings{"m_Name:string:-1:1", "m_Width:int:4:16", "m_Height:int:4:16",
                               "m_CompleteImageSize:int:4:16", "m_TextureFormat:int:4:1",
                               "m_MipMap:bool:1:16", "m_IsReadable:bool:1:0", "m_ReadAllowed:bool:1:16:align",
                               "m_ImageCount:int:4:16", "m_TextureDimension:int:4:1",
                               "m_TextureSettings:GLTextureSettings:16:0", "m_LightmapFormat:int:4:0",
                               "m_ColorSpace:int:4:0", "image data:TypelessData:-1:1:align"}));
    const TypeTreeNode& settings = *std::next(tree.children.begin(), 10);
    Strings settingFields;
    for (const TypeTreeNode& child : settings.children)
        settingFields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str());
    EXPECT_EQ(settingFields,
              (Strings{"m_FilterMode:int", "m_Aniso:int", "m_MipBias:float", "m_WrapMode:int"}));
}

TEST(Texture2DTransferTest, ReadsBackEqual)
{
    Texture2D* source = MakeSmallTexture();
    source->SetName("checker");
    source->SetFilterMode(kTexFilterTrilinear);
    source->SetAnisoLevel(4);
    source->SetMipMapBias(-0.5f);
    source->SetWrapMode(kTexWrapClamp);
    const Bytes bytes = WriteStored(*source);
    LogCapture log;
    Texture2D* copy = Read(bytes);
    EXPECT_TRUE(log.Empty());
    EXPECT_STREQ(copy->GetName(), "checker");
    EXPECT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetDataHeight(), 2);
    EXPECT_EQ(copy->GetTextureFormat(), kTexFormatRGBA32);
    EXPECT_EQ(copy->GetImageCount(), 1);
    EXPECT_EQ(copy->GetDimension(), 2);
    EXPECT_EQ(copy->GetFilterMode(), kTexFilterTrilinear);
    EXPECT_EQ(copy->GetAnisoLevel(), 4);
    EXPECT_EQ(copy->GetMipMapBias(), -0.5f);
    EXPECT_EQ(copy->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(copy->GetGLWidth(), 4);
    EXPECT_TRUE(copy->IsPowerOfTwo());
    ASSERT_NE(copy->GetRawImageData(), nullptr);
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), 32), 0);
    EXPECT_EQ(WriteStored(*copy), bytes);
    DestroyTexture(source);
    DestroyTexture(copy);
}

struct StoredFault
{
    const char* name;
    size_t offset;
    uint32_t value;
    const char* message;
};

class Texture2DStoredFaultTest : public testing::TestWithParam<StoredFault>
{
};

TEST_P(Texture2DStoredFaultTest, DropsThePixelsOfADescriptionTheBytesDoNotFit)
{
    const StoredFault& fault = GetParam();
    Texture2D* source = MakeSmallTexture();
    Bytes bytes = WriteStored(*source);
    DestroyTexture(source);
    PatchStored32(bytes, fault.offset, fault.value);
    LogCapture log;
    Texture2D* texture = Read(bytes);
    EXPECT_EQ(log.Texts(), Strings{fault.message});
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 0);
    ImageReference image;
    EXPECT_FALSE(texture->GetImageReference(&image, 0, 0));
    DestroyTexture(texture);
}

constexpr const char* kTooSmall = "Texture2D image data is smaller than its size and format require";

INSTANTIATE_TEST_SUITE_P(
    Cases, Texture2DStoredFaultTest,
    testing::Values(StoredFault{"Wider", kWidthOffset, 8, kTooSmall},
                    StoredFault{"MoreImages", kImageCountOffset, 2, kTooSmall},
                    StoredFault{"ImageSizeBelowItsChain", kCompleteSizeOffset, 16, kTooSmall},
                    StoredFault{"NegativeImageCount", kImageCountOffset, 0xFFFFFFFFu, kTooSmall},
                    StoredFault{"OutOfRange", kWidthOffset, 10001, "Texture has out of range width / height"},
                    StoredFault{"BadFormat", kFormatOffset, 37, "TextureFormat is invalid!"}),
    [](const testing::TestParamInfo<StoredFault>& info) { return info.param.name; });

TEST(Texture2DTransferTest, AShortBlobIsNotReadPastItsEnd)
{
    Texture2D* source = MakeSmallTexture();
    Bytes bytes = WriteStored(*source);
    DestroyTexture(source);
    // The byte count claims more than the object holds: the reader sees none.
    PatchStored32(bytes, kByteCountOffset, 4096);
    LogCapture log;
    Texture2D* texture = Read(bytes);
    EXPECT_TRUE(log.Has(kTooSmall));
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    DestroyTexture(texture);
}
} // namespace
