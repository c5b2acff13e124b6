/*
 * Checks what a procedural texture sends to the graphics device, what it lets scripts read back
 * and what survives its stored form. Each test makes a texture through the fixture, feeds it
 * generated or stored pixels directly, without the worker, and compares the recorded upload calls,
 * the upload state and the log. The upload texts are matched from the dimension argument on, so
 * byte count, size, format, level count and the new-texture mark are checked together.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
class ProceduralTextureObjectTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        SubstanceTest::SetUp();
        StartSystem(false, false);
    }
    // Each call builds a new material and replaces m_Material, so that member refers to the latest
    // texture's owner only. Calls recorded while building are cleared, so tests see just the
    // uploads they cause.
    ProceduralTexture* Output(int32_t format, uint32_t flags = 0)
    {
        m_Material = NewTestMaterial(NewTestArchive("graph g\n"), "Rock", {{0x10, format}}, {},
                                     kProceduralGenerateOnRequest, flags);
        device.ClearRecordedCalls();
        return OutputTextureOf(*m_Material);
    }
    std::vector<std::string> Uploads(const ProceduralTexture& texture) const
    {
        std::vector<std::string> uploads;
        // The bracket and the comma enclose the ID, so that texture 1 does not also match the
        // calls of texture 12.
        const std::string prefix = "UploadTexture2D(" + std::to_string(texture.GetTextureID()) + ",";
        for (const std::string& call : DeviceCalls("UploadTexture2D"))
            if (call.rfind(prefix, 0) == 0)
                uploads.push_back(call);
        return uploads;
    }

    ProceduralMaterial* m_Material = nullptr;
    // 32768 bytes of one value, more than any output here reads; the largest upload is 1364 bytes.
    std::vector<uint8_t> m_Pixels = std::vector<uint8_t>(64 * 64 * 4 * 2, 0x40);
};

TEST_F(ProceduralTextureObjectTest, ATextureWithoutStoredPixelsShowsTheOpaqueBluePlaceholder)
{
    ProceduralTexture* texture = Output(1);
    texture->PostLoad(kPostLoadLoadedOnDemand);
    const std::vector<std::string> uploads = Uploads(*texture);
    ASSERT_EQ(uploads.size(), 1u);
    // 4 bytes, 1 x 1, ARGB32, one level, a new device texture.
    EXPECT_NE(uploads[0].find(", 2, 4, 1, 1, 5, 1, 1, 0,"), std::string::npos) << uploads[0];
    EXPECT_EQ(texture->GetUploadState(), kProceduralPlaceholder);
    // The placeholder is not counted as data, so the width stays 0 although a 1 x 1 texture was
    // uploaded.
    EXPECT_EQ(texture->GetDataWidth(), 0);
}

TEST_F(ProceduralTextureObjectTest, OutputsOfOneShapeUpdateTheDeviceTextureAndOthersRecreateIt)
{
    ProceduralTexture* texture = Output(1);
    struct Case
    {
        uint16_t width;
        uint8_t mipmaps;
        const char* upload;
        bool deleted;
    };
    // The first output creates the device texture and the second, of the same shape, updates it. A
    // new size or level count deletes it and creates another. A level count of 0 means the full
    // chain: for 16 x 16 that is 1024 + 256 + 64 + 16 + 4 = 1364 bytes in five levels.
    const Case cases[] = {
        {8, 1, ", 2, 256, 8, 8, 4, 1, 1, 0,", false},
        {8, 1, ", 2, 256, 8, 8, 4, 1, 0, 0,", false},
        {16, 1, ", 2, 1024, 16, 16, 4, 1, 1, 0,", true},
        {16, 0, ", 2, 1364, 16, 16, 4, 5, 1, 0,", true},
    };
    for (const Case& c : cases)
    {
        // One texture goes through all the cases in order, since each depends on the shape the one
        // before left; only the records start afresh.
        device.ClearRecordedCalls();
        SubstanceTexture output{m_Pixels.data(), c.width, c.width, kSubstancePixelFormatRGBA8, 0, c.mipmaps};
        texture->UploadOutput(output);
        const std::vector<std::string> uploads = Uploads(*texture);
        ASSERT_EQ(uploads.size(), 1u);
        EXPECT_NE(uploads[0].find(c.upload), std::string::npos) << uploads[0];
        EXPECT_EQ(DeviceCalls("DeleteTexture").size(), c.deleted ? 1u : 0u) << c.width;
        EXPECT_EQ(texture->GetUploadState(), kProceduralGeneratedData);
    }
    EXPECT_EQ(texture->CountMipmaps(), 5);
}

TEST_F(ProceduralTextureObjectTest, GetPixels32ReadsOnlyReadableRawOutputs)
{
    struct Case
    {
        int32_t format;
        uint32_t flags;
        bool read;
        std::vector<std::string> messages;
    };
    // Both conditions are needed: the texture's format has to be 1 and the material readable. Each
    // refusal names the setting that is missing.
    const Case cases[] = {
        {1, kProceduralReadable, true, {}},
        {0,
         kProceduralReadable,
         false,
         {"Substance Rock should be set to RAW in order to use GetPixels32 on its texture outputs."}},
        {1,
         0,
         false,
         {"The isReadable property of Substance Rock should be set to true in order to use GetPixels32 on "
          "its "
          "texture outputs."}},
    };
    for (const Case& c : cases)
    {
        ProceduralTexture* texture = Output(c.format, c.flags);
        SubstanceTexture output{
            m_Pixels.data(),
            2,
            2,
            static_cast<uint8_t>(c.format == 1 ? kSubstancePixelFormatRGBA8 : kSubstancePixelFormatPVRTC4),
            0,
            1};
        texture->UploadOutput(output);
        // Four entries hold the whole 2 x 2 output, the count passed to GetPixels32.
        std::vector<ColorRGBA32> pixels(4);
        LogCapture log;
        EXPECT_EQ(texture->GetPixels32(pixels.data(), 4), c.read) << c.format;
        EXPECT_EQ(log.Texts(), c.messages);
        if (c.read)
        {
            EXPECT_EQ(pixels[3].rgba, 0x40404040u);
        }
    }
}

TEST_F(ProceduralTextureObjectTest, StoredPixelsAreUploadedOnceAndThenGivenUp)
{
    ProceduralTexture* texture = Output(1);
    texture->SetBakedData(m_Pixels.data(), 4 * 4 * 4, TextureParameters{4, 4, 1, kTexFormatRGBA32});
    texture->PostLoad(kPostLoadLoadedOnDemand);
    const std::vector<std::string> uploads = Uploads(*texture);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find(", 2, 64, 4, 4, 4, 1, 1, 0,"), std::string::npos) << uploads[0];
    EXPECT_EQ(texture->GetUploadState(), kProceduralBakedData);
    // Once the device has the pixels the texture drops its own copy but keeps the stored size, as
    // the width below shows.
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(texture->GetDataWidth(), 4);

    // Stored parameters that the stored bytes do not cover get the placeholder.
    ProceduralTexture* short_ = Output(1);
    // A 4 x 4 image at 4 bytes a pixel needs 64 bytes and 10 are given, so uploading by the stored
    // size would read past the end.
    short_->SetBakedData(m_Pixels.data(), 10, TextureParameters{4, 4, 1, kTexFormatRGBA32});
    LogCapture log;
    short_->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "ProceduralTexture baked data does not cover its stored size and format"}));
    EXPECT_EQ(short_->GetUploadState(), kProceduralPlaceholder);
}

TEST_F(ProceduralTextureObjectTest, AStoredFormatAboveThreeReadsAsZero)
{
    ProceduralTexture* texture = Output(2);
    // A value made of four equal bytes is easy to find in the written form, and looks the same in
    // either byte order.
    texture->SetMipmaps(0x5A5A5A5A);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*texture, bytes, 0);
    const uint8_t marker[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    const auto found = std::search(bytes.begin(), bytes.end(), marker, marker + 4);
    ASSERT_NE(found, bytes.end());
    // The format is stored right after the four marker bytes. Reading back 2 below proves the
    // offset before anything is overwritten, so a changed layout fails there.
    const auto formatAt = static_cast<size_t>(found - bytes.begin()) + 4;
    int32_t stored = 0;
    std::memcpy(&stored, &bytes[formatAt], 4);
    ASSERT_EQ(stored, 2);
    // 7 is above the highest accepted format, 3. The fields around it must still read correctly,
    // which the UID and material checks at the end confirm.
    stored = 7;
    std::memcpy(&bytes[formatAt], &stored, 4);
    auto* read = static_cast<ProceduralTexture*>(
        CreateObjectOfClass(ClassID::ProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
    read->Reset();
    ReadObjectFromMemory(*read, bytes, 0);
    EXPECT_EQ(read->GetFormat(), 0);
    EXPECT_EQ(read->GetPackageUID(), 0x10u);
    EXPECT_EQ(read->GetMaterialReference().GetInstanceID(), m_Material->GetInstanceID());
}
} // namespace
