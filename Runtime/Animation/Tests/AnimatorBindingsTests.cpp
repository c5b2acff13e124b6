#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// An engine component with animatable fields that records its post-loads.
class Dial : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Projector;
    explicit Dial(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(Dial)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override { postLoads.push_back(mode); }

    float speed = 0.0f;
    float angle = 0.0f;
    std::vector<int32_t> postLoads;
};

template <class TransferFunction> void Dial::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(speed, "speed");
    transfer.Transfer(angle, "angle");
}

IMPLEMENT_OBJECT_SERIALIZE(Dial)

constexpr const EngineSubsystem* kBindingTestRows[] = {&kAnimationSubsystem};

class BindingTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kBindingTestRows,
                          [] { InstallClassImplementation(Dial::kClassID, LabelConstructedClass<Dial>()); });
    }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new BindingTestEnvironment);

uint32_t Hash(const char* text)
{
    return FinishCRC32(ComputeCRC32(kCRC32Start, text, std::strlen(text)));
}

GenericBinding TransformCurve(const char* path, uint32_t kind)
{
    return {path[0] == '\0' ? 0u : Hash(path), kind, PPtr<Object>(), uint16_t(ClassID::Transform), 0, 0};
}

GenericBinding PropertyCurve(const char* path, uint16_t classID, const char* attribute)
{
    return {path[0] == '\0' ? 0u : Hash(path), Hash(attribute), PPtr<Object>(), classID, 0, 0};
}

// Root with "A" (a dial), "A/B" and "C" (a dial).
class AnimatorBindingsTest : public testing::Test
{
protected:
    AnimatorBindingsTest()
        : root(scene.CreateGameObject("Root")), a(scene.CreateGameObject("A", root)),
          b(scene.CreateGameObject("B", a)), c(scene.CreateGameObject("C", root)),
          dialA(scene.AddComponent<Dial>(a, Dial::kClassID)),
          dialC(scene.AddComponent<Dial>(c, Dial::kClassID))
    {
    }
    ~AnimatorBindingsTest() override
    {
        DestroyGenericBindings(generic, heap);
        DestroyAvatarBindings(avatarBindings, heap);
        DeleteObject(controller);
        for (AnimationClip* clip : clips)
            DeleteObject(clip);
    }

    // One clip of the bindings, the first `sampled` curves animated, the rest constant.
    const ControllerBindingSet& MakeSet(const std::vector<GenericBinding>& bindings, uint32_t sampled,
                                        const std::vector<float>& constants, bool withParameter = false)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(ClassID::AnimationClip, 0, kMemDefault, kCreateObjectDefault));
        clips.push_back(clip);
        clip->SetAnimationType(2);
        ClipMuscleConstant* muscle = clip->EnsureMuscleClip();
        clip->SetMuscleClipSize(1);
        TreeBuilder make(clip->GetBlobAllocator());
        Clip* curves = make.Make<Clip>();
        muscle->m_Clip.Set(curves);
        curves->m_StreamedClip.curveCount = sampled;
        float* data = make.Array(curves->m_ConstantClip.dataSize, curves->m_ConstantClip.data,
                                 static_cast<uint32_t>(constants.size()));
        std::copy(constants.begin(), constants.end(), data);
        clip->GetClipBindingConstant().genericBindings.assign(bindings.begin(), bindings.end());

        controller = static_cast<AnimatorController*>(
            CreateObjectOfClass(ClassID::AnimatorController, 0, kMemDefault, kCreateObjectDefault));
        ControllerConstant* constant = controller->EnsureControllerConstant();
        if (withParameter)
        {
            // Parameters "speed" (float, default 0.25) and "count" (int).
            zarvik::memory::Allocator& allocator = controller->GetAllocator();
            const uint32_t types[] = {ValueTypeFloat, ValueTypeInt};
            ValueArrayConstant* parameters = CreateValueArrayConstantFromTypes(types, 2, allocator);
            parameters->m_ValueArray[0].m_ID = Hash("speed");
            parameters->m_ValueArray[1].m_ID = Hash("count");
            constant->m_Values.Set(parameters);
            ValueArray* defaults = CreateValueArray(*parameters, allocator);
            defaults->m_FloatValues[0] = 0.25f;
            defaults->m_IntValues[0] = 7;
            constant->m_DefaultValues.Set(defaults);
        }
        controller->GetClipList().push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        controller->PostLoad(0);
        EXPECT_NE(controller->GetControllerBindingSet(), nullptr);
        return *controller->GetControllerBindingSet();
    }

    AnimatorGenericBindings& Bind(const ControllerBindingSet& set, bool optimise = false,
                                  const AvatarConstant* avatar = nullptr)
    {
        generic = CreateGenericBindings(set, *root.GetTransform(), avatar,
                                        controller->GetControllerConstant(), optimise, heap);
        EXPECT_NE(generic, nullptr);
        return *generic;
    }

    // A skeleton of the hierarchy's paths, every node's pose position (node, 0, 0).
    AvatarConstant& MakeAvatar(const std::vector<const char*>& paths, const std::vector<int32_t>& parents)
    {
        TreeBuilder make(avatarAllocator);
        AvatarConstant* avatar = make.Make<AvatarConstant>();
        const uint32_t count = static_cast<uint32_t>(paths.size());
        Skeleton* skeleton = Skeleton::Create(count, 0, avatarAllocator);
        for (uint32_t i = 0; i < count; ++i)
        {
            skeleton->m_ID[i] = paths[i][0] == '\0' ? 0u : Hash(paths[i]);
            skeleton->m_Node[i].m_ParentId = parents[i];
        }
        avatar->m_AvatarSkeleton.Set(skeleton);
        SkeletonPose* pose = SkeletonPose::Create(*skeleton, avatarAllocator);
        for (uint32_t i = 0; i < count; ++i)
            pose->m_X[i].t = math::float4{float(i), 0.0f, 0.0f, 0.0f};
        avatar->m_AvatarSkeletonPose.Set(pose);
        uint32_t* names = make.Array(avatar->m_SkeletonNameIDCount, avatar->m_SkeletonNameIDArray, count);
        std::copy_n(skeleton->m_ID.Get(), count, names);
        return *avatar;
    }

    void ClearChanged()
    {
        for (GameObject* object : {&root, &a, &b, &c})
            object->GetTransform()->SetHasChanged(false);
    }
    std::vector<bool> Changed() const
    {
        std::vector<bool> changed;
        for (const GameObject* object : {&root, &a, &b, &c})
            changed.push_back(object->GetTransform()->GetHasChanged());
        return changed;
    }

    SceneBuilder scene;
    GameObject& root;
    GameObject& a;
    GameObject& b;
    GameObject& c;
    Dial& dialA;
    Dial& dialC;
    zarvik::memory::ZarvikAllocator heap{kMemAnimation};
    zarvik::memory::ChainedAllocator avatarAllocator{4096};
    std::vector<AnimationClip*> clips;
    AnimatorController* controller = nullptr;
    AnimatorGenericBindings* generic = nullptr;
    AvatarBindings* avatarBindings = nullptr;
};

TEST_F(AnimatorBindingsTest, PathHashesContinueTheParentsPathAndFindTheirSkeletonNodes)
{
    const AvatarConstant& avatar = MakeAvatar({"", "A/B", "A"}, {-1, 2, 0});
    dynamic_array<TransformPathEntry> walk(kMemTempAlloc);
    CollectTransformPathHashes(*root.GetTransform(), &avatar, SkeletonNodeLookup::kNodeIDs, walk);
    ASSERT_EQ(walk.size(), 4u);
    const std::vector<std::pair<uint32_t, int32_t>> expected = {
        {0u, 0}, {Hash("A"), 2}, {Hash("A/B"), 1}, {Hash("C"), -1}};
    for (size_t i = 0; i < walk.size(); ++i)
    {
        EXPECT_EQ(walk[i].pathHash, expected[i].first) << i;
        EXPECT_EQ(walk[i].nodeIndex, expected[i].second) << i;
    }
    EXPECT_EQ(walk[2].transform, b.GetTransform());
    EXPECT_EQ(CRC32ContinuePath(CRC32ContinuePath(kCRC32Start, "A"), "B"),
              ComputeCRC32(kCRC32Start, "A/B", 3));
}

TEST_F(AnimatorBindingsTest, TransformValuesReachTheirTransformsByKindIndexWithTheAnimatorsOwnSkipped)
{
    // Position of a missing path, of the root and of "A", rotation of "A/B", scale of "C".
    const ControllerBindingSet& set =
        MakeSet({TransformCurve("Missing", 1), TransformCurve("", 1), TransformCurve("A", 1),
                 TransformCurve("A/B", 2), TransformCurve("C", 3)},
                16, {});
    AnimatorGenericBindings& bindings = Bind(set);
    EXPECT_EQ(bindings.transformCount, 5u);
    EXPECT_EQ(bindings.changeMask, uint32_t(kTRSChanged));
    EXPECT_TRUE(HasRootTransformValues(bindings));
    // The root's path hash, 0, sorts first.
    EXPECT_EQ(bindings.rootPositionIndex, 0);
    EXPECT_EQ(bindings.rootRotationIndex, -1);

    // Positions are sorted by path hash in the set; find each one's index through its binding.
    ValueArray& values = *bindings.output.values;
    ASSERT_EQ(values.m_PositionCount, 3u);
    int32_t positionOfA = -1;
    for (uint32_t i = 0, position = 0; i < bindings.transformCount; ++i)
        if (set.transformBindings[i].kind == 1)
        {
            values.m_PositionValues[position] = {float(position) + 1.0f, 2.0f, 3.0f, 0.0f};
            if (bindings.transformBindings[i].targetObject == a.GetTransform())
                positionOfA = int32_t(position);
            ++position;
        }
    ASSERT_NE(positionOfA, -1);
    values.m_QuaternionValues[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    b.GetTransform()->SetLocalRotation(Quaternionf(0.6f, 0.0f, 0.0f, 0.8f));
    values.m_ScaleValues[0] = {2.0f, 2.0f, 2.0f, 0.0f};

    ApplyBoundTransformTRS(bindings, values, root.GetTransform());
    EXPECT_EQ(a.GetTransform()->GetLocalPosition(), Vector3f(float(positionOfA) + 1.0f, 2.0f, 3.0f));
    EXPECT_EQ(root.GetTransform()->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    // Never-written zero storage arrives as the identity.
    EXPECT_EQ(b.GetTransform()->GetLocalRotation(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(c.GetTransform()->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));

    // Root motion writes the root itself; the notification goes out even with nothing written.
    ClearChanged();
    ApplyRootTransformValues(bindings, values, *root.GetTransform());
    EXPECT_EQ(root.GetTransform()->GetLocalPosition(),
              Vector3f(float(bindings.rootPositionIndex) + 1.0f, 2.0f, 3.0f));
    AnimatorGenericBindings none;
    ClearChanged();
    ApplyRootTransformValues(none, values, *root.GetTransform());
    EXPECT_TRUE(root.GetTransform()->GetHasChanged());

    // Per child: the root's children (and below) are told, not the root.
    const AvatarBindings noAvatar;
    ClearChanged();
    ApplyBoundTransformChanges(*root.GetTransform(), bindings, noAvatar, true);
    EXPECT_EQ(Changed(), (std::vector<bool>{false, true, true, true}));
    ClearChanged();
    ApplyBoundTransformChanges(*root.GetTransform(), bindings, noAvatar, false);
    EXPECT_EQ(Changed(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(AnimatorBindingsTest, ConstantScalesEqualToTheSceneAreNotBound)
{
    // "A" position animated; scales of "A" and "C" constant at 1.
    const std::vector<GenericBinding> curves = {TransformCurve("A", 1), TransformCurve("A", 3),
                                                TransformCurve("C", 3)};
    const std::vector<float> constants = {1, 1, 1, 1, 1, 1};
    struct Row
    {
        float scaleOfC;
        bool optimise;
        uint32_t bound;
        bool skipped;
    };
    for (const Row& row : {Row{1.0f, true, 1, true}, Row{1.000001f, true, 1, true}, Row{1.5f, true, 3, false},
                           Row{1.0f, false, 3, false}})
    {
        SCOPED_TRACE(testing::Message() << row.scaleOfC << " " << row.optimise);
        c.GetTransform()->SetLocalScale(Vector3f(1.0f, row.scaleOfC, 1.0f));
        const ControllerBindingSet& set = MakeSet(curves, 3, constants);
        ASSERT_EQ(set.constantStart, 1u);
        // A differing constant keeps the bindings up to it: both scales when "C" comes last.
        const uint32_t bound =
            row.bound == 3 && row.optimise && set.transformBindings[1].pathHash == Hash("C") ? 2 : row.bound;
        AnimatorGenericBindings& bindings = Bind(set, row.optimise);
        EXPECT_EQ(bindings.transformCount, bound);
        EXPECT_EQ(bindings.constantsSkipped, row.skipped);
        EXPECT_EQ(bindings.output.values->m_ScaleCount, bound - 1);
        DestroyGenericBindings(generic, heap);
        generic = nullptr;
        DeleteObject(controller);
    }
    controller = nullptr;

    // Without the hierarchy the avatar's pose is the scene: its node "C" has scale 1.
    const AvatarConstant& avatar = MakeAvatar({"", "A", "C"}, {-1, 0, 0});
    c.GetTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
    const ControllerBindingSet& set = MakeSet(curves, 3, constants);
    generic = CreateGenericBindingsOptimized(set, *root.GetTransform(), &avatar,
                                             controller->GetControllerConstant(), true, heap);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->transformCount, 0u);
    EXPECT_TRUE(generic->constantsSkipped);
    EXPECT_EQ(generic->output.values->m_PositionCount, 1u);
    // The kept position of "A" maps to node 1 and takes its pose as the default.
    EXPECT_EQ(generic->output.nodeMap[1].m_TIndex, 0);
    EXPECT_EQ(generic->output.values->m_PositionValues[0].x, 1.0f);
}

TEST_F(AnimatorBindingsTest, ADestroyedTargetUnbindsEveryValueAimedAtIt)
{
    const ControllerBindingSet& set =
        MakeSet({TransformCurve("C", 1), TransformCurve("C", 2), TransformCurve("A", 1),
                 PropertyCurve("C", Dial::kClassID, "speed")},
                11, {});
    AnimatorGenericBindings& bindings = Bind(set);
    Transform* transformC = c.GetTransform();
    DestroyObjectChecked(&c);
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
        EXPECT_NE(bindings.transformBindings[i].targetObject, transformC);
    EXPECT_EQ(bindings.floatBindings[0].targetObject, nullptr);
    EXPECT_EQ(bindings.floatBindings[0].targetType, kBoundValueUnbound);

    // The survivors still read their own indices, and nothing reaches the destroyed ones.
    for (uint32_t i = 0, position = 0; i < set.transformCount; ++i)
        if (set.transformBindings[i].kind == 1)
        {
            bindings.output.values->m_PositionValues[position] = {float(i) + 1.0f, 0.0f, 0.0f, 0.0f};
            ++position;
        }
    ApplyBoundTransformTRS(bindings, *bindings.output.values, nullptr);
    ApplyBoundFloatValues(bindings, *bindings.output.values);
    for (uint32_t i = 0; i < bindings.transformCount; ++i)
    {
        if (set.transformBindings[i].pathHash == Hash("A"))
        {
            EXPECT_EQ(a.GetTransform()->GetLocalPosition().x, float(i) + 1.0f);
        }
    }

    // Freed bindings leave no callback behind on the objects that outlive them.
    DestroyGenericBindings(generic, heap);
    generic = nullptr;
    DestroyObjectChecked(&a);
}

TEST_F(AnimatorBindingsTest, FloatValuesWriteTheirKindAndPostLoadEachRunOfOneTarget)
{
    const ControllerBindingSet& set = MakeSet(
        {PropertyCurve("A", Dial::kClassID, "speed"), PropertyCurve("A", Dial::kClassID, "angle"),
         PropertyCurve("C", Dial::kClassID, "speed"), PropertyCurve("C", ClassID::GameObject, "m_IsActive")},
        4, {});
    AnimatorGenericBindings& bindings = Bind(set);
    ASSERT_EQ(bindings.floatCount, 4u);
    ValueArray& values = *bindings.output.values;
    // Captured: the fields' values and the active flag.
    dialA.speed = 0.0f;
    for (uint32_t i = 0; i < 4; ++i)
    {
        const BoundValue& bound = bindings.floatBindings[i];
        if (bound.targetType == kBoundValueGameObjectActive)
        {
            EXPECT_EQ(values.m_FloatValues[i], 1.0f);
            values.m_FloatValues[i] = 0.0005f;
        }
        else
            values.m_FloatValues[i] = 2.0f + float(i);
    }
    dialA.postLoads.clear();
    dialC.postLoads.clear();
    ApplyBoundFloatValues(bindings, values);
    EXPECT_FALSE(c.IsSelfActive());
    EXPECT_NE(dialA.speed, 0.0f);
    EXPECT_NE(dialC.speed, 0.0f);
    EXPECT_EQ(dialA.postLoads, (std::vector<int32_t>{kPostLoadAnimatedFields}));
    EXPECT_EQ(dialC.postLoads, (std::vector<int32_t>{kPostLoadAnimatedFields}));
}

TEST_F(AnimatorBindingsTest, AParameterDrivenByAFloatBindingStartsAtTheControllersDefault)
{
    const ControllerBindingSet& set = MakeSet(
        {PropertyCurve("", ClassID::Animator, "speed"), PropertyCurve("", ClassID::Animator, "count")}, 2, {},
        true);
    AnimatorGenericBindings& bindings = Bind(set);
    ASSERT_EQ(bindings.output.values->m_FloatCount, 2u);
    std::vector<float> captured(bindings.output.values->m_FloatValues.Get(),
                                bindings.output.values->m_FloatValues.Get() + 2);
    const int32_t speed = set.floatBindings[0].attribute == Hash("speed") ? 0 : 1;
    EXPECT_EQ(captured[speed], 0.25f);
    // The int parameter's type differs from its float binding's: left as captured.
    EXPECT_EQ(captured[1 - speed], 0.0f);
}

TEST_F(AnimatorBindingsTest, ExposedTransformsFollowTheirMeshRootBoneAndNeedANode)
{
    // Name IDs: the root, "A" and the node "A/B" that C's mesh is rooted at; "C" has no node.
    const AvatarConstant& avatar = MakeAvatar({"", "A", "A/B"}, {-1, 0, 1});
    static uint32_t s_RootBone;
    s_RootBone = Hash("A/B");
    ScopedHookOverride<AnimationRendererHooks> hooks(
        AnimationRendererHooks{.getSkinnedMeshRootBoneNameHash = [](GameObject& gameObject)
                               { return std::strcmp(gameObject.GetName(), "A") == 0 ? s_RootBone : 0u; }});
    avatarBindings = CreateExposedTransformBindings(*root.GetTransform(), &avatar, heap);
    ASSERT_NE(avatarBindings, nullptr);
    ASSERT_EQ(avatarBindings->exposedCount, 1u);
    EXPECT_EQ(avatarBindings->exposedTransforms[0].transform, a.GetTransform());
    EXPECT_EQ(avatarBindings->exposedTransforms[0].skeletonIndex, 1);
    EXPECT_EQ(avatarBindings->exposedTransforms[0].updateIndex, 2);

    const SkeletonPose& pose = *avatar.m_AvatarSkeletonPose.Get();
    ApplyExposedTransforms(*avatarBindings, pose);
    EXPECT_EQ(a.GetTransform()->GetPosition(), Vector3f(2.0f, 0.0f, 0.0f));
    DestroyObjectChecked(&a);
    EXPECT_EQ(avatarBindings->exposedTransforms[0].transform, nullptr);
    ApplyExposedTransforms(*avatarBindings, pose);
}

TEST_F(AnimatorBindingsTest, AHumanAvatarBindsItsBonesAndTheirAncestors)
{
    // Human nodes map to "A/B"; its ancestors "A" and the root are bound too, "C" is not.
    AvatarConstant& avatar = MakeAvatar({"", "A", "A/B", "C"}, {-1, 0, 1, 0});
    TreeBuilder make(avatarAllocator);
    make.Array(avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray, 1)[0] = 2;
    avatarBindings = CreateAvatarBindings(*root.GetTransform(), &avatar, heap);
    ASSERT_NE(avatarBindings, nullptr);
    ASSERT_EQ(avatarBindings->nodeCount, 4u);
    EXPECT_EQ(avatarBindings->nodeTransforms[0], root.GetTransform());
    EXPECT_EQ(avatarBindings->nodeTransforms[1], a.GetTransform());
    EXPECT_EQ(avatarBindings->nodeTransforms[2], b.GetTransform());
    EXPECT_EQ(avatarBindings->nodeTransforms[3], nullptr);
    EXPECT_EQ(avatarBindings->changeMask, uint32_t(kPositionAndRotationChanged));

    // The root node is never written; the others take the pose's position and rotation.
    ApplySkeletonPoseToTransforms(*avatarBindings, *avatar.m_AvatarSkeletonPose.Get());
    EXPECT_EQ(root.GetTransform()->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.GetTransform()->GetLocalPosition(), Vector3f(2.0f, 0.0f, 0.0f));
    DestroyObjectChecked(&b);
    EXPECT_EQ(avatarBindings->nodeTransforms[2], nullptr);
}
} // namespace
