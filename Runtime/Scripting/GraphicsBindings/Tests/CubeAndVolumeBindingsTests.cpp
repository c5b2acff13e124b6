// The cubemap's, the volume texture's and the sparse texture's script bindings called from
// scripts: level sizes, the creation refusals that leave no object behind, the short-array
// refusal, the readability rule of cubemaps and the tile uploads of a device with sparse
// textures. Each test starts the object model with the texture classes and the managed
// runtime in a process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
constexpr const EngineSubsystem* kCubeAndVolumeRows[] = {&kTexturesSubsystem, &kShaderAssetsSubsystem,
                                                         &kScriptingRuntimeSubsystem};

// A null device with sparse textures of 256 x 256 tiles that keeps each tile upload.
class SparseDevice : public NullGfxDevice
{
public:
    struct Tile
    {
        int32_t x, y;
        bool noData;
        int32_t length;
    };
    void GetSparseTextureTileSize(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* tileWidth,
                                  int32_t* tileHeight) override
    {
        *tileWidth = *tileHeight = 256;
    }
    void UploadSparseTextureTile(TextureID, int32_t x, int32_t y, int32_t, const uint8_t* bytes,
                                 int32_t length, int32_t) override
    {
        tiles.push_back(Tile{x, y, bytes == nullptr, length});
    }
    std::vector<Tile> tiles;
};

class CubeAndVolumeBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kCubeAndVolumeRows);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }
    void TearDown() override { GetGraphicsCaps() = m_SavedCaps; }

    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "CubeAndVolume");
        EXPECT_NE(klass, nullptr);
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(
                                        CallStaticMethod(klass, "CubeAndVolume", method, arguments.data())))
            .c_str();
    }
    static int32_t Live(int32_t classID) { return FindAllDerivedObjects(classID, nullptr, false); }
    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> parts(1);
        for (char c : text)
            if (c == '|')
                parts.emplace_back();
            else
                parts.back().push_back(c);
        return parts;
    }

    SparseDevice m_Device;
    GraphicsCaps m_SavedCaps;
};

TEST_F(CubeAndVolumeBindingTest, EveryInternalCallOfTheCubeVolumeAndSparseTexturesIsRegistered)
{
    for (const auto& [className, count] : {std::pair{"Cubemap", 8}, {"Texture3D", 6}, {"SparseTexture", 7}})
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), count) << className;
    }
}

// A level's array is its size, at least one texel on each side, however far past the chain.
TEST_F(CubeAndVolumeBindingTest, LevelArraysHaveTheLevelsSize)
{
    int32_t size = 64, miplevel = 20, width = 16, height = 8, depth = 4, volumeLevel = 3;
    EXPECT_EQ(Call("CubeLevelLength", {&size, &miplevel}), "1");
    miplevel = 1;
    EXPECT_EQ(Call("CubeLevelLength", {&size, &miplevel}), "1024");
    EXPECT_EQ(Call("VolumeLevelLength", {&width, &height, &depth, &volumeLevel}), "2");
    volumeLevel = 0;
    EXPECT_EQ(Call("VolumeLevelLength", {&width, &height, &depth, &volumeLevel}), "512");
}

// Refused parameters raise the creation text and leave no registered object of the class.
TEST_F(CubeAndVolumeBindingTest, RefusedCreationRaisesAndLeavesNoObject)
{
    const std::string texture = "VexelException 'Failed to create texture because of invalid parameters.'";
    const std::string sparse =
        "VexelException 'Failed to create sparse texture because of invalid parameters.'";
    const struct
    {
        int32_t kind, width, height, depth, format, mipCount, classID;
        std::string outcome;
    } cases[] = {
        {0, -1, 0, 0, 5, 1, ClassID::Cubemap, texture},
        {0, 6, 0, 0, 5, 1, ClassID::Cubemap, texture},
        {1, -1, 8, 4, 5, 1, ClassID::Texture3D, texture},
        {1, 16, 8, 4, 99, 1, ClassID::Texture3D, texture},
        // This device has no sparse textures.
        {2, 256, 256, 5, 5, 1, ClassID::SparseTexture, sparse},
        {0, 8, 0, 0, 4, 2, ClassID::Cubemap, "ok"},
    };
    GetGraphicsCaps().hasSparseTextures = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind * 100 + c.width);
        LogCapture log;
        const int32_t before = Live(c.classID);
        int32_t kind = c.kind, width = c.width, height = c.height, depth = c.depth, format = c.format,
                mipCount = c.mipCount;
        EXPECT_EQ(Call("Create", {&kind, &width, &height, &depth, &format, &mipCount}), c.outcome);
        EXPECT_EQ(Live(c.classID), before + (c.outcome == "ok" ? 1 : 0));
    }
}

// A short array is refused before a colour is read: the face keeps its pixels.
TEST_F(CubeAndVolumeBindingTest, CubemapSetPixelsRefusesTooFewColoursAndWritesNothing)
{
    LogCapture log;
    int32_t given = 15;
    const std::vector<std::string> parts = Split(Call("ShortCubeSetPixels", {&given}));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], parts[1]);
    EXPECT_NE(parts[0].find("1.000, 0.000, 0.000, 1.000"), std::string::npos) << parts[0];
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"SetPixels called with too few colors (15, needs 16)"});
}

// The pixel calls of an unreadable cubemap raise, its format does not; a volume texture
// applies no such rule and tells of missing data instead of raising.
TEST_F(CubeAndVolumeBindingTest, UnreadableCubemapsRaiseAndVolumesWithoutDataOnlyLog)
{
    auto* cubemap =
        static_cast<Cubemap*>(CreateObjectOfClass(ClassID::Cubemap, 0, kMemTexture, kCreateObjectDefault));
    cubemap->Reset();
    cubemap->SetName("sky");
    ASSERT_TRUE(cubemap->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    cubemap->PostLoad(kPostLoadCreatedAtRunTime);
    const std::string readable = Call("CubeCalls", {Scripting::GetManagedWrapper(cubemap)});
    EXPECT_EQ(readable, "ok|ok|ok|ok|ok|ok");
    cubemap->SetIsReadable(false);
    const std::string refused =
        "VexelException 'Texture 'sky' is not readable, the texture memory can not be accessed from scripts. "
        "You can make the texture readable in the Texture Import Settings.'";
    EXPECT_EQ(Call("CubeCalls", {Scripting::GetManagedWrapper(cubemap)}),
              refused + "|" + refused + "|" + refused + "|" + refused + "|" + refused + "|ok");

    auto* volume = static_cast<Texture3D*>(
        CreateObjectOfClass(ClassID::Texture3D, 0, kMemTexture, kCreateObjectDefault));
    volume->Reset();
    LogCapture log;
    EXPECT_EQ(Call("VolumeCalls", {Scripting::GetManagedWrapper(volume)}).substr(0, 3), "ok|");
    const std::vector<std::string> texts = log.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Texture has no data");
}

// On a device with sparse textures a null colour array reaches the device as an upload of no
// data, as does unloading; a full tile carries its bytes.
TEST_F(CubeAndVolumeBindingTest, TileUploadsReachTheDeviceWithOrWithoutData)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasSparseTextures = true;
    for (bool& supported : caps.supportsTextureFormat)
        supported = true;
    int32_t width = 512, height = 256;
    EXPECT_EQ(Call("Tiles", {&width, &height}), "256x256|True");
    ASSERT_EQ(m_Device.tiles.size(), 3u);
    EXPECT_TRUE(m_Device.tiles[0].noData);
    EXPECT_EQ(m_Device.tiles[0].length, 0);
    EXPECT_FALSE(m_Device.tiles[1].noData);
    EXPECT_EQ(m_Device.tiles[1].x, 1);
    EXPECT_EQ(m_Device.tiles[1].length, 256 * 256 * 4);
    EXPECT_TRUE(m_Device.tiles[2].noData);
}
} // namespace
