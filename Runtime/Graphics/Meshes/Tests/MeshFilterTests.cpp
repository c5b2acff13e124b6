/*
 * Checks that MeshFilter passes its mesh on to the renderer and particle emitter on the same game
 * object, and that its stored form stays readable. The fixture swaps the emitter hooks for a pair
 * that records meshes in a map, and a SceneBuilder creates the objects and components and adopts
 * the meshes. The storage tests look at the type tree, at remapping of references and at data
 * written with the old field name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Meshes/MeshEmitterHooks.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// The meshes the fake emitter hooks hold, by emitter.
std::map<Component*, int32_t>& EmitterMeshes()
{
    // A function-local static outlives the single test, so the fixture empties it before each one.
    static std::map<Component*, int32_t> meshes;
    return meshes;
}

// The lambdas capture nothing and reach their state through EmitterMeshes(). Reading an emitter
// that isn't in the map adds it with mesh 0.
constexpr MeshEmitterHooks kRecordingEmitter{
    .getMesh = [](Component& emitter) { return EmitterMeshes()[&emitter]; },
    .setMesh = [](Component& emitter, int32_t mesh) { EmitterMeshes()[&emitter] = mesh; },
};

class MeshFilterTest : public testing::Test
{
protected:
    MeshFilterTest() : emitterHooks(kRecordingEmitter) { EmitterMeshes().clear(); }

    // The builder takes over the mesh, so the tests don't delete it.
    Mesh& OwnedMesh()
    {
        Mesh* mesh = NewMesh();
        builder.Adopt(*mesh);
        return *mesh;
    }

    // Declared before the builder and so destroyed after it: the recording hooks are still in
    // place while the scene is taken down.
    ScopedHookOverride<MeshEmitterHooks> emitterHooks;
    SceneBuilder builder;
};

// The order matters here: the filter has its mesh before the renderer exists, so the renderer must
// pick it up when it is added, with no further call to the filter.
TEST_F(MeshFilterTest, ARendererAddedLaterGetsTheMeshAndFollowsIt)
{
    Mesh& mesh = OwnedMesh();
    GameObject& gameObject = builder.CreateGameObject("filtered");
    auto& filter = builder.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter);
    filter.SetMesh(&mesh);

    auto& renderer = builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);

    EXPECT_EQ(renderer.GetSharedMesh(), mesh.GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), &mesh);
    EXPECT_NE(renderer.GetMeshID(), 0u);
}

TEST_F(MeshFilterTest, SettingNoMeshClearsTheRendererAndTheEmitter)
{
    Mesh& mesh = OwnedMesh();
    GameObject& gameObject = builder.CreateGameObject("cleared");
    auto& renderer = builder.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    Component& emitter = builder.AddComponent(gameObject, ClassID::MeshParticleEmitter);
    auto& filter = builder.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter);
    filter.SetSharedMesh(mesh.GetInstanceID());
    // Both receivers must hold the mesh first. The map also gives 0 for an emitter that was never
    // set, so the final check would prove nothing without this.
    ASSERT_EQ(renderer.GetSharedMesh(), mesh.GetInstanceID());
    ASSERT_EQ(EmitterMeshes()[&emitter], mesh.GetInstanceID());

    // Instance ID 0 stands for no mesh.
    filter.SetSharedMesh(0);

    EXPECT_EQ(renderer.GetSharedMesh(), 0);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(EmitterMeshes()[&emitter], 0);
}

TEST_F(MeshFilterTest, TheInstantiatedMeshIsMadeOnceAndBecomesTheSharedMesh)
{
    Mesh& shared = OwnedMesh();
    GameObject& gameObject = builder.CreateGameObject("instanced");
    auto& filter = builder.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter);
    filter.SetMesh(&shared);

    Mesh* first = filter.GetInstantiatedMesh();
    ASSERT_NE(first, nullptr);
    // The filter made this mesh during the call, so it too is handed to the builder.
    builder.Adopt(*first);
    Mesh* second = filter.GetInstantiatedMesh();

    EXPECT_EQ(first, second);
    // The filter's own reference now names the instance, which is why a second call finds it and
    // makes no other.
    EXPECT_EQ(filter.GetMeshReference(), first->GetInstanceID());
}

TEST_F(MeshFilterTest, StoredFormAndRemapFlags)
{
    auto& filter = builder.AddComponent<MeshFilter>(builder.CreateGameObject("stored"), ClassID::MeshFilter);
    // 77 needs no loaded mesh behind it, as only the ID is stored and remapped here.
    filter.SetSharedMesh(77);
    TypeTreeNode tree;
    GenerateTypeTree(filter, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "MeshFilter");
    ASSERT_EQ(tree.children.size(), 2u);
    const TypeTreeNode& mesh = tree.children.back();
    EXPECT_STREQ(mesh.fieldName.c_str(), "m_Mesh");
    EXPECT_STREQ(mesh.typeName.c_str(), "PPtr<Mesh>");
    EXPECT_EQ(mesh.metaFlags & 0x800, 0x800);

    // Turns 77 into 78, returns other IDs unchanged, and keeps the flags that came with 77.
    class Recorder : public GenerateIDFunctor
    {
    public:
        int32_t RemapID(int32_t instanceID, TransferMetaFlags metaFlags) override
        {
            if (instanceID == 77)
                flags = metaFlags;
            return instanceID == 77 ? 78 : instanceID;
        }
        // Starts at 0, so the flag check below fails if 77 is never offered for remapping.
        TransferMetaFlags flags = 0;
    } recorder;
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    filter.VirtualTransferRemapPPtrs(remap);
    EXPECT_EQ(recorder.flags & 0x800, 0x800);
    // The remapped ID is written back into the filter, not just reported.
    EXPECT_EQ(filter.GetMeshReference(), 78);
}

// The mesh reference as old data stored it.
struct LodMesh
{
    // Gives the reference the stored type name PPtr<LodMesh>, though no such object ever exists.
    static const char* GetTypeString() { return "LodMesh"; }
};

// Stands in for the filter when writing: the same game object field, then the mesh under its old
// name and type.
struct OldMeshFilterData
{
    DECLARE_SERIALIZE(OldMeshFilterData)
    PPtr<GameObject> m_GameObject;
    PPtr<LodMesh> m_LodMesh;
};

template <class TransferFunction> void OldMeshFilterData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_GameObject);
    TRANSFER(m_LodMesh);
}

TEST_F(MeshFilterTest, TheOldLodMeshFieldLoadsIntoTheMesh)
{
    Mesh& mesh = OwnedMesh();
    OldMeshFilterData old;
    // Only the instance ID goes into the reference, so it can point at a real Mesh despite the
    // other type.
    old.m_LodMesh = PPtr<LodMesh>(mesh.GetInstanceID());
    const dynamic_array<uint8_t> bytes = WriteValue(old);
    auto& filter = builder.AddComponent<MeshFilter>(builder.CreateGameObject("old"), ClassID::MeshFilter);

    ReadValue(filter, bytes);

    EXPECT_EQ(filter.GetMeshReference(), mesh.GetInstanceID());
    // Loading old data takes two conversions, one from the old field name and one from the old
    // reference type, and both are looked up here.
    const auto oldNames = GetRenamedFieldOldNames("MeshFilter", "m_Mesh");
    EXPECT_NE(std::find(oldNames.begin(), oldNames.end(), "m_LodMesh"), oldNames.end());
    const auto newTypes = GetTypeNameConversions("PPtr<LodMesh>");
    EXPECT_NE(std::find(newTypes.begin(), newTypes.end(), "PPtr<Mesh>"), newTypes.end());
}
} // namespace
