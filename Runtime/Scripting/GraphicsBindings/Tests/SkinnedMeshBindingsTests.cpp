// The skinned mesh renderer's script bindings called from scripts: its mesh, bones and root
// bone, quality, off-screen flag, bounds, blend-shape weights and baking. Each test starts the
// object model with the mesh classes and the managed runtime in a process of its own, on a
// null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Drives the skinned mesh renderer's bindings from the SkinnedMeshes script fixture and compares
// the text it returns with the renderer's native state. The set-up brings up the null device, the
// object model, the built-in resources, both sets of bindings and then the runtime, in that order.
// Small builders make a mesh, a renderer and bones, and tests pass their wrappers to the scripts.
// References are stored as instance IDs, so several tests look at what remains of them once an
// object has been destroyed.
constexpr const EngineSubsystem* kSkinnedBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,
    &kShaderAssetsSubsystem,   &kMeshesSubsystem,        &kScriptingRuntimeSubsystem};

class SkinnedMeshBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kSkinnedBindingRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        AddCoreScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // The result is taken to be a string, so the script fixture turns exceptions into text as
    // well. The lookup is repeated on each call, and nothing is cached between tests.
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "SkinnedMeshes");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "SkinnedMeshes", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    // Four vertices at x = 0..3, all on bone 0 (one identity bind pose), with `channels`
    // blend-shape channels.
    Mesh& MakeMesh(const char* name, int32_t channels)
    {
        Mesh& mesh = *CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        mesh.SetName(name);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
        mesh.SetVertices(positions, 4);
        const uint32_t indices[] = {0, 1, 2, 1, 2, 3};
        EXPECT_TRUE(mesh.SetSubMeshIndices(0, indices, 6, kPrimitiveTriangles, 0));
        for (int32_t c = 0; c < channels; ++c)
        {
            // A channel gets a name and nothing else: it adds a weight that can be set and read,
            // but no shape that would move a vertex.
            MeshBlendShapeChannel channel;
            channel.name.AssignCString(("shape" + std::to_string(c)).c_str(), kMemDefault);
            mesh.GetBlendShapeData().channels.push_back(channel);
        }
        // Each vertex has its full weight of 1 in the first slot and bone index 0, so a skinned
        // vertex follows that one bone exactly.
        const BoneInfluence skin[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                       {{1, 0, 0, 0}, {0, 0, 0, 0}}};
        EXPECT_TRUE(mesh.SetBoneWeights(skin, 4));
        mesh.SetBindposes(&Matrix4x4f::identity, 1);
        // Comes last, once positions, weights and bind poses are all in place.
        mesh.RefreshVertexLayout();
        return mesh;
    }
    SkinnedMeshRenderer& MakeRenderer(const char* name)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        return m_Scene.AddComponent<SkinnedMeshRenderer>(gameObject, ClassID::SkinnedMeshRenderer);
    }
    // A bone is simply the transform of a new game object, placed by its local position.
    Transform& MakeBone(const char* name, const Vector3f& position = Vector3f::zero)
    {
        Transform& bone = *m_Scene.CreateGameObject(name).GetTransform();
        bone.SetLocalPosition(position);
        return bone;
    }

    NullGfxDevice m_Device;
    // Built together with the fixture, before SetUp has started the object model, so objects may
    // only be added to it from a test's body or later in SetUp. Declared after the device, it is
    // also destroyed before it.
    SceneBuilder m_Scene;
};

TEST_F(SkinnedMeshBindingTest, EveryInternalCallIsRegistered)
{
    MonoClass* klass = GetMonoManager().FindClass("VexelEngine", "SkinnedMeshRenderer");
    ASSERT_NE(klass, nullptr);
    // An exact count: it changes with each internal call added to or removed from the class.
    EXPECT_EQ(CountRegisteredInternalCalls(klass), 15);
}

// `this` that names no live skinned renderer: a null reference, a wrapper never bound, a
// destroyed renderer, a renderer of another class. The bones setter raises before it builds
// its list.
TEST_F(SkinnedMeshBindingTest, ADeadOrForeignThisRaisesAnEmptyNullReferenceAndChangesNothing)
{
    SkinnedMeshRenderer& destroyed = MakeRenderer("gone");
    ScriptingObjectPtr deadRenderer = WrapperOf(&destroyed);
    DestroyObjectChecked(&destroyed.GetGameObject());
    GameObject& other = m_Scene.CreateGameObject("other");
    MeshRenderer& meshRenderer = m_Scene.AddComponent<MeshRenderer>(other, ClassID::MeshRenderer);
    Transform& bone = MakeBone("bone");
    // Created from the managed class alone, so it is a wrapper that never had a native renderer.
    ScriptingObjectPtr unbound =
        NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "SkinnedMeshRenderer"));

    const std::string raised = "NullReferenceException ''";
    const std::string runtimeRaised =
        "NullReferenceException 'Object reference not set to an instance of an object'";
    const struct
    {
        const char* what;
        ScriptingObjectPtr renderer;
        // A reference to one of the two strings above, which must therefore outlive the table.
        const std::string& expected;
    } cases[] = {
        {"null", nullptr, runtimeRaised},
        {"unbound", unbound, raised},
        {"destroyed", deadRenderer, raised},
        {"other class", WrapperOf(&meshRenderer), raised},
    };
    // Capturing starts after the objects are made, so that only what the calls log is counted.
    LogCapture log;
    // Touch tries four members and joins their outcomes with "|", so each of them must raise. The
    // bone is alive in every row, which leaves `this` as the only possible cause.
    for (const auto& c : cases)
        EXPECT_EQ(Call("Touch", {c.renderer, WrapperOf(&bone)}),
                  c.expected + "|" + c.expected + "|" + c.expected + "|" + c.expected)
            << c.what;
    // The message is only evaluated when the check fails, that is when there is at least one text
    // for front() to return.
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}

TEST_F(SkinnedMeshBindingTest, MeshQualityFlagRootBoneAndBonesReadBackAsSetAndNullClearsThem)
{
    SkinnedMeshRenderer& renderer = MakeRenderer("R");
    Mesh& mesh = MakeMesh("Body", 0);
    Transform& a = MakeBone("A");
    Transform& b = MakeBone("B");
    // The first half is what was set, the rest what is left after clearing. A null among the bones
    // keeps its place: the list reads back as 3 entries, "B null A", rather than being closed up
    // to 2.
    EXPECT_EQ(Call("Accessors", {WrapperOf(&renderer), WrapperOf(&mesh), WrapperOf(&a), WrapperOf(&b)}),
              "Body 7 True A 3 B null A False null 0 null");
    // The quality is stored as the script gave it, with 7 neither refused nor limited.
    EXPECT_EQ(renderer.GetQuality(), 7);
    EXPECT_EQ(renderer.GetMesh(), 0);
    EXPECT_EQ(renderer.GetRootBone(), 0);
}

// A destroyed bone stores 0 as the root; a bone destroyed after it was listed reads null.
TEST_F(SkinnedMeshBindingTest, DestroyedBonesReadAsNull)
{
    SkinnedMeshRenderer& renderer = MakeRenderer("R");
    Transform& listed = MakeBone("Listed");
    dynamic_array<PPtr<Transform>> bones(kMemDefault);
    // Set natively by instance ID, so the renderer holds no pointer that could dangle when the
    // bone is destroyed.
    bones.push_back(PPtr<Transform>(listed.GetInstanceID()));
    renderer.SetBones(bones);
    Transform& gone = MakeBone("Gone");
    // Must be taken before the destruction on the next line, while there is still an object to
    // wrap.
    ScriptingObjectPtr goneWrapper = WrapperOf(&gone);
    DestroyObjectChecked(&gone.GetGameObject());
    Call("SetRootBone", {WrapperOf(&renderer), goneWrapper});
    EXPECT_EQ(renderer.GetRootBone(), 0);
    EXPECT_EQ(Call("RootBoneAndBones", {WrapperOf(&renderer)}), "null 1 Listed");
    DestroyObjectChecked(&listed.GetGameObject());
    // Destroying the bone empties its slot but doesn't shorten the list: the count stays 1 and the
    // entry reads null.
    EXPECT_EQ(Call("RootBoneAndBones", {WrapperOf(&renderer)}), "null 1 null");
}

TEST_F(SkinnedMeshBindingTest, WeightsBeyondTheMeshsChannelsAreRefusedAndReadZero)
{
    SkinnedMeshRenderer& renderer = MakeRenderer("R");
    // Three channels make 0, 1 and 2 the valid indices, so 5 and -1 miss the range on either side.
    renderer.SetMesh(MakeMesh("Face", 3).GetInstanceID());
    renderer.PostLoad(0);
    LogCapture log;
    EXPECT_EQ(Call("Weights", {WrapperOf(&renderer)}), "40.5 0 0 0");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Array index (5) is out of bounds (size=3)",
                                                     "Array index (-1) is out of bounds (size=3)"}));
    // The refused write at index 5 didn't grow the list of weights.
    EXPECT_EQ(renderer.GetBlendShapeWeightCount(), 3);
}

TEST_F(SkinnedMeshBindingTest, BoundsSetByHandAreStoredAndReadBack)
{
    SkinnedMeshRenderer& renderer = MakeRenderer("R");
    EXPECT_EQ(Call("LocalBounds", {WrapperOf(&renderer)}), "1 2 3 2 3 4");
    // A box set by hand counts as up to date, so it isn't left marked for a recalculation that
    // would replace it.
    EXPECT_FALSE(renderer.IsAABBDirty());
}

TEST_F(SkinnedMeshBindingTest, BakingWritesTheSkinnedShapeWithoutSkinAndANullMeshRaises)
{
    SkinnedMeshRenderer& renderer = MakeRenderer("R");
    renderer.SetMesh(MakeMesh("Arm", 0).GetInstanceID());
    renderer.PostLoad(0);
    dynamic_array<PPtr<Transform>> bones(kMemDefault);
    // The bone stands at z = 3 and the bind pose is the identity, so a vertex at (1, 0, 0) with
    // full weight on it is baked to (1, 0, 3). That is the "1 3" in the expected text, after the 4
    // vertices and before the 0 for the skin, which the baked mesh doesn't carry.
    bones.push_back(PPtr<Transform>(MakeBone("bone", Vector3f(0, 0, 3)).GetInstanceID()));
    renderer.SetBones(bones);
    EXPECT_EQ(Call("Bake", {WrapperOf(&renderer)}), "4 1 3 0 NullReferenceException ''");
}
} // namespace
