/*
 * Builds small scenes, runs the unused-asset collection on them and compares the names of the
 * objects still alive with an expected set. Each table entry fills a World, which remembers
 * instance IDs by name, and Collect turns one entry into its set of survivors. The test runs every
 * entry twice: first with the mesh hooks replaced by counting wrappers around the installed
 * functions, then under a second override whose entries are left as constructed. Both runs must
 * leave the same survivors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/UnusedAssetCollection.h"

namespace
{
// The objects of one case by name; what is still live after a collection.
class World
{
public:
    // The cast is unchecked, so classID has to belong to T or to a class derived from it.
    template <class T> T& New(const std::string& name, int32_t classID)
    {
        T& object = *static_cast<T*>(CreateObjectOfClass(classID, 0, kMemDefault, kCreateObjectDefault));
        return Name(name, object);
    }
    template <class T> T& Name(const std::string& name, T& object)
    {
        scene.Adopt(object);
        // The ID is kept instead of a pointer because the collection may destroy the object. A
        // name used twice in one case would overwrite the earlier ID, and the first object would
        // then go unchecked.
        m_IDs[name] = object.GetInstanceID();
        return object;
    }
    std::set<std::string> Survivors() const
    {
        std::set<std::string> alive;
        for (const auto& [name, id] : m_IDs)
        {
            if (FindObjectInInstanceIDMap(id) != nullptr)
                alive.insert(name);
        }
        return alive;
    }

    SceneBuilder scene;

private:
    std::map<std::string, int32_t> m_IDs;
};

// A game object with a filter and a renderer, the renderer named "renderer", the filter "filter".
MeshRenderer& AddShownMesh(World& world, Mesh* mesh)
{
    GameObject& gameObject = world.scene.CreateGameObject("shown");
    // The game object gets no name here, so it does not show up among the survivors; the filter
    // and the renderer do. A null mesh is passed by the cases that are about the renderer alone.
    world.Name("filter", world.scene.AddComponent<MeshFilter>(gameObject, ClassID::MeshFilter)).SetMesh(mesh);
    return world.Name("renderer", world.scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer));
}

struct CollectionCase
{
    const char* name;
    std::function<void(World&)> build;
    // Whole sets are compared, so a named object missing from this list has to be destroyed, and
    // one that wrongly stays fails the case too.
    std::set<std::string> survivors;
};

const CollectionCase kCases[] = {
    {"a filter keeps its mesh and a renderer its materials; the others go",
     [](World& w)
     {
         Mesh& shown = w.Name("shown mesh", *NewMesh());
         w.Name("loose mesh", *NewMesh());
         MeshRenderer& renderer = AddShownMesh(w, &shown);
         renderer.SetMaterialCount(2);
         renderer.SetMaterial(w.New<Material>("first", ClassID::Material).GetInstanceID(), 0);
         renderer.SetMaterial(w.New<Material>("second", ClassID::Material).GetInstanceID(), 1);
         w.New<Material>("loose material", ClassID::Material);
     },
     {"shown mesh", "filter", "renderer", "first", "second"}},
    {"a renderer's material keeps its texture",
     [](World& w)
     {
         MeshRenderer& renderer = AddShownMesh(w, nullptr);
         Material& material = w.New<Material>("material", ClassID::Material);
         // The renderer reaches the texture only by way of the material, so this case fails if
         // marking stops at the material.
         material.GetSavedProperties().m_TexEnvs[Name("_MainTex")].m_Texture =
             PPtr<Texture>(w.New<Texture2D>("texture", ClassID::Texture2D).GetInstanceID());
         renderer.SetMaterialCount(1);
         renderer.SetMaterial(material.GetInstanceID(), 0);
     },
     {"filter", "renderer", "material", "texture"}},
    {"a renderer keeps its light-probe anchor, a transform of a stored prefab",
     [](World& w)
     {
         MeshRenderer& renderer = AddShownMesh(w, nullptr);
         Transform& anchor = w.New<Transform>("anchor", ClassID::Transform);
         // Both transforms are persistent, so the anchor reference is the only thing that
         // separates the one that stays from the one that goes.
         anchor.SetIsPersistent(true);
         w.New<Transform>("loose transform", ClassID::Transform).SetIsPersistent(true);
         renderer.SetLightProbeAnchor(anchor.GetInstanceID());
     },
     {"filter", "renderer", "anchor"}},
};

// How many renderers and filters the meshes' shortcuts examined.
int g_ShortcutCalls = 0;
// The counting lambdas capture nothing, so the functions they forward to are kept at namespace
// scope.
UnusedAssetMeshHooks g_InstalledShortcuts;

std::set<std::string> Collect(const CollectionCase& testCase)
{
    // A collection destroys part of what was built, so each call builds the case again in a World
    // of its own.
    World world;
    testCase.build(world);
    LogCapture quiet;
    CollectUnusedAssets(false);
    return world.Survivors();
}

TEST(MeshAssetCollectionTest, TheShortcutsKeepExactlyWhatTheReferencePassKeeps)
{
    // Copied before an override is in place: taken after the wrappers were set, the copy would
    // make them call themselves.
    g_InstalledShortcuts = HookSlot<UnusedAssetMeshHooks>::Get();
    ASSERT_NE(g_InstalledShortcuts.markMeshRenderer, nullptr);
    ASSERT_NE(g_InstalledShortcuts.markMeshFilter, nullptr);
    for (const CollectionCase& testCase : kCases)
    {
        SCOPED_TRACE(testCase.name);
        {
            ScopedHookOverride<UnusedAssetMeshHooks> counted;
            counted.Entries().markMeshRenderer =
                [](const Object& object, MarkReachedObject mark, void* collector)
            {
                ++g_ShortcutCalls;
                g_InstalledShortcuts.markMeshRenderer(object, mark, collector);
            };
            counted.Entries().markMeshFilter =
                [](const Object& object, MarkReachedObject mark, void* collector)
            {
                ++g_ShortcutCalls;
                g_InstalledShortcuts.markMeshFilter(object, mark, collector);
            };
            g_ShortcutCalls = 0;
            EXPECT_EQ(Collect(testCase), testCase.survivors) << "through the shortcuts";
            // Each case has one filter and one renderer, hence 1 + 1 = 2 calls. Without this check
            // the survivors could match although the shortcuts had not run.
            EXPECT_EQ(g_ShortcutCalls, 2);
        }
        ScopedHookOverride<UnusedAssetMeshHooks> referencePassOnly;
        EXPECT_EQ(Collect(testCase), testCase.survivors) << "through the reference pass";
    }
}
} // namespace
