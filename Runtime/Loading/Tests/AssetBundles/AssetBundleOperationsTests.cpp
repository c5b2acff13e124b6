/*
 * Takes a loaded asset bundle through unloading, asynchronous preloading and synchronous
 * preloading, and checks which objects are live afterwards. The fixture loads one bundle from
 * memory for each test and works out the instance IDs of its texture and material, so a test can
 * ask whether they are live without loading them. Asynchronous operations are polled by running
 * frames until they report done, and the test then releases them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/Tests/AssetBundles/BundleTestFixture.h"

namespace
{
class BundleOperationsTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        m_Bundle = FromMemory(Archive());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference
        // m_Bundle without checking it again.
        ASSERT_NE(m_Bundle, nullptr);
        m_Texture = ID("CAB-test", kTestBundleTextureID);
        m_Material = ID("CAB-test", kTestBundleMaterialID);
    }
    AssetBundle* m_Bundle = nullptr;
    int32_t m_Texture = 0;
    int32_t m_Material = 0;
};

TEST_F(BundleOperationsTest, UnloadingWithoutTheFlagKeepsTheObjectsAliveAndTiedToNoFile)
{
    ASSERT_NE(m_Bundle->Load("material", TestScriptType(ClassID::Material)), nullptr);
    // Read before the unload, because the bundle object itself is destroyed even when its assets
    // are kept.
    const int32_t bundleID = m_Bundle->GetInstanceID();
    UnloadAssetBundle(*m_Bundle, false);
    EXPECT_FALSE(IsLive(bundleID));
    // Only the material was asked for; the texture is live because it lies in the material's
    // preload range.
    EXPECT_TRUE(IsLive(m_Texture));
    EXPECT_TRUE(IsLive(m_Material));
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
    core::set<int32_t> stillInFile;
    GetPersistentManager().GetLoadedInstanceIDsAtPath("CAB-test", stillInFile);
    EXPECT_TRUE(stillInFile.empty());
    // The files can be loaded again; their objects are new ones.
    AssetBundle* again = FromMemory(Archive());
    ASSERT_NE(again, nullptr);
    Object* material = again->Load("material", TestScriptType(ClassID::Material));
    ASSERT_NE(material, nullptr);
    // The first material outlived its file and still holds m_Material, so the reloaded one needs
    // another ID.
    EXPECT_NE(material->GetInstanceID(), m_Material);
}

TEST_F(BundleOperationsTest, UnloadingWithTheFlagDestroysTheLoadedObjects)
{
    ASSERT_NE(m_Bundle->Load("hero", TestScriptType(kReferencingComponentClassID)), nullptr);
    const int32_t hero = ID("CAB-test", kTestBundleHeroID);
    EXPECT_TRUE(IsLive(hero));
    UnloadAssetBundle(*m_Bundle, true);
    EXPECT_FALSE(IsLive(hero));
    EXPECT_FALSE(IsLive(ID("CAB-test", kTestBundleHeroComponentID)));
    EXPECT_FALSE(IsLive(m_Texture));
    EXPECT_FALSE(GetPersistentManager().IsFileLoaded("CAB-test"));
}

TEST_F(BundleOperationsTest, ABundleWithoutFilesReportsThemAlreadyUnloaded)
{
    // Created directly instead of through FromMemory, so no file belongs to it. The unload then
    // only logs, and the object stays live even though the flag is true.
    auto* empty = static_cast<AssetBundle*>(
        CreateObjectOfClass(ClassID::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(empty, nullptr);
    LogCapture capture;
    UnloadAssetBundle(*empty, true);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource file has already been unloaded."});
    EXPECT_TRUE(IsLive(empty->GetInstanceID()));
    EXPECT_TRUE(GetPersistentManager().IsFileLoaded("CAB-test"));
}

TEST_F(BundleOperationsTest, AsyncPreloadsAreFinishedAtOnceWhenThereIsNothingToLoad)
{
    // "missing" has no entry while "texture" has one, so finding an entry does not by itself mean
    // there is work to do.
    for (const char* name : {"missing", "texture"})
    {
        PreloadManagerOperation* operation = PreloadBundleAssetAsync(*m_Bundle, name);
        EXPECT_TRUE(operation->IsDone()) << name;
        EXPECT_EQ(operation->GetProgress(), 1.0f) << name;
        operation->Release();
    }
    // Third case: once the material is live, preloading it has nothing left to do.
    ASSERT_NE(m_Bundle->Load("material", TestScriptType(ClassID::Material)), nullptr);
    PreloadManagerOperation* loaded = PreloadBundleAssetAsync(*m_Bundle, "material");
    EXPECT_TRUE(loaded->IsDone());
    loaded->Release();
}

TEST_F(BundleOperationsTest, AnAsyncPreloadLoadsTheAssetsRangeOnTheLoadingThread)
{
    const int32_t hero = ID("CAB-test", kTestBundleHeroID);
    const int32_t transform = ID("CAB-test", kTestBundleHeroTransformID);
    PreloadManagerOperation* operation = PreloadBundleAssetAsync(*m_Bundle, "HERO");
    auto* preload = dynamic_cast<PreloadLevelOperation*>(operation);
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(preload->GetLoadMode(), kPreloadBundleAsset);
    const dynamic_array<int32_t>& ids = preload->GetPreloadInstanceIDs();
    // The vector comparison also fixes the order: game object, component, transform.
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()),
              (std::vector<int32_t>{hero, ID("CAB-test", kTestBundleHeroComponentID), transform}));
    ASSERT_TRUE(FramesUntil([&] { return operation->IsDone(); }));
    EXPECT_TRUE(IsLive(hero));
    EXPECT_TRUE(IsLive(transform));
    operation->Release();

    // Without a name the main asset's range: the texture.
    PreloadManagerOperation* main = PreloadBundleAssetAsync(*m_Bundle, "");
    ASSERT_TRUE(FramesUntil([&] { return main->IsDone(); }));
    EXPECT_TRUE(IsLive(m_Texture));
    main->Release();
}

TEST_F(BundleOperationsTest, TheSynchronousPreloadLoadsTheRangeUnlessTheAssetIsLive)
{
    PreloadBundleAsset(*m_Bundle, "nothing");
    EXPECT_FALSE(IsLive(m_Texture));
    PreloadBundleAsset(*m_Bundle, "material");
    EXPECT_TRUE(IsLive(m_Texture));
    // The range holds what the asset needs, not the asset itself, so the material stays unloaded.
    EXPECT_FALSE(IsLive(m_Material));
}
} // namespace
