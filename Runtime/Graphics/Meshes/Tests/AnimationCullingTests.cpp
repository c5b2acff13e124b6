// The animation component culled by real renderers: the meshes subsystem answers whether a
// renderer is in view, and a renderer coming into view brings its animation up to date.

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kTexturesSubsystem,
                                            &kShaderAssetsSubsystem, &kMeshesSubsystem, &kAnimationSubsystem};

class CullingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kRows);
        if (GetManagerPtrFromContext(kTimeManagerIndex) == nullptr)
        {
            Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
            time->Reset();
            SetManagerPtrInContext(kTimeManagerIndex, time);
        }
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new CullingEnvironment);

// A clip over [0, 10] that holds the root at x = 3.
AnimationClip& HoldClip(const char* name)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
    clip->SetName(name);
    Vector3Curve record;
    for (float time : {0.0f, 10.0f})
    {
        KeyframeTpl<Vector3f> key;
        key.time = time;
        key.value = Vector3f(3.0f, 0.0f, 0.0f);
        record.curve.AddKey(key);
    }
    clip->GetPositionCurves().push_back(record);
    clip->ClipWasModified(false);
    return *clip;
}

TEST(AnimationRendererCulling, ARendererComingIntoViewUpdatesItsAnimationAtOnceWithTheCurrentTime)
{
    constexpr double kStart = 4.0;
    GetTimeManager().SetTime(kStart);
    SceneBuilder scene;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", root);
    auto& animation = scene.AddComponent<Animation>(root, ClassID::Animation);
    auto& near = scene.AddComponent<Renderer>(root, ClassID::MeshRenderer);
    auto& far = scene.AddComponent<Renderer>(child, ClassID::MeshRenderer);
    AnimationClip& clip = HoldClip("walk");
    PPtr<AnimationClip> entry;
    entry.SetInstanceID(clip.GetInstanceID());
    animation.GetClips().push_back(entry);
    ASSERT_EQ(animation.GetStateCount(), 1);
    animation.Play("walk", 0);
    animation.SetCullingType(Animation::kBasedOnRenderers);
    ASSERT_EQ(animation.GetListenedRenderers().size(), 2u);

    // Neither renderer is in view: the component waits out of the update lists.
    EXPECT_FALSE(animation.GetVisible());
    EXPECT_FALSE(animation.IsInManagerList());
    GetTimeManager().SetTime(kStart + 2.5);
    EXPECT_FLOAT_EQ(root.GetTransform()->GetLocalPosition().x, 0.0f);

    // The renderer's own visibility event runs the update now, at the time manager's time.
    near.RendererBecameVisible();
    EXPECT_TRUE(animation.GetVisible());
    EXPECT_TRUE(animation.IsInManagerList());
    EXPECT_NEAR(animation.GetState("walk")->GetTime(), 2.5f, 1e-5f);
    EXPECT_FLOAT_EQ(root.GetTransform()->GetLocalPosition().x, 3.0f);

    // Visibility is asked of every renderer: one still in view keeps the component listed.
    far.RendererBecameVisible();
    near.RendererBecameInvisible();
    EXPECT_TRUE(animation.GetVisible());
    far.RendererBecameInvisible();
    EXPECT_FALSE(animation.GetVisible());
    EXPECT_FALSE(animation.IsInManagerList());

    animation.SetCullingType(Animation::kAlwaysAnimate);
    DestroyAndFreeObject(&clip);
}
} // namespace
