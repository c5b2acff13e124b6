// The material property block's script bindings called from scripts. Each test starts the
// object model with the texture classes and the managed runtime in a process of its own, on
// a null device.

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
constexpr const EngineSubsystem* kBlockRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                                 &kScriptingRuntimeSubsystem};

// The native blocks made and freed while it watches: blocks of the native block's size under
// the shader label. The finalizer thread frees blocks too, so the counts are kept under a lock.
class BlockAllocationWatch : public LabelledAllocationObserver
{
public:
    BlockAllocationWatch() { SetLabelledAllocationObserver(this); }
    ~BlockAllocationWatch() override { SetLabelledAllocationObserver(nullptr); }

    void OnAllocated(void* block, size_t size, MemoryLabel label) override
    {
        if (label != kMemShader || size != sizeof(MaterialPropertyBlock))
            return;
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Live.insert(block);
        ++m_Made;
    }
    void OnFreed(void* block, MemoryLabel) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Freed += static_cast<int32_t>(m_Live.erase(block));
    }

    int32_t Made()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Made;
    }
    int32_t Freed()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Freed;
    }
    size_t Live()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Live.size();
    }

private:
    std::mutex m_Lock;
    std::set<void*> m_Live;
    int32_t m_Made = 0;
    int32_t m_Freed = 0;
};

class PropertyBlockBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kBlockRows);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "PropertyBlocks");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "PropertyBlocks", method, arguments.data());
    }
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
    static MaterialPropertyBlock* NativeOf(ScriptingObjectPtr block)
    {
        return *reinterpret_cast<MaterialPropertyBlock**>(reinterpret_cast<char*>(block) +
                                                          g_ScriptingLayout.objectHeaderSize);
    }

    NullGfxDevice m_Device;
};

TEST_F(PropertyBlockBindingTest, ValuesReadBackByNameAndShapeAndAbsentOnesAreNeutral)
{
    // The first of two floats of a name; a vector name read as a float is absent; absent
    // matrices are the identity; a value record is no texture; Clear empties the block.
    EXPECT_EQ(Call("RoundTrip"), "1.5 1,2,3,4 0.25,0.5,0.75,1 5,1 | 0 0 0,0 1,0,1 True | 0 0");
}

TEST_F(PropertyBlockBindingTest, ABlockWithoutItsNativeBlockRaisesGetRefButANullTextureIsOnlyLogged)
{
    // A managed block whose constructor never ran has no native block.
    ScriptingObjectPtr block =
        NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "MaterialPropertyBlock"));
    ASSERT_EQ(NativeOf(block), nullptr);
    LogCapture log;
    std::string expected;
    for (int i = 0; i < 9; ++i)
        expected += "NullReferenceException 'GetRef'|";
    EXPECT_EQ(Call("WithoutNative", {block}), expected + "ok");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Invalid argument for AddTexture()"});
}

TEST_F(PropertyBlockBindingTest, ATextureRecordFindsItsLiveTextureOnly)
{
    ScriptingObjectPtr block = CallObject("NewBlock");
    ASSERT_NE(NativeOf(block), nullptr);
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(texture);
    {
        LogCapture log;
        EXPECT_EQ(Call("AddTexture", {block, nullptr}), "ok");
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Invalid argument for AddTexture()"});
    }
    EXPECT_TRUE(NativeOf(block)->IsEmpty());
    EXPECT_EQ(Call("AddTexture", {block, wrapper}), "ok");
    ASSERT_EQ(NativeOf(block)->GetRecords().size(), 1u);
    EXPECT_EQ(NativeOf(block)->GetRecords()[0].texDim, kTexDim2D);
    EXPECT_EQ(Call("GetTexture", {block, wrapper}), "texture True");
    DeleteObject(texture);
    EXPECT_EQ(Call("GetTexture", {block, nullptr}), "null True");
}
TEST_F(PropertyBlockBindingTest, InALinearProjectAnAddedColourReadsBackInLinearSpace)
{
    ScopedHookOverride<GraphicsStateHooks> hooks;
    hooks.Entries().supportsLinearRendering = [] { return true; };
    auto* settings = static_cast<PlayerSettings*>(
        CreateObjectOfClass(ClassID::PlayerSettings, 0, kMemDefault, kCreateObjectDefault));
    settings->m_ActiveColorSpace = 1;
    SetManagerPtrInContext(kPlayerSettingsIndex, settings);
    // Gamma 0.5 is linear 0.214; alpha is never converted.
    EXPECT_EQ(Call("GreyColour"), "0.214 0.214 0.214 0.500");
    SetManagerPtrInContext(kPlayerSettingsIndex, nullptr);
    DeleteObject(settings);
}

TEST_F(PropertyBlockBindingTest, InitialisingABlockAgainFreesTheEarlierOneAndTheFinalizerFreesNothingTwice)
{
    BlockAllocationWatch watch;
    EXPECT_EQ(Call("InitTwiceThenDestroy"), "ok");
    EXPECT_EQ(watch.Made(), 2);
    EXPECT_EQ(watch.Freed(), 1);
    EXPECT_EQ(watch.Live(), 1u);
    // The managed block goes; its finalizer frees the block InitBlock made last.
    EXPECT_EQ(Call("CollectGarbage"), "ok");
    EXPECT_EQ(watch.Freed(), 2);
    EXPECT_EQ(watch.Live(), 0u);
}
} // namespace
