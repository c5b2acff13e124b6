// The texture base class: settings reaching the device, the process-wide anisotropy and
// master-limit settings, cleanup, the ID map and the material users.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
class TextureTest : public TextureDeviceTest
{
protected:
    // The anisotropy of the last SetTextureParams.
    int32_t LastAniso() const
    {
        const std::vector<std::string> params = Calls("SetTextureParams");
        if (params.empty())
            return -1;
        // SetTextureParams(id, dimension, filter, wrap, aniso, mip, colorSpace)
        std::string call = params.back();
        // Each pass cuts up to and including one ", ", which removes the name with the ID, the
        // dimension, the filter and the wrap mode. From "SetTextureParams(7, 2, 1, 0, 9, ..." the
        // text "9, ..." remains, and stoi stops at the comma and gives 9.
        for (int comma = 0; comma < 4; ++comma)
            call = call.substr(call.find(", ") + 2);
        return std::stoi(call);
    }
};

// One row of the table below: the texture's filter and requested level, the process-wide mode, and
// the level the device must receive.
struct AnisoCase
{
    int32_t filter;
    int32_t aniso;
    int32_t mode;
    int32_t expected;
};

class TextureAnisoTest : public TextureTest, public testing::WithParamInterface<AnisoCase>
{
};

TEST_P(TextureAnisoTest, DeviceReceivesTheClampedLevel)
{
    const AnisoCase& test = GetParam();
    // The mode is process-wide and outlives the test body; the fixture's TearDown puts it back to
    // per-texture.
    Texture::SetAnisotropicFilteringMode(test.mode);
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    texture->SetFilterMode(test.filter);
    texture->SetAnisoLevel(test.aniso);
    // The setters skip the device when a value does not change, so a case that equals the
    // texture's defaults might record nothing. Applying explicitly makes sure there is a last call
    // to read.
    texture->ApplySettings();
    EXPECT_EQ(LastAniso(), test.expected);
    DestroyTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureAnisoTest,
                         testing::Values(AnisoCase{0, 8, 1, 1},   // point filtering
                                         AnisoCase{1, 0, 1, 1},   // off
                                         AnisoCase{1, 1, 2, 9},   // forced on: the forced minimum
                                         AnisoCase{1, 32, 1, 16}, // the global maximum
                                         AnisoCase{1, 4, 0, 1})); // disabled: limits (1, 1)

TEST_F(TextureTest, SettersReachTheDeviceOnlyOnAChange)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    device.ClearRecordedCalls();
    // Writing back the current value must be a no-op for all three settings; the trilinear filter
    // below is a real change and costs exactly one call.
    texture->SetFilterMode(texture->GetFilterMode());
    texture->SetWrapMode(texture->GetWrapMode());
    texture->SetMipMapBias(texture->GetMipMapBias());
    EXPECT_TRUE(Calls("SetTextureParams").empty());
    texture->SetFilterMode(kTexFilterTrilinear);
    EXPECT_EQ(Calls("SetTextureParams").size(), 1u);
    DestroyTexture(texture);
}

TEST_F(TextureTest, GlobalLimitsAreStoredAndOutOfRangeOnesLogged)
{
    LogCapture log;
    SetGlobalAnisoLimits(0, 17);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}));
    int32_t minimum = 0, maximum = 0;
    GetGlobalAnisoLimits(minimum, maximum);
    // Limits outside 1 to 16 are only logged, not clamped: 0 and 17 are read back as given.
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    // Puts usable limits back by hand, since they are process-wide and would otherwise carry over
    // into later tests.
    SetGlobalAnisoLimits(1, 16);
}

TEST_F(TextureTest, FilteringLimitsReapplyEveryTextureOnlyWhenTheyChange)
{
    Texture2D* first = NewTexture2D(4, 4, kTexFormatRGBA32);
    Texture2D* second = NewTexture2D(4, 4, kTexFormatRGBA32);
    device.ClearRecordedCalls();
    // TearDown leaves the limits at -1 and -1, so setting them again changes nothing and no
    // texture is touched.
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    EXPECT_TRUE(Calls("SetTextureParams").empty());
    Texture::SetGlobalAnisotropicFilteringLimits(4, 8);
    EXPECT_EQ(CallsFor("SetTextureParams", first->GetTextureID()).size(), 1u);
    EXPECT_EQ(CallsFor("SetTextureParams", second->GetTextureID()).size(), 1u);
    DestroyTexture(first);
    DestroyTexture(second);
}

TEST_F(TextureTest, MasterLimitReuploadsEachTextureOnceAndSkipsProceduralOnes)
{
    Texture2D* texture = NewTexture2D(8, 8, kTexFormatRGBA32, true);
    Texture2D* procedural = NewTexture2D(8, 8, kTexFormatRGBA32, true, ClassID::ProceduralTexture);
    // Both textures are post-loaded alike, so the class ID is the only difference that can exempt
    // the second one from the reload.
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    procedural->PostLoad(kPostLoadCreatedAtRunTime);
    device.ClearRecordedCalls();
    Texture::SetMasterTextureLimit(2, true);
    // Repeating the limit already in force must do nothing, which is why one deletion and one
    // upload are expected below.
    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(CallsFor("DeleteTexture", texture->GetTextureID()).size(), 1u);
    const std::vector<std::string> uploads = CallsFor("UploadTexture2D", texture->GetTextureID());
    ASSERT_EQ(uploads.size(), 1u);
    // The 340 is the whole mip chain in bytes: 256 for 8 x 8, 64 for 4 x 4, 16 for 2 x 2 and 4 for
    // 1 x 1. All levels are still handed over at the full 8 x 8 size, although the limit is 2.
    EXPECT_EQ(uploads[0], "UploadTexture2D(" + std::to_string(texture->GetTextureID()) +
                              ", 2, 340, 8, 8, 4, 4, 1, 2, 0, 0)");
    EXPECT_TRUE(CallsFor("UploadTexture2D", procedural->GetTextureID()).empty());
    DestroyTexture(texture);
    DestroyTexture(procedural);
}

TEST_F(TextureTest, CleanupFreesEachIDOnceAndTheMapForgetsTheTexture)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    // Both IDs are noted now because the cleanup resets the texture's ID to 0, and the recorded
    // calls can only be found by the old values.
    const TextureID id = texture->GetTextureID();
    const TextureID padded = texture->GetPaddedTextureID();
    // The map learns of a texture in PostLoad, not at creation.
    EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(Texture::FindTextureByID(id), texture);
    EXPECT_EQ(Texture::FindTextureByID(id + 1000), nullptr);

    // Runs the cleanup ahead of destruction. Destroying the texture afterwards must not free
    // anything again, so each count below stays at 1.
    EXPECT_EQ(texture->ReservedQuery(), 1);
    EXPECT_EQ(texture->GetTextureID(), 0);
    EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
    DestroyTexture(texture);
    EXPECT_EQ(CallsFor("FreeTextureID", id).size(), 1u);
    EXPECT_EQ(CallsFor("FreeTextureID", padded).size(), 1u);
    EXPECT_EQ(CallsFor("DeleteTexture", id).size(), 1u);
}

TEST_F(TextureTest, RemovingTheFirstOfThreeUsersMovesTheLastIntoItsPlace)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    TexEnv first, second, third;
    texture->AddTexEnvUser(first);
    texture->AddTexEnvUser(second);
    texture->AddTexEnvUser(third);
    // The caller passes the user's index. The last user fills the gap, so first, second, third
    // becomes third, second.
    texture->RemoveTexEnvUser(first, 0);
    EXPECT_EQ(first.GetTexture(), nullptr);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
    // The former third user is now at index 0: removing index 0 by it leaves the second.
    texture->RemoveTexEnvUser(third, 0);
    EXPECT_EQ(third.GetTexture(), nullptr);
    EXPECT_EQ(second.GetTexture(), texture);
    // A new bias is passed on to the attached users only: the second receives 0.5 while the
    // detached first keeps 0.
    texture->SetMipMapBias(0.5f);
    EXPECT_EQ(second.GetMipBias(), 0.5f);
    EXPECT_EQ(first.GetMipBias(), 0.0f);
    // Cleanup detaches the users that remain.
    texture->ReservedQuery();
    // Without this the second user would keep a pointer to a texture that is about to be
    // destroyed.
    EXPECT_EQ(second.GetTexture(), nullptr);
    DestroyTexture(texture);
}

TEST_F(TextureTest, ConsistencyCheckClampsStoredModes)
{
    Texture2D* texture = NewTexture2D();
    // One value lies above the valid range and the other below it, so both ends are covered: 5
    // comes back as trilinear and -3 as repeat. The texture needs no image for this.
    texture->SetFilterMode(5);
    texture->SetWrapMode(-3);
    texture->CheckConsistency();
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterTrilinear);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapRepeat);
    DestroyTexture(texture);
}
} // namespace
