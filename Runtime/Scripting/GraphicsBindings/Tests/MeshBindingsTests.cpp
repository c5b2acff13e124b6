// The mesh's, the mesh filter's and the renderer's script bindings called from scripts. Each
// test starts the object model with the mesh and shader classes and the managed runtime in a
// process of its own, on a null device.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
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
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Covers the script side of meshes, mesh filters and renderers by calling static script methods
// and comparing their returned text with a fixed summary. Refusals are checked through a log
// capture around the call, and many tests then read the native object to confirm that what the
// script saw is what is stored. The fixture sets up the device, subsystems, built-in resources,
// bindings and script host in that order; its helpers make named meshes, materials, and game
// objects with a filter and a renderer. Objects pass to scripts as managed wrappers, which may
// outlive the native object, and several tests rely on that.
constexpr const EngineSubsystem* kMeshBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,
    &kShaderAssetsSubsystem,   &kMeshesSubsystem,        &kScriptingRuntimeSubsystem};

class MeshBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kMeshBindingRows);
        // Materials without a shader fall back to the built-in default.
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        // Object.name for the names the cases read.
        AddCoreScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Wrappers go in as they are; numbers and MonoBooleans go in by address, so the caller keeps
    // them in local variables for the length of the call. The array is a copy, so the caller's
    // list stays as it was.
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Meshes");
        EXPECT_NE(klass, nullptr);
        auto* text =
            reinterpret_cast<ScriptingStringPtr>(CallStaticMethod(klass, "Meshes", method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    // The name is what refusal messages quote, as in mesh 'M'. The mesh starts without vertices;
    // tests that need a filled but unreadable one set the vertices first and clear m_IsReadable
    // afterwards.
    Mesh& MakeMesh(const char* name)
    {
        Mesh& mesh = *CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        mesh.SetName(name);
        return mesh;
    }
    MeshRenderer& MakeRenderer(const char* name)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        m_Scene.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter);
        return m_Scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    }
    Material& MakeMaterial(const char* name)
    {
        Material& material = *Material::CreateMaterial(nullptr, 0);
        material.SetName(name);
        return material;
    }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

TEST_F(MeshBindingTest, EveryInternalCallOfTheMeshFilterAndRendererIsRegistered)
{
    // Exact counts, to be changed together with the bindings. The last row names Renderer, not
    // MeshRenderer, as the managed class that holds the calls.
    for (const auto& [className, count] : {std::pair{"Mesh", 45}, {"MeshFilter", 4}, {"Renderer", 40}})
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), count) << className;
    }
}

// `this` that names no live object of the class: a null reference, a wrapper never bound,
// a destroyed object, an object of another class.
TEST_F(MeshBindingTest, ADeadOrForeignThisRaisesAnEmptyNullReferenceAndChangesNothing)
{
    Mesh& destroyedMesh = MakeMesh("gone");
    ScriptingObjectPtr deadMesh = WrapperOf(&destroyedMesh);
    DestroyObjectChecked(&destroyedMesh);
    MeshRenderer& renderer = MakeRenderer("R");
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();
    MeshRenderer& destroyedRenderer = MakeRenderer("gone");
    ScriptingObjectPtr deadRenderer = WrapperOf(&destroyedRenderer);
    // Both wrappers are fetched before the game object goes, because its destruction takes the
    // filter and the renderer with it.
    ScriptingObjectPtr deadFilter = WrapperOf(destroyedRenderer.GetGameObject().QueryComponent<MeshFilter>());
    DestroyObjectChecked(&destroyedRenderer.GetGameObject());
    Mesh& live = MakeMesh("live");
    // Makes a managed object without a native one behind it, the state of a wrapper that was never
    // bound.
    auto unbound = [](const char* className)
    { return NewScriptingObject(GetMonoManager().FindClass("VexelEngine", className)); };

    const std::string raised = "NullReferenceException ''";
    const std::string runtimeRaised =
        "NullReferenceException 'Object reference not set to an instance of an object'";
    const struct
    {
        const char* what;
        // The last row shifts the columns by one: a filter goes in as the mesh, a renderer as the
        // filter and a mesh as the renderer.
        ScriptingObjectPtr mesh, filter, renderer;
        const std::string& expected;
    } cases[] = {
        {"null", nullptr, nullptr, nullptr, runtimeRaised},
        {"unbound", unbound("Mesh"), unbound("MeshFilter"), unbound("MeshRenderer"), raised},
        {"destroyed", deadMesh, deadFilter, deadRenderer, raised},
        {"other class", WrapperOf(&filter), WrapperOf(&renderer), WrapperOf(&live), raised},
    };
    LogCapture log;
    for (const auto& c : cases)
    {
        // The script makes four calls on a mesh and two on a filter or a renderer. Each must be
        // refused in the same way, and one refusal must not stop the next.
        EXPECT_EQ(Call("TouchMesh", {c.mesh}),
                  c.expected + "|" + c.expected + "|" + c.expected + "|" + c.expected)
            << c.what;
        EXPECT_EQ(Call("TouchFilter", {c.filter}), c.expected + "|" + c.expected) << c.what;
        EXPECT_EQ(Call("TouchRenderer", {c.renderer}), c.expected + "|" + c.expected) << c.what;
    }
    EXPECT_EQ(live.GetVertexCount(), 0u);
    EXPECT_EQ(renderer.GetSortingOrder(), 0);
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}

TEST_F(MeshBindingTest, ANewMeshIsEmptyAndChannelsAndTrianglesReadBackAsSet)
{
    EXPECT_EQ(Call("Empty"), "0 0 0 0 0 0 0 1 0 0 0 0 0 True");
    // A new mesh keeps one empty sub-mesh; the quad (counter-clockwise in the z = 0 plane) faces +z.
    EXPECT_EQ(Call("Quads"), "4 1 1234 0.5 1 0,1,2,0,2,3");
}

TEST_F(MeshBindingTest, SubMeshesKeepTheirTopologyAndNegativeIndicesAreOutOfBounds)
{
    LogCapture log;
    // Two kinds of refusal meet here. A bad sub-mesh index is logged and the script goes on; a bad
    // blend shape index raises an ArgumentException and leaves no log line.
    EXPECT_EQ(Call("SubMeshes"), "0,1,2,3 Quads 0,1,2,0,2,3 Triangles 0 0 0 0 "
                                 "ArgumentException 'Blend shape data index out of range.' "
                                 "ArgumentException 'Blend shape data index out of range.' -1");
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Failed getting topology. Submesh index is out of bounds.",
                                        "Failed getting triangles. Submesh index is out of bounds.",
                                        "Failed getting indices. Submesh index is out of bounds.",
                                        "Failed setting triangles. Submesh index is out of bounds."}));
}

TEST_F(MeshBindingTest, ColorsAsFloatsAndBoundsSetByHandUntilTheVertexCountChanges)
{
    LogCapture log;
    EXPECT_EQ(Call("ColorsAndBounds"), "255 128 1 0 0 0.25 0 5 1 2 2");
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}

TEST_F(MeshBindingTest, SkinDataAndUploadWorkOnAnUnreadableMesh)
{
    Mesh& mesh = MakeMesh("M");
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(vertices, 3);
    // The mesh is filled first and made unreadable afterwards. The empty log below shows that skin
    // data and upload do not ask for read access, unlike the vertices and triangles in a later
    // test.
    mesh.m_IsReadable = false;
    LogCapture log;
    EXPECT_EQ(Call("SkinOfUnreadable", {WrapperOf(&mesh)}), "False 3 1 2 7");
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}

TEST_F(MeshBindingTest, RefusedEditsAreLoggedAndKeepTheMeshAsItWas)
{
    // The vertex limit lies between the rows: 65535 vertices are accepted, while 65536 are refused
    // with one extra message and the mesh keeps its 4. The remaining messages are the same in both
    // rows because the later edits fail for their own reasons.
    const struct
    {
        int32_t vertexCount;
        const char* expected;
        std::vector<std::string> log;
    } cases[] = {
        {65535,
         "65535 0 0,1,2 3 0,1,2,0,2,3 1 1 0 0 0",
         {"Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
          "array.",
          "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
          "Failed setting triangles. Submesh index is out of bounds.",
          "Failed setting triangles. Submesh index is out of bounds.",
          "subMeshCount can't be set to negative value"}},
        {65536,
         "4 0 0,1,2 3 0,1,2,0,2,3 1 1 0 0 0",
         {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
          "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
          "array.",
          "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
          "Failed setting triangles. Submesh index is out of bounds.",
          "Failed setting triangles. Submesh index is out of bounds.",
          "subMeshCount can't be set to negative value"}},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        int32_t count = c.vertexCount;
        EXPECT_EQ(Call("Refusals", {&count}), c.expected) << c.vertexCount;
        EXPECT_EQ(log.Texts(), c.log) << c.vertexCount;
    }
}

TEST_F(MeshBindingTest, AnUnreadableMeshReadsEmptyAndRefusesEditsWithItsName)
{
    Mesh& mesh = MakeMesh("M");
    mesh.m_IsReadable = false;
    LogCapture log;
    // The script gets no exception: a read returns an empty result and logs the mesh's name.
    EXPECT_EQ(Call("Unreadable", {WrapperOf(&mesh)}), "0 0 0");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Not allowed to access vertices on mesh 'M'",
                                                     "Not allowed to access vertices on mesh 'M'",
                                                     "Not allowed to access triangles on mesh 'M'"}));
    EXPECT_FALSE(mesh.IsDynamic());
}

TEST_F(MeshBindingTest, TheFiltersMeshIsItsOwnInstanceAndNullOrDestroyedMeshesStoreZero)
{
    MeshRenderer& renderer = MakeRenderer("R");
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();
    Mesh& shared = MakeMesh("Shared");
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shared.SetVertices(vertices, 3);
    EXPECT_EQ(Call("Instance", {WrapperOf(&filter), WrapperOf(&shared)}), "Shared Instance True True True");
    EXPECT_EQ(ResolveMesh(filter.GetMeshReference())->GetOwnerID(), filter.GetInstanceID());

    Call("SetShared", {WrapperOf(&filter), nullptr});
    EXPECT_EQ(filter.GetMeshReference(), 0);
    Mesh& gone = MakeMesh("Gone");
    ScriptingObjectPtr goneWrapper = WrapperOf(&gone);
    // The filter gets a real mesh first, so the zero checked at the end comes from assigning the
    // destroyed mesh and not from the null assigned earlier.
    Call("SetShared", {WrapperOf(&filter), WrapperOf(&shared)});
    DestroyObjectChecked(&gone);
    Call("SetMesh", {WrapperOf(&filter), goneWrapper});
    EXPECT_EQ(filter.GetMeshReference(), 0);
}

TEST_F(MeshBindingTest, SortingOrderIsSixteenBitsAndAnUnknownLayerIsTheDefault)
{
    MeshRenderer& renderer = MakeRenderer("R");
    // The order is stored in sixteen signed bits: 40000 - 65536 = -25536, while 32767 is the
    // largest value that stays as it is. Layers 12345 and -1 do not exist and read back as 0.
    const struct
    {
        int32_t order, layer;
        const char* expected;
    } cases[] = {{40000, 0, "-25536 0"}, {-7, 12345, "-7 0"}, {32767, -1, "32767 0"}};
    for (const auto& c : cases)
    {
        int32_t order = c.order, layer = c.layer;
        EXPECT_EQ(Call("Sorting", {WrapperOf(&renderer), &order, &layer}), c.expected) << c.order;
    }
}

TEST_F(MeshBindingTest, MaterialSlotsGrowForSlotZeroAndFollowAnAssignedArray)
{
    MeshRenderer& renderer = MakeRenderer("R");
    Material& material = MakeMaterial("Mat");
    // With 3 slots the material goes into slot 0 and the count stays 3; with 0 slots the count
    // grows to 1 to make room. Both cases run with the shared flag on and off and must give the
    // same result.
    const struct
    {
        int32_t slots;
        MonoBoolean shared;
        const char* expected;
    } cases[] = {{3, 1, "3 Mat null"}, {0, 1, "1 Mat Mat"}, {3, 0, "3 Mat null"}, {0, 0, "1 Mat Mat"}};
    for (const auto& c : cases)
    {
        int32_t slots = c.slots;
        // A MonoBoolean, not an int, because the runtime reads the argument at its address as a
        // one-byte managed bool.
        MonoBoolean shared = c.shared;
        EXPECT_EQ(Call("SetMaterial", {WrapperOf(&renderer), WrapperOf(&material), &slots, &shared}),
                  c.expected)
            << c.slots << " " << int(c.shared);
    }
    EXPECT_EQ(Call("NoMaterials", {WrapperOf(&renderer), WrapperOf(&material)}),
              "3 Mat True NullReferenceException 'material array is null' 3 0 True True");
    // The (Instance) suffix shows that the renderer made a copy of its own instead of handing out
    // the shared material.
    EXPECT_EQ(Call("OwnMaterial", {WrapperOf(&renderer), WrapperOf(&material)}), "Mat (Instance) True True");
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
}

TEST_F(MeshBindingTest, UnknownLayersAndLightmapsFallBackAndANegativeSubsetSlotIsIgnored)
{
    MeshRenderer& renderer = MakeRenderer("R");
    LogCapture log;
    EXPECT_EQ(Call("LayerAndLightmap", {WrapperOf(&renderer)}), "'' 0 -1 -1");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Lightmap index must be less than 256"});
    // A negative slot must not create an entry, so the list is still empty.
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(MeshBindingTest, EverySlotGetsItsOwnMaterialOnceAndBlocksAreCopiedAndRemoved)
{
    MeshRenderer& renderer = MakeRenderer("R");
    Material& material = MakeMaterial("Mat");
    // The suffix appears once per name: reading a slot again must return the copy it already has,
    // not a copy of that copy.
    EXPECT_EQ(Call("Instances", {WrapperOf(&renderer), WrapperOf(&material)}),
              "2 Mat (Instance) Mat (Instance) True True True True");
    // Taken before a block is set, so that equality afterwards shows the removal left no trace in
    // the hash.
    const uint32_t hashWithoutBlock = renderer.GetCustomPropertiesHash();
    EXPECT_EQ(Call("Blocks", {WrapperOf(&renderer)}),
              "2 NullReferenceException 'dest property block is null' 0");
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), hashWithoutBlock);
}

TEST_F(MeshBindingTest, EnabledGoesThroughTheRenderer)
{
    MeshRenderer& renderer = MakeRenderer("R");
    MonoBoolean off = 0, on = 1;
    EXPECT_EQ(Call("Enable", {WrapperOf(&renderer), &off}), "False");
    EXPECT_FALSE(renderer.GetEnabled());
    EXPECT_EQ(Call("Enable", {WrapperOf(&renderer), &on}), "True");
    EXPECT_TRUE(renderer.GetEnabled());
}
TEST_F(MeshBindingTest, CombiningMergesOrKeepsSubMeshesAndPlacesEachElementByItsMatrix)
{
    LogCapture log;
    // Two quads of 4 vertices give 8. The second quad's indices are moved up by the first one's 4
    // vertices, so 0,1,2,0,2,3 becomes 4,5,6,4,6,7. Merged, both lists form one sub-mesh; kept
    // apart, they are two, with the same indices.
    EXPECT_EQ(Call("Combine"), "8 1 2 0,1,2,0,2,3,4,5,6,4,6,7 3 | 8 2 0,1,2,0,2,3 4,5,6,4,6,7 | 0");
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}

TEST_F(MeshBindingTest, CombiningSkipsAnElementWithoutAMeshAndRefusesTheTargetOrAnUnreadableInput)
{
    Mesh& unreadable = MakeMesh("Locked");
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    unreadable.SetVertices(vertices, 3);
    unreadable.m_IsReadable = false;
    LogCapture log;
    EXPECT_EQ(Call("CombineRefusals", {WrapperOf(&unreadable)}), "4 1 4 4 ok");
    // A null element is skipped and named by its position. The target among its own inputs and an
    // unreadable input are refused and named by mesh name, T and Locked.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "Combine mesh instance 0 is null.",
                               "Cannot combine into a mesh that is also in the CombineInstances input: T",
                               "Cannot combine mesh that does not allow access: Locked"}));
}

TEST_F(MeshBindingTest, StripsBecomeTriangleListsAndReadBackAsOneStripOnAnUnreadableMesh)
{
    Mesh& mesh = MakeMesh("M");
    const Vector3f vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(vertices, 4);
    mesh.m_IsReadable = false;
    LogCapture log;
    // The strip (0, 1, 3, 2) is the triangles (0, 1, 3) and (3, 1, 2), read back as another strip
    // of the same triangles; (0, 1, 2, 2, 0, 3) drops its two degenerate positions.
    EXPECT_EQ(Call("Strips", {WrapperOf(&mesh)}), "2,3,1,0 0");
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    // Read natively, this is the index list made from the strip (0, 1, 2, 2, 0, 3). Its windows
    // (1, 2, 2) and (2, 2, 0) repeat an index and drop out; (2, 0, 3) starts at the odd position
    // 3, so its first two indices are swapped to keep the winding, giving (0, 2, 3).
    mesh.GetIndices(indices, 0);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.end()),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Failed getting triangles. Submesh index is out of bounds."});
}

TEST_F(MeshBindingTest, ShadowProbeAndLightmapSettingsAndThePlacementMatricesReadBack)
{
    MeshRenderer& renderer = MakeRenderer("R");
    Transform& anchor = *m_Scene.CreateGameObject("Anchor").GetTransform();
    EXPECT_EQ(Call("Placement", {WrapperOf(&renderer), WrapperOf(&anchor)}),
              "False False True True 3 False False 0 True 1,2,3 0");
    // The anchor is held as an instance ID, not as a pointer, so the comparison is between IDs.
    EXPECT_EQ(renderer.GetLightProbeAnchor(), anchor.GetInstanceID());
}

TEST_F(MeshBindingTest, BoundsAreTheMeshsPlacedInTheWorld)
{
    MeshRenderer& renderer = MakeRenderer("R");
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();
    Mesh& mesh = MakeMesh("M");
    // The mesh spans 0 to 1 in x and y, so the larger numbers expected below can come from the
    // renderer's placement alone.
    const Vector3f vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(vertices, 4);
    EXPECT_EQ(Call("RendererBounds", {WrapperOf(&renderer), WrapperOf(&filter), WrapperOf(&mesh)}),
              "1,2 2,3");
}

// Render draws only after a pass was set up and only a slot the renderer has; the device's
// view and world matrices are as before in every case.
TEST_F(MeshBindingTest, RenderNeedsASelectedPassAndASlotAndRestoresTheMatrices)
{
    MeshRenderer& renderer = MakeRenderer("R");
    MeshFilter& filter = *renderer.GetGameObject().QueryComponent<MeshFilter>();
    Mesh& mesh = MakeMesh("M");
    const Vector3f vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetVertices(vertices, 4);
    mesh.SetSubMeshIndices(0, triangles, 6, kPrimitiveTriangles, 0);
    filter.SetSharedMesh(mesh.GetInstanceID());
    Material& material = MakeMaterial("Mat");
    // One slot, so slot 0 is valid and slots 1 and -1 lie just outside.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material.GetInstanceID(), 0);
    // Puts the renderer somewhere other than the device's world matrix set below, so a draw that
    // forgot to restore it would be noticed.
    renderer.GetGameObject().GetTransform()->SetPosition(Vector3f(5, 0, 0));

    Matrix4x4f view, world;
    view.SetTranslate(Vector3f(0, 0, -10));
    world.SetTranslate(Vector3f(7, 8, 9));
    const struct
    {
        const char* what;
        MonoBoolean pass;
        int32_t slot;
        // The count runs on across the rows, because the same mesh buffer keeps its draws: one
        // draw in the second row, and still one after the two bad slots.
        size_t drawsSoFar;
        std::vector<std::string> log;
    } cases[] = {
        {"no pass", 0, 0, 0, {"Render requires material.SetPass before!"}},
        {"slot 0", 1, 0, 1, {}},
        {"slot 1 of 1", 1, 1, 1, {}},
        {"slot -1", 1, -1, 1, {}},
    };
    auto same = [](const Matrix4x4f& a, const Matrix4x4f& b)
    { return std::memcmp(a.GetPtr(), b.GetPtr(), 16 * sizeof(float)) == 0; };
    // Declared outside the loop because the pass state holds its address; it has to outlive the
    // Render call.
    VertexChannelMap channels;
    channels.channelMask = 1u << kShaderChannelVertex;
    for (const auto& c : cases)
    {
        // The pass Material.SetPass would record; the check asks only that its shader's
        // object lives, so the material stands in for it.
        GetCurrentPassState() = {};
        if (c.pass != 0)
            GetCurrentPassState() = {material.GetInstanceID(), &channels};
        m_Device.SetViewMatrix(view);
        m_Device.SetWorldMatrix(world);
        LogCapture log;
        MonoBoolean pass = c.pass;
        int32_t slot = c.slot;
        Call("Render", {WrapperOf(&renderer), WrapperOf(&material), &pass, &slot});
        // Looks up the buffer by the same channel mask as the pass, the one Render would have
        // drawn from. A null buffer counts as no draws.
        const auto* vbo = static_cast<const NullVBO*>(mesh.GetVertexBuffer(1u << kShaderChannelVertex));
        EXPECT_EQ(vbo != nullptr ? vbo->GetDraws().size() : 0u, c.drawsSoFar) << c.what;
        EXPECT_EQ(log.Texts(), c.log) << c.what;
        EXPECT_TRUE(same(m_Device.GetViewMatrix(), view)) << c.what;
        EXPECT_TRUE(same(m_Device.GetWorldMatrix(), world)) << c.what;
    }
}
} // namespace
