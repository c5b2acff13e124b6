/*
 * Checks the stored layout of the player settings and the rules applied to them: mapped
 * resolutions, clamped values, defaults, autorotation, colour space and the default cursor.
 * SetDistinctValues fills an object and DistinctRecord spells out the same values as bytes, so a
 * change to the stored fields has to be made in both. Settings are normally made outside the
 * manager context; the colour space test registers its object there because the free function
 * looks it up. Graphics answers come from hooks overridden for the length of a test.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Player/CursorManager.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/Tests/Support/StoredBytes.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Every field given a value of its own (bools alternate from the default), in stored order.
void SetDistinctValues(PlayerSettings& s)
{
    s.AndroidProfiler = true;
    s.defaultScreenOrientation = 1;
    s.targetDevice = 7;
    s.targetGlesGraphics = -1;
    // The mapping done after this field leaves 5 alone, so the record can be read and written
    // again without changing.
    s.targetResolution = 5;
    s.accelerometerFrequency = 30;
    s.companyName = "Co";
    s.productName = "Product";
    // A null reference, stored as two zero ints: the file ID and the path ID.
    s.defaultCursor = PPtr<Object>(0);
    s.cursorHotspot = Vector2f(1.5f, -2.0f);
    s.defaultScreenWidth = 11;
    s.defaultScreenHeight = 12;
    s.defaultScreenWidthWeb = 13;
    s.defaultScreenHeightWeb = 14;
    s.m_RenderingPath = 2;
    s.m_MobileRenderingPath = 0;
    s.m_ActiveColorSpace = 1;
    s.m_MTRendering = false;
    s.m_MobileMTRendering = true;
    s.m_UseDX11 = false;
    s.m_Stereoscopic3D = true;
    s.iosShowActivityIndicatorOnLoading = 2;
    s.androidShowActivityIndicatorOnLoading = 3;
    s.displayResolutionDialog = 0;
    s.allowedAutorotateToPortrait = false;
    s.allowedAutorotateToPortraitUpsideDown = true;
    s.allowedAutorotateToLandscapeRight = false;
    s.allowedAutorotateToLandscapeLeft = true;
    s.useOSAutorotation = false;
    s.use32BitDisplayBuffer = true;
    s.use24BitDepthBuffer = false;
    s.defaultIsFullScreen = false;
    s.defaultIsNativeResolution = true;
    s.runInBackground = true;
    s.captureSingleScreen = false;
    s.m_OverrideIPodMusic = true;
    s.m_PrepareIOSForRecording = false;
    s.enableHWStatistics = false;
    s.usePlayerLog = true;
    s.stripPhysics = true;
    s.forceSingleInstance = false;
    s.resizableWindow = true;
    s.m_ReservedFlag = true;
    s.gpuSkinning = false;
    s.xboxPIXTextureCapture = true;
    s.xboxEnableAvatar = false;
    s.xboxEnableKinect = true;
    s.xboxEnableKinectAutoTracking = false;
    s.xboxEnableFitness = true;
    s.visibleInBackground = true;
    s.macFullscreenMode = 21;
    s.d3d9FullscreenMode = 22;
    s.d3d11ForceExclusiveMode = true;
    // The top bit is set, so a conversion that loses the unsigned range would show.
    s.xboxSpeechDB = 0x80000001u;
    s.xboxEnableHeadOrientation = true;
    s.xboxEnableGuest = false;
    s.videoMemoryForVertexBuffers = 23;
    s.m_SupportedAspectRatios.ratio4x3 = false;
    s.m_SupportedAspectRatios.ratio5x4 = true;
    s.m_SupportedAspectRatios.ratio16x10 = false;
    s.m_SupportedAspectRatios.ratio16x9 = true;
    s.m_SupportedAspectRatios.others = false;
    s.iPhoneBundleIdentifier = "com.a.b";
    s.metroEnableIndependentInputSource = true;
    s.metroEnableLowLatencyPresentationAPI = false;
}

// Only the target resolution is a parameter, because the mapping test needs records that differ in
// that field alone. All other values must match SetDistinctValues.
StoredBytes DistinctRecord(int32_t targetResolution)
{
    StoredBytes b;
    // The single switch is padded before the ints. Each run of bools below is likewise written
    // byte by byte and aligned once at its end, not after each bool.
    b.Byte(1).Align();
    b.Int(1).Int(7).Int(-1).Int(targetResolution).Int(30).Align();
    b.String("Co").String("Product");
    b.Int(0).Int(0);
    b.Float(1.5f).Float(-2.0f);
    b.Int(11).Int(12).Int(13).Int(14).Int(2).Int(0).Int(1);
    b.Byte(0).Byte(1).Byte(0).Byte(1).Align();
    b.Int(2).Int(3).Int(0);
    // Seven bytes: the four autorotation switches, then the OS autorotation, 32-bit display and
    // 24-bit depth switches.
    b.Byte(0).Byte(1).Byte(0).Byte(1).Byte(0).Byte(1).Byte(0).Align();
    // defaultIsFullScreen to visibleInBackground: nineteen bytes.
    for (uint8_t v : {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1})
        b.Byte(v);
    b.Align();
    b.Int(21).Int(22).Byte(1).Align();
    // The cast keeps the same 32 bits; StoredBytes takes the value as a signed int.
    b.Int(static_cast<int32_t>(0x80000001u)).Byte(1).Byte(0).Align();
    b.Int(23);
    // The aspect ratios in stored order: 4:3, 5:4, 16:10, 16:9 and others.
    b.Byte(0).Byte(1).Byte(0).Byte(1).Byte(0).Align();
    b.String("com.a.b");
    b.Byte(1).Byte(0).Align();
    return b;
}

TEST(PlayerSettings, WritesEveryFieldWithEveryAlignmentPointAndReadsThemBack)
{
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    SetDistinctValues(*settings);
    const dynamic_array<uint8_t> expected = DistinctRecord(5).Get();
    // Since neighbouring fields mostly differ, a swapped pair or a missing alignment point usually
    // shows up as different bytes.
    EXPECT_EQ(Std(Write(*settings)), Std(expected));

    ScopedManager<PlayerSettings> loaded(ClassID::PlayerSettings);
    ReadObjectFromMemory(*loaded, expected, kTransferFileReferences);
    // Writing the loaded object again checks the fields that the direct comparisons below do not
    // name.
    EXPECT_EQ(Std(Write(*loaded)), Std(expected));
    EXPECT_EQ(loaded->companyName, "Co");
    EXPECT_EQ(loaded->cursorHotspot.y, -2.0f);
    EXPECT_EQ(loaded->xboxSpeechDB, 0x80000001u);
    EXPECT_TRUE(loaded->m_ReservedFlag);
    EXPECT_FALSE(loaded->m_SupportedAspectRatios.others);
    EXPECT_TRUE(loaded->m_SupportedAspectRatios.ratio16x9);
    EXPECT_EQ(loaded->iPhoneBundleIdentifier, "com.a.b");
}

TEST(PlayerSettings, MapsOldTargetResolutionsAfterTheField)
{
    struct Case
    {
        int32_t stored;
        int32_t read;
    };
    // 2 becomes 0 and 1 becomes 6, while 0, 3 and 6 stay. The results map to themselves, so
    // reading a value that is already mapped changes nothing.
    for (const Case c : {Case{2, 0}, Case{1, 6}, Case{3, 3}, Case{0, 0}, Case{6, 6}})
    {
        ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
        ReadObjectFromMemory(*settings, DistinctRecord(c.stored).Get(), kTransferFileReferences);
        EXPECT_EQ(settings->targetResolution, c.read) << c.stored;
    }
    // Writing stores the value in memory, then maps it there too.
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    SetDistinctValues(*settings);
    settings->targetResolution = 1;
    // Write has to be compared before the field is looked at: it stores 1 and leaves 6 in the
    // object, so a second Write would store 6.
    EXPECT_EQ(Std(Write(*settings)), Std(DistinctRecord(1).Get()));
    EXPECT_EQ(settings->targetResolution, 6);
}

TEST(PlayerSettings, ClampsRenderingPathAndColourSpace)
{
    struct Case
    {
        int32_t path, space, expectedPath, expectedSpace;
    };
    // The rendering path is limited to 0 to 2 and the colour space to 0 or 1: the pair 5, 2
    // becomes 2, 1, and negative values become 0.
    for (const Case c : {Case{5, 2, 2, 1}, Case{-1, -3, 0, 0}, Case{1, 1, 1, 1}})
    {
        ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
        settings->m_RenderingPath = c.path;
        settings->m_ActiveColorSpace = c.space;
        // The mobile path is not clamped by the check, so its getter still returns 9.
        settings->m_MobileRenderingPath = 9;
        settings->CheckConsistency();
        EXPECT_EQ(settings->m_RenderingPath, c.expectedPath);
        EXPECT_EQ(settings->m_ActiveColorSpace, c.expectedSpace);
        EXPECT_EQ(settings->GetMobileRenderingPath(), 9);
    }
}

TEST(PlayerSettings, StartsFromItsDefaults)
{
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    for (int32_t orientation = 0; orientation < 4; ++orientation)
        EXPECT_TRUE(settings->IsAutorotationAllowed(orientation));
    EXPECT_EQ(settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    // The default lies just outside the 0 to 3 that IsAutorotationAllowed accepts.
    EXPECT_EQ(settings->defaultScreenOrientation, 4);
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    EXPECT_EQ(settings->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_TRUE(settings->enableHWStatistics);
    EXPECT_TRUE(settings->m_SupportedAspectRatios.others);
}

TEST(PlayerSettings, AnswersAutorotationPerOrientationAndRefusesOthers)
{
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    // Clearing these two switches must turn off orientations 1 and 3 and leave 0 and 2 on.
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings->IsAutorotationAllowed(0));
    EXPECT_FALSE(settings->IsAutorotationAllowed(1));
    EXPECT_TRUE(settings->IsAutorotationAllowed(2));
    EXPECT_FALSE(settings->IsAutorotationAllowed(3));
    // The values just beyond either end are refused, each with exactly one message.
    for (const int32_t orientation : {4, -1})
    {
        LogCapture capture;
        EXPECT_FALSE(settings->IsAutorotationAllowed(orientation));
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"orientation out of range"});
    }
}

// The hook is a plain function pointer and cannot carry state, so the test steers its answer
// through this variable.
bool g_Linear = false;
bool Linear()
{
    return g_Linear;
}

TEST(PlayerSettings, ActiveColourSpaceNeedsLinearSupport)
{
    // With no player settings in the context the free function returns -1, which is neither colour
    // space.
    EXPECT_EQ(GetActiveColorSpace(), -1);
    // The index registers the object in the manager context, where the free function finds it; the
    // other tests leave it out.
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings, kPlayerSettingsIndex);
    settings->m_ActiveColorSpace = 1;
    // Linear is requested, but without a hook to confirm support the answer falls back to 0.
    EXPECT_EQ(GetActiveColorSpace(), 0);
    ScopedHookOverride graphics(GraphicsStateHooks{.supportsLinearRendering = &Linear});
    g_Linear = false;
    EXPECT_EQ(settings->GetActiveColorSpace(), 0);
    // The settings are not touched between the two answers, so support must be asked for at each
    // call and not remembered.
    g_Linear = true;
    EXPECT_EQ(GetActiveColorSpace(), 1);
}

bool HasDevice()
{
    return true;
}

TEST(PlayerSettings, LeavesTheCursorAloneWithoutATexture)
{
    ScopedHookOverride graphics(GraphicsStateHooks{.hasGraphicsDevice = &HasDevice});
    // Any object with an instance ID will do as the cursor's texture here. Being of another class,
    // it also serves below as a reference that must count as null.
    ScopedManager<PlayerSettings> texture(ClassID::PlayerSettings);
    // The hotspot 5, 6 differs from the settings' 1, 1, so a PostLoad that replaced the cursor
    // would be seen.
    GetCursorManager().SetDefaultCursor(texture.Get(), 5.0f, 6.0f);
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    settings->cursorHotspot = Vector2f(1.0f, 1.0f);
    // A reference that resolves to no texture, or to an object of another class, is null.
    for (const int32_t reference : {0, 987654, texture->GetInstanceID()})
    {
        settings->defaultCursor = PPtr<Object>(reference);
        const int32_t modes[] = {kPostLoadLoadedOnDemand, 2, kPostLoadCreatedAtRunTime, kPostLoadActivation};
        for (const int32_t mode : modes)
            settings->PostLoad(mode);
    }
    EXPECT_EQ(GetCursorManager().GetDefaultCursor().hotspotX, 5.0f);
    EXPECT_EQ(GetCursorManager().GetCurrentCursor().textureInstanceID, texture->GetInstanceID());
    // The cursor manager is shared, so it is cleaned up before the locals, including the object it
    // refers to, are destroyed at the end of the scope.
    CleanupCursorManager();
}

TEST(PlayerSettings, DescribesItsLayoutAndOldFieldNames)
{
    ScopedManager<PlayerSettings> settings(ClassID::PlayerSettings);
    TypeTreeNode tree;
    GenerateTypeTree(*settings, tree, kTransferFileReferences);
    EXPECT_EQ(tree.typeName, "PlayerSettings");
    EXPECT_EQ(tree.fieldName, "Base");
    EXPECT_EQ(tree.version, 3);
    const TypeTreeNode* hotspot = FindTypeTreeNodeByPath(tree, "cursorHotspot");
    ASSERT_NE(hotspot, nullptr);
    EXPECT_EQ(hotspot->typeName, "Vector2f");
    EXPECT_EQ(hotspot->metaFlags, uint32_t(kMetaCompactStyle));
    const TypeTreeNode* cursor = FindTypeTreeNodeByPath(tree, "defaultCursor");
    // A path that is not in the tree gives null, so the node is asserted before it is used.
    ASSERT_NE(cursor, nullptr);
    // The tree names the texture class although the member is declared as PPtr<Object>.
    EXPECT_EQ(cursor->typeName, "PPtr<Texture2D>");
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "defaultCursor.m_FileID")->metaFlags,
              uint32_t(kMetaReferencePart));
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "defaultCursor.m_PathID")->metaFlags,
              uint32_t(kMetaReferencePart));
    // The stored name is capitalised, unlike the member "others".
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_SupportedAspectRatios")->children.back().fieldName, "Others");
    // Counts direct children only: the hotspot, the cursor reference and the aspect ratios are one
    // each, however many values they hold.
    EXPECT_EQ(tree.children.size(), 61u);
    EXPECT_EQ(GetRenamedFieldOldNames("PlayerSettings", "defaultScreenWidthWeb"),
              core::vector<core::string>{"defaultWebScreenWidth"});
    EXPECT_EQ(GetRenamedFieldOldNames("PlayerSettings", "defaultScreenHeightWeb"),
              core::vector<core::string>{"defaultWebScreenHeight"});
}
} // namespace
