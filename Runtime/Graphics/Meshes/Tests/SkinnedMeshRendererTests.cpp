/*
 * Builds small skinned or blend-shape meshes, attaches them to SkinnedMeshRenderers and checks
 * what skinning makes of them. A renderer joins the skin list when it becomes visible, and
 * UpdateAllSkinnedMeshes then prepares and skins one group of that list, either the cloth
 * renderers or the player loop ones; a renderer that is not on the list skins itself inside
 * Render. Other tests call the single stages directly: UpdateTransformInfo, PrepareSkin,
 * BindToAnimator and BakeMesh. Graphics device, animation module and cloth are replaced by small
 * fakes, the first two installed through global setters for as long as a guard object lives.
 * Expected positions are easy to follow because bind poses are identity and bones only translate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"

namespace
{
// Guard for the global device pointer. It is set after the member device has been constructed and
// cleared before it is destroyed, so the global does not dangle. A copy would clear the pointer
// early.
struct InstalledDevice
{
    InstalledDevice() { SetGfxDevice(&device); }
    ~InstalledDevice() { SetGfxDevice(nullptr); }
    NullGfxDevice device;
};

// What the cloth was handed.
struct RecordingCloth : SkinnedCloth
{
    // Keeps the raw pointers without copying the data, so a test must read through them before the
    // renderer's output changes or goes away.
    void SetSkinnedVertices(const void* v, const void* n, const void* t, int32_t s) override
    {
        vertices = v;
        normals = n;
        tangents = t;
        stride = s;
        ++calls;
    }
    const void* vertices = nullptr;
    const void* normals = nullptr;
    const void* tangents = nullptr;
    int32_t stride = 0;
    int calls = 0;
};

// The defaults describe the plainest skinned mesh: four vertices bound to bone 0, one bind pose
// and no blend shapes. Tests name only the fields that differ.
struct MeshSpec
{
    // Influences on this bone (all weight 1); -2 for no skin.
    int32_t bone = 0;
    int32_t bindPoses = 1;
    // Channels are named shape0, shape1 and so on.
    int32_t channels = 0;
};

class SkinnedMeshRendererTest : public testing::Test
{
protected:
    // Creates the global scene only when there is none, and notes that so the destructor leaves a
    // scene made elsewhere alone.
    SkinnedMeshRendererTest()
    {
        if (GetRendererScene() == nullptr)
        {
            CreateRendererScene();
            m_OwnsScene = true;
        }
    }
    ~SkinnedMeshRendererTest() override
    {
        if (m_OwnsScene)
            DestroyRendererScene();
    }

    // Four vertices at x = 0..3 with normals, one triangle list.
    Mesh& MakeMesh(const MeshSpec& spec)
    {
        // Adopt hands the mesh to builder, so tests hold it by reference and do not delete it.
        Mesh* mesh = NewMesh();
        builder.Adopt(*mesh);
        const uint32_t count = 4;
        std::vector<Vector3f> positions, normals(count, Vector3f(0, 0, 1));
        for (uint32_t v = 0; v < count; ++v)
            positions.emplace_back(float(v), 0.0f, 0.0f);
        mesh->SetVertices(positions.data(), count);
        mesh->SetNormals(normals.data(), count);
        mesh->SetSubMeshCount(1);
        const uint32_t indices[] = {0, 1, 2, 1, 2, 3};
        EXPECT_TRUE(mesh->SetSubMeshIndices(0, indices, 6, kPrimitiveTriangles, 0));
        for (int32_t c = 0; c < spec.channels; ++c)
        {
            // The channels have a name and no shape data: enough for counting, lookup and weights,
            // while no vertex is moved by them.
            MeshBlendShapeChannel channel;
            channel.name.AssignCString(("shape" + std::to_string(c)).c_str(), kMemDefault);
            mesh->GetBlendShapeData().channels.push_back(channel);
        }
        // Only -2 means no skin. A value of -1 still writes influences, deliberately invalid ones
        // for the refusal test.
        if (spec.bone != -2)
        {
            std::vector<BoneInfluence> skin(count, BoneInfluence{{1, 0, 0, 0}, {spec.bone, 0, 0, 0}});
            EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), count));
        }
        // Identity bind poses let a bone's own matrix show up unchanged in the skinned positions.
        // A count of 0 gives an empty list.
        std::vector<Matrix4x4f> poses(size_t(spec.bindPoses), Matrix4x4f::identity);
        mesh->SetBindposes(poses.data(), uint32_t(spec.bindPoses));
        // Comes last, after the vertex data and the skin have been set.
        mesh->RefreshVertexLayout();
        return *mesh;
    }

    // Returns a renderer with its mesh set and loaded, but without bones; skinned tests call
    // GiveBones afterwards. outObject receives the owning GameObject when a test needs its
    // transform.
    SkinnedMeshRenderer& MakeRenderer(Mesh& mesh, GameObject** outObject = nullptr)
    {
        GameObject& object = builder.CreateGameObject("skinned");
        auto& renderer =
            static_cast<SkinnedMeshRenderer&>(builder.AddComponent(object, ClassID::SkinnedMeshRenderer));
        renderer.SetMesh(mesh.GetInstanceID());
        renderer.PostLoad(0);
        if (outObject != nullptr)
            *outObject = &object;
        return renderer;
    }

    // A bone per bind pose under the scene root.
    void GiveBones(SkinnedMeshRenderer& renderer, int32_t count, const Vector3f& offset)
    {
        // All bones get the same offset and no rotation, so with identity bind poses the skinned
        // mesh is simply moved by that offset. A count of 0 sets an empty list.
        dynamic_array<PPtr<Transform>> bones(kMemDefault);
        for (int32_t b = 0; b < count; ++b)
        {
            GameObject& bone = builder.CreateGameObject("bone");
            bone.GetTransform()->SetLocalPosition(offset);
            bones.push_back(PPtr<Transform>(bone.GetTransform()->GetInstanceID()));
        }
        renderer.SetBones(bones);
    }

    // Declared before builder, so it is constructed first and destroyed after it: objects that
    // builder tears down still find a device.
    InstalledDevice installed;
    SceneBuilder builder;

private:
    bool m_OwnsScene = false;
};

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsFollowTheChannelsAndRefuseIndicesBeyondThem)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({.bone = -2, .bindPoses = 0, .channels = 3}));
    EXPECT_EQ(renderer.GetBlendShapeWeightCount(), 3);
    LogCapture log;
    renderer.SetBlendShapeWeight(5, 50.0f);
    // The refused write must log exactly this one message and must not enlarge the list.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Array index (5) is out of bounds (size=3)"});
    // Weights above 100 are stored as given, without clamping.
    renderer.SetBlendShapeWeight(1, 150.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 150.0f);
    // Index 3 is the first one past the end. Reads outside the range give 0, and index 5 shows
    // that the refused write left nothing behind.
    EXPECT_EQ(renderer.GetBlendShapeWeight(3), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(5), 0.0f);
    EXPECT_EQ(renderer.GetBlendShapeWeight(-1), 0.0f);
}

TEST_F(SkinnedMeshRendererTest, CurveHooksFindAndWriteBlendShapeChannelsByName)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({.bone = -2, .bindPoses = 0, .channels = 2}));
    // The animation code reaches the renderer through this table of function pointers, so the test
    // goes through the slot as well.
    const CurveBindingRendererHooks& hooks = HookSlot<CurveBindingRendererHooks>::Get();
    ASSERT_NE(hooks.blendShapeIndex, nullptr);
    EXPECT_EQ(hooks.blendShapeIndex(renderer, "shape1"), 1);
    EXPECT_EQ(hooks.blendShapeIndex(renderer, "Smile"), -1);
    EXPECT_TRUE(hooks.setBlendShapeWeight(renderer, 1, 42.0f));
    EXPECT_EQ(renderer.GetBlendShapeWeight(1), 42.0f);
    // With two channels the valid indices are 0 and 1; index 2 is reported as failure through the
    // return value.
    EXPECT_FALSE(hooks.setBlendShapeWeight(renderer, 2, 1.0f));
    // The hook also accepts objects that are not skinned renderers. A mesh that does own a channel
    // of that name still gives -1.
    EXPECT_EQ(hooks.blendShapeIndex(*renderer.GetCachedMesh(), "shape1"), -1);
}

TEST_F(SkinnedMeshRendererTest, AnimationHooksGiveTheRootBoneOfTheRenderersMesh)
{
    Mesh& mesh = MakeMesh({.bone = -2, .bindPoses = 0, .channels = 0});
    mesh.m_RootBoneNameHash = 0x1234u;
    GameObject* skinned = nullptr;
    MakeRenderer(mesh, &skinned);
    const auto rootBone = HookSlot<AnimationRendererHooks>::Get().getSkinnedMeshRootBoneNameHash;
    ASSERT_NE(rootBone, nullptr);
    EXPECT_EQ(rootBone(*skinned), 0x1234u);
    // An object without a skinned renderer gives 0, the value for no root bone.
    EXPECT_EQ(rootBone(builder.CreateGameObject("Plain")), 0u);
}

TEST_F(SkinnedMeshRendererTest, QualityGivesBonesPerVertexAndTheRenormaliseBit)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({}));
    struct Case
    {
        int32_t quality;
        int32_t bones;
        bool renormalise;
    };
    // Values outside 1, 2 and 4 fall to the routine below them.
    for (const Case c : {Case{1, 1, false}, Case{2, 2, true}, Case{4, 4, true}, Case{-3, 1, false},
                         Case{3, 2, true}, Case{9, 4, true}})
    {
        renderer.SetQuality(c.quality);
        // Both values read below are derived here, so the call has to follow each change of
        // quality.
        renderer.UpdateTransformInfo();
        EXPECT_EQ(renderer.GetBonesPerVertex(), c.bones) << c.quality;
        EXPECT_EQ((renderer.GetTransformInfo().transformType & 2) != 0, c.renormalise) << c.quality;
    }
}

TEST_F(SkinnedMeshRendererTest, ScaleGoesIntoTheMatrixOnlyForBlendShapeOnlyMeshes)
{
    for (const bool skinned : {false, true})
    {
        GameObject* object = nullptr;
        SkinnedMeshRenderer& renderer = MakeRenderer(
            MakeMesh({.bone = skinned ? 0 : -2, .bindPoses = skinned ? 1 : 0, .channels = 1}), &object);
        // One bone per vertex keeps the renormalise bit clear, so transformType can be compared as
        // a whole.
        renderer.SetQuality(1);
        object->GetTransform()->SetLocalScale(Vector3f(1, 2, 1));
        renderer.UpdateTransformInfo();
        const TransformInfo& info = renderer.GetTransformInfo();
        // A scale of 2 on y appears in the matrix of the mesh without skin, which is then flagged
        // as non-uniform. For the skinned mesh the entry stays 1 and the type 0, because its scale
        // is left out of the matrix.
        EXPECT_FLOAT_EQ(info.worldMatrix.Get(1, 1), skinned ? 1.0f : 2.0f) << skinned;
        EXPECT_EQ(info.transformType, skinned ? 0 : int32_t(kNonUniformScaleTransform)) << skinned;
    }
}

TEST_F(SkinnedMeshRendererTest, StoredBoundsStayUntilMarkedDirty)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({.bone = -2, .bindPoses = 0, .channels = 1}));
    // The first update computes the bounds from the mesh and clears the dirty state, so the box
    // set next is not overwritten.
    renderer.UpdateTransformInfo();
    EXPECT_FALSE(renderer.IsAABBDirty());
    const AABB chosen(Vector3f(5, 5, 5), Vector3f(1, 1, 1));
    renderer.SetLocalBounds(chosen);
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetStoredAABB().m_Center, chosen.m_Center);
    // Only this mark makes the following update replace the chosen box by the mesh's own.
    renderer.MarkAABBDirty();
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetStoredAABB().m_Center, renderer.GetCachedMesh()->GetLocalAABB().m_Center);
}

TEST_F(SkinnedMeshRendererTest, PreparationChoosesBonesAndBlendShapes)
{
    struct Case
    {
        MeshSpec mesh;
        float weight;
        int32_t bones;
        int32_t shapes;
    };
    // Blend shapes are taken all or none. A skinned mesh needs a weight above 0.0001 to include
    // them, while a mesh without skin takes them even at weight 0. The bone count equals the
    // number of bind poses.
    const Case cases[] = {
        {{.bone = 0, .bindPoses = 2, .channels = 2}, 0.0f, 2, 0},     // all weights 0: skinned only
        {{.bone = -2, .bindPoses = 0, .channels = 2}, 0.0f, 0, 2},    // no skin: the blend-shape copy
        {{.bone = 0, .bindPoses = 1, .channels = 1}, 0.0001f, 1, 0},  // at the threshold: inactive
        {{.bone = 0, .bindPoses = 1, .channels = 1}, 0.00011f, 1, 1}, // above it: active
    };
    for (const Case& c : cases)
    {
        SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh(c.mesh));
        GiveBones(renderer, c.mesh.bindPoses, Vector3f::zero);
        renderer.SetBlendShapeWeight(0, c.weight);
        SkinnedMeshRenderer::Prepared prepared;
        // Asking for a CPU buffer also settles the route, so the record must not be marked for the
        // GPU.
        ASSERT_TRUE(renderer.PrepareSkin(0, kSkinToCpuBuffer, prepared, nullptr));
        EXPECT_EQ(prepared.record.boneCount, c.bones);
        EXPECT_EQ(prepared.record.blendShapeCount, c.shapes);
        EXPECT_FALSE(prepared.gpu);
        // The record is not passed on to be skinned here, so the test has to release its scratch
        // memory itself.
        prepared.record.FreeScratch();
    }
}

TEST_F(SkinnedMeshRendererTest, InfluencesOutsideTheBonesAreRefusedAndKeepThePreviousOutput)
{
    // Bones 0 to 2 exist: 3 is the first index past them and -1 lies below them, so both ends of
    // the check are covered.
    for (const int32_t bone : {3, -1})
    {
        SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({.bone = bone, .bindPoses = 3}));
        GiveBones(renderer, 3, Vector3f::zero);
        LogCapture log;
        SkinnedMeshRenderer::Prepared prepared;
        EXPECT_FALSE(renderer.PrepareSkin(0, 0, prepared, nullptr)) << bone;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Bone influences do not match bones."}) << bone;
        // Nothing was skinned earlier, so the previous output is none.
        EXPECT_EQ(renderer.GetOutputBuffer(), nullptr);
    }
}

TEST_F(SkinnedMeshRendererTest, ClothGroupSkinsIntoMemoryAndHandsTheClothItsVertices)
{
    SkinnedMeshRenderer& plain = MakeRenderer(MakeMesh({}));
    SkinnedMeshRenderer& clothed = MakeRenderer(MakeMesh({}));
    GiveBones(plain, 1, Vector3f(0, 1, 0));
    GiveBones(clothed, 1, Vector3f(0, 1, 0));
    RecordingCloth cloth;
    // The cloth pointer alone decides the group: the two renderers are otherwise built alike.
    clothed.SetCloth(&cloth);
    plain.OnBecameVisible();
    clothed.OnBecameVisible();
    ASSERT_TRUE(plain.IsOnSkinList() && clothed.IsOnSkinList());

    dynamic_array<SkinnedMeshRenderer*> kept(kMemDefault);
    UpdateAllSkinnedMeshes(kSkinnedMeshCloth, &kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], &clothed);
    EXPECT_EQ(cloth.calls, 1);
    // The cloth gets pointers into the renderer's own CPU output, not a copy.
    EXPECT_EQ(cloth.vertices, clothed.GetCpuOutput().data());
    EXPECT_NE(cloth.normals, nullptr);
    // MakeMesh sets normals but no tangents, and a missing channel is passed as null.
    EXPECT_EQ(cloth.tangents, nullptr);
    ASSERT_GT(cloth.stride, 0);
    // The bone lifted every vertex by 1.
    const auto* vertex =
        reinterpret_cast<const Vector3f*>(static_cast<const uint8_t*>(cloth.vertices) + 2 * cloth.stride);
    // Vertex 2 starts at (2, 0, 0) and the bone adds (0, 1, 0). The position is read from the
    // start of the vertex, two strides into the buffer.
    EXPECT_FLOAT_EQ(vertex->x, 2.0f);
    EXPECT_FLOAT_EQ(vertex->y, 1.0f);

    UpdateAllSkinnedMeshes(kSkinnedMeshPlayerLoop, &kept);
    // The size is 1 again, so the second call replaced the list instead of adding to it.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], &plain);
    // The player loop group leaves the clothed renderer out, so the cloth is not called a second
    // time.
    EXPECT_EQ(cloth.calls, 1);
    EXPECT_NE(plain.GetOutputBuffer(), nullptr);
}

TEST_F(SkinnedMeshRendererTest, ARendererNoCameraSawSkinsItselfWhenDrawn)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({}));
    GiveBones(renderer, 1, Vector3f::zero);
    EXPECT_FALSE(renderer.IsOnSkinList());
    VertexChannelMap channels;
    channels.channelMask = 1;
    // Rendering without a prior update has to skin on the spot, and the output buffer shows that
    // it did.
    renderer.Render(0, channels);
    EXPECT_NE(renderer.GetOutputBuffer(), nullptr);
    renderer.OnBecameVisible();
    EXPECT_TRUE(renderer.IsOnSkinList());
    renderer.OnBecameInvisible();
    EXPECT_FALSE(renderer.IsOnSkinList());
}

TEST_F(SkinnedMeshRendererTest, MeshWithoutSkinOrChannelsDrawsNothing)
{
    SkinnedMeshRenderer& renderer = MakeRenderer(MakeMesh({.bone = -2, .bindPoses = 0}));
    LogCapture log;
    renderer.Render(0, VertexChannelMap());
    // With neither bones nor channels there is nothing to compute, so Render logs and returns
    // without creating a buffer.
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{
                  "SkinnedMeshRenderer requires a mesh with skinning or blendshape information."});
    EXPECT_EQ(renderer.GetOutputBuffer(), nullptr);
}

TEST_F(SkinnedMeshRendererTest, AnimatorBindingNeedsOneNameHashPerBindPose)
{
    Mesh& mesh = MakeMesh({.bone = 0, .bindPoses = 3});
    // Two hashes against three bind poses: the counts must agree before names can be turned into
    // skeleton indices, so binding stops and the list stays empty.
    mesh.m_BoneNameHashes.push_back(1);
    mesh.m_BoneNameHashes.push_back(2);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    LogCapture log;
    renderer.BindToAnimator();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Bones do not match bindpose."});
    EXPECT_TRUE(renderer.GetSkeletonIndices().empty());
}

TEST_F(SkinnedMeshRendererTest, BakeMeshIntoItsOwnMeshKeepsTheRootBoneAndSkinsThePositions)
{
    Mesh& mesh = MakeMesh({});
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    GiveBones(renderer, 1, Vector3f(0, 0, 3));
    GameObject& root = builder.CreateGameObject("root");
    // The root bone is placed far away on z. A baked z of 3 rather than a value near 100 shows
    // that it does not shift the result.
    root.GetTransform()->SetLocalPosition(Vector3f(0, 0, 100));
    renderer.SetRootBone(root.GetTransform()->GetInstanceID());
    Mesh* other = NewMesh();
    builder.Adopt(*other);
    // The renderer's own mesh has to come last: baking into it replaces its vertices and drops the
    // skin that the bake reads.
    for (Mesh* destination : {other, &mesh})
    {
        ASSERT_TRUE(renderer.BakeMesh(*destination));
        EXPECT_EQ(renderer.GetRootBone(), root.GetTransform()->GetInstanceID());
        std::vector<Vector3f> positions(destination->GetVertexCount());
        ASSERT_EQ(positions.size(), 4u);
        destination->GetVertices(positions.data());
        EXPECT_FLOAT_EQ(positions[1].x, 1.0f);
        EXPECT_FLOAT_EQ(positions[1].z, 3.0f);
        EXPECT_TRUE(destination->GetSkin().empty());
    }
}
// The animation module's stand-in: skeleton index i for bone i, a pose that lifts every bone
// by `lift`, and the job function when it has one.
struct FakeAnimation : IAnimation
{
    // Hands out the address of lift, which RunJob reads back through job.poseData; the object must
    // outlive the jobs.
    const void* GetAnimatorPoseData(Object&) override { return &lift; }
    bool GetBoneMatrices(Object&, const uint16_t*, int32_t count, Matrix4x4f* out) override
    {
        for (int32_t i = 0; i < count; ++i)
            out[i].SetTranslate(Vector3f(0, lift, 0));
        return true;
    }
    // Null tells the renderer that the module offers no bone jobs.
    BoneJobFunction GetAnimatorJobFunction() override { return withJob ? &RunJob : nullptr; }
    bool GetSkeletonIndices(Object&, const uint32_t*, int32_t count, uint16_t* out) override
    {
        for (int32_t i = 0; i < count; ++i)
            out[i] = uint16_t(i);
        return true;
    }
    // Static because it is passed as a plain function pointer. Everything it needs arrives through
    // userData, which must be a SkinBoneJob with room for boneCount matrices.
    static int32_t RunJob(void* userData)
    {
        SkinBoneJob& job = *static_cast<SkinBoneJob*>(userData);
        const float lift = *static_cast<const float*>(job.poseData);
        for (int32_t i = 0; i < job.boneCount; ++i)
        {
            Matrix4x4f pose;
            pose.SetTranslate(Vector3f(0, lift, 0));
            // Read from the right: the bind pose takes a vertex into bone space, the pose moves
            // it, and the root matrix is applied last.
            job.boneMatrices[i] = *job.rootMatrix * pose * job.bindPoses[i];
        }
        ++jobsRun;
        return 0;
    }
    float lift = 5.0f;
    bool withJob = true;
    static inline int jobsRun = 0;
};

// Guard like InstalledDevice: the module is registered after animation exists and withdrawn before
// it is destroyed.
struct InstalledAnimation
{
    InstalledAnimation() { SetIAnimation(&animation); }
    ~InstalledAnimation() { SetIAnimation(nullptr); }
    FakeAnimation animation;
};

TEST_F(SkinnedMeshRendererTest, AnimatorDrivenRenderersSkinThroughBoneJobsOrSitTheFrameOut)
{
    InstalledAnimation installedAnimation;
    for (const bool withJob : {true, false})
    {
        installedAnimation.animation.withJob = withJob;
        // The counter is shared by all instances, so it has to be reset for each pass.
        FakeAnimation::jobsRun = 0;
        // Two bind poses and two name hashes agree, so binding to the Animator goes through.
        Mesh& mesh = MakeMesh({.bone = 0, .bindPoses = 2});
        mesh.m_BoneNameHashes.push_back(11);
        mesh.m_BoneNameHashes.push_back(12);
        GameObject& animated = builder.CreateGameObject("animated");
        builder.AddComponent(animated, ClassID::Animator);
        // The Animator sits on the parent and the renderer on the child. No bones are assigned,
        // since the poses come from the animation module.
        GameObject& child = builder.CreateGameObject("child", animated);
        auto& renderer =
            static_cast<SkinnedMeshRenderer&>(builder.AddComponent(child, ClassID::SkinnedMeshRenderer));
        renderer.SetMesh(mesh.GetInstanceID());
        RecordingCloth cloth;
        renderer.SetCloth(&cloth);
        renderer.OnBecameVisible();

        dynamic_array<SkinnedMeshRenderer*> kept(kMemDefault);
        UpdateAllSkinnedMeshes(kSkinnedMeshCloth, &kept);
        // Binding happens inside the update and succeeds in both passes. Only the pass with a job
        // function goes on to skin; the other renderer is left out of kept and its cloth is not
        // called.
        EXPECT_EQ(renderer.GetSkeletonIndices().size(), 2u) << withJob;
        EXPECT_EQ(FakeAnimation::jobsRun, withJob ? 1 : 0);
        EXPECT_EQ(kept.size(), withJob ? 1u : 0u);
        EXPECT_EQ(cloth.calls, withJob ? 1 : 0);
        if (withJob)
        {
            const auto* vertex = static_cast<const Vector3f*>(cloth.vertices);
            // Vertex 0 starts at y = 0 and the pose lifts it by 5.
            EXPECT_FLOAT_EQ(vertex->y, 5.0f);
        }
        // The Animator asks its users to bind again.
        animated.QueryComponentExactClassID(ClassID::Animator)->InvokeEventCallbacks(3);
        // The event empties the indices, so they have to be looked up again before the next
        // animated update.
        EXPECT_TRUE(renderer.GetSkeletonIndices().empty());
        // Takes the renderer off the skin list. It outlives this pass while cloth does not, and
        // the next update would otherwise skin it again and count it in kept.
        renderer.OnBecameInvisible();
    }
}
} // namespace
