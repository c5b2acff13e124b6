/*
 * Runs the unused-asset collection over small hand-built object graphs and compares the names that
 * still resolve afterwards with an expected set. A World maps names to instance IDs and builds
 * assets whose references are given by name, while the fixture replaces the scripting hooks with a
 * fake that answers from namespace-level containers. A test fills the World and those containers
 * first, then collects, then looks at survivors, notified behaviours or recorded walks. The last
 * two tests check the console report and the error logged when marking loads an object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/UnusedAssetCollection.h"

namespace
{
constexpr uint32_t kKeepHideFlag = 4;

// The objects of one case by name, and which of them are still live after a collection.
class World
{
public:
    // The scene's objects go with the scene builder; the others are deleted here.
    ~World()
    {
        // Goes by ID because a collection may already have destroyed the object, in which case a
        // kept pointer would dangle.
        for (int32_t id : m_Owned)
            DeleteObject(FindObjectInInstanceIDMap(id));
    }

    // Each referenced name must have been added before, since at() throws for an unknown one.
    // Assets are therefore created from the leaves up, and a cycle has to be closed by hand
    // afterwards.
    TestAsset& Asset(const std::string& name, int32_t classID, std::vector<std::string> references = {},
                     int32_t instanceID = 0)
    {
        TestAsset& asset = TestAsset::Create(classID, instanceID);
        for (const std::string& reference : references)
            asset.m_References.push_back(PPtr<Object>(m_IDs.at(reference)));
        return Add(name, asset);
    }
    // Hands the object to the destructor as well as naming it. Objects that belong to the scene
    // builder go through AddSceneObject instead, or they would be deleted from two sides.
    template <class T> T& Add(const std::string& name, T& object)
    {
        m_Owned.push_back(object.GetInstanceID());
        return AddSceneObject(name, object);
    }
    // Only records the name. Using a name twice overwrites the first ID, and the earlier object
    // then no longer shows up in Survivors.
    template <class T> T& AddSceneObject(const std::string& name, T& object)
    {
        m_IDs[name] = object.GetInstanceID();
        return object;
    }
    int32_t ID(const std::string& name) const { return m_IDs.at(name); }
    // Reports named objects only, so a game object created straight from the scene builder never
    // appears in an expected set.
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

    // The destructor's body runs before members are destroyed, so the owned objects go first and
    // the scene after them.
    SceneBuilder scene;

private:
    std::map<std::string, int32_t> m_IDs;
    std::vector<int32_t> m_Owned;
};

// What the scripts' managed heap reaches in the fake liveness interface: for each
// behaviour's instance ID, the IDs its managed fields hold; and the walks it was asked for.
std::map<int32_t, std::vector<int32_t>> g_ScriptFields;
std::vector<int32_t> g_StaticFields;
std::vector<int32_t> g_NotifiedBehaviours;
struct Walk
{
    bool includeStatics;
    // A set, because the order in which the collector lists behaviours is not part of what the
    // tests check.
    std::set<int32_t> behaviours;
};
std::vector<Walk> g_Walks;

// Each request reports the statics if asked to, then the fields of the behaviours it lists, by
// calling back into the collector. Behaviours reached through those calls are not added to the
// current request; they arrive in a later one.
UnusedAssetScriptingHooks FakeScripting()
{
    UnusedAssetScriptingHooks hooks;
    hooks.markFromScripts = [](const ScriptWalkRequest& request)
    {
        Walk walk{request.includeStatics, {}};
        if (request.includeStatics)
        {
            request.mark(request.collector, g_StaticFields.data(),
                         static_cast<int32_t>(g_StaticFields.size()));
        }
        for (int32_t i = 0; i < request.behaviourCount; ++i)
        {
            const int32_t behaviour = request.behaviours[i]->GetInstanceID();
            walk.behaviours.insert(behaviour);
            // A behaviour without an entry gets an empty list here, and marking zero IDs does
            // nothing.
            const std::vector<int32_t>& fields = g_ScriptFields[behaviour];
            request.mark(request.collector, fields.data(), static_cast<int32_t>(fields.size()));
        }
        g_Walks.push_back(walk);
    };
    // Stores the ID and not the object, which is destroyed soon after this call.
    hooks.willDestroyBehaviour = [](Object& behaviour)
    { g_NotifiedBehaviours.push_back(behaviour.GetInstanceID()); };
    return hooks;
}

class UnusedAssetCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These containers outlive a test, so leftovers would otherwise reach the next one.
        g_ScriptFields.clear();
        g_StaticFields.clear();
        g_NotifiedBehaviours.clear();
        g_Walks.clear();
    }

    // Collects without echoing its report.
    static void Collect(bool includeScripts)
    {
        LogCapture quiet;
        CollectUnusedAssets(includeScripts);
    }

    ScopedHookOverride<UnusedAssetScriptingHooks> m_Scripting{FakeScripting()};
};

// One row of the table: build fills an empty World, and survivors must name exactly the registered
// objects that are left after the collection.
struct CollectionCase
{
    const char* name;
    bool includeScripts;
    std::function<void(World&)> build;
    std::set<std::string> survivors;
};

TEST_F(UnusedAssetCollectionTest, DestroysWhatNothingLiveReferences)
{
    const CollectionCase cases[] = {
        {"an asset referenced only by an unreferenced asset goes with it",
         false,
         [](World& w)
         {
             w.Asset("texture", ClassID::Texture2D);
             w.Asset("material", ClassID::Material, {"texture"});
         },
         {}},
        {"a scene component keeps its assets and theirs",
         false,
         [](World& w)
         {
             // The component is a root. Its references mark the material, the material's
             // references mark the texture, and the texture, being a leaf class, ends the chain.
             w.Asset("texture", ClassID::Texture2D);
             w.Asset("material", ClassID::Material, {"texture"});
             GameObject& go = w.scene.CreateGameObject("holder");
             w.AddSceneObject("component", AddReferencingComponent(w.scene, go, {w.ID("material")}));
         },
         {"texture", "material", "component"}},
        {"a script field keeps its asset through the liveness interface",
         true,
         [](World& w)
         {
             // The behaviour is a root because it has a game object. With scripts included it is
             // queued for the managed walk, which reports the texture.
             w.Asset("texture", ClassID::Texture2D);
             GameObject& go = w.scene.CreateGameObject("scripted");
             Component& behaviour = w.scene.AddComponent(go, ClassID::MonoBehaviour);
             w.AddSceneObject("behaviour", behaviour);
             g_ScriptFields[behaviour.GetInstanceID()] = {w.ID("texture")};
         },
         {"texture", "behaviour"}},
        {"without scripts a script field keeps nothing",
         false,
         [](World& w)
         {
             // Same graph as the case before, but the managed walk never happens, so the field's
             // content is not seen.
             w.Asset("texture", ClassID::Texture2D);
             GameObject& go = w.scene.CreateGameObject("scripted");
             Component& behaviour = w.scene.AddComponent(go, ClassID::MonoBehaviour);
             w.AddSceneObject("behaviour", behaviour);
             g_ScriptFields[behaviour.GetInstanceID()] = {w.ID("texture")};
         },
         {"behaviour"}},
        {"a managed static keeps its asset and what that references",
         true,
         [](World& w)
         {
             w.Asset("texture", ClassID::Texture2D);
             w.Asset("material", ClassID::Material, {"texture"});
             // No behaviour is needed here: the first walk always takes place and includes the
             // statics. The material is marked during the walk, its texture when the work stack is
             // drained afterwards.
             g_StaticFields = {w.ID("material")};
         },
         {"texture", "material"}},
        {"hide flag 4 keeps an object and what it references",
         false,
         [](World& w)
         {
             w.Asset("texture", ClassID::Texture2D);
             w.Asset("material", ClassID::Material, {"texture"}).SetHideFlags(kKeepHideFlag);
             w.Asset("other", ClassID::Material);
             // The flag is tested as a bit: 1 & 4 is 0, so this object is not kept, whereas 5
             // would keep it.
             w.Asset("flagged other way", ClassID::Material).SetHideFlags(1);
         },
         {"texture", "material"}},
        {"an asset bundle survives but keeps nothing (a leaf)",
         false,
         [](World& w)
         {
             // The bundle is a root by its class, but leaf classes are marked without having their
             // references examined, so the texture stays unmarked.
             w.Asset("texture", ClassID::Texture2D);
             w.Asset("bundle", ClassID::AssetBundle, {"texture"});
         },
         {"bundle"}},
        {"preload data keeps nothing",
         false,
         [](World& w)
         {
             w.Asset("texture", ClassID::Texture2D);
             PreloadData& preload = CreatePreloadData({w.ID("texture")});
             // Preload data is no root by class. The flag keeps it alive, so the case shows that
             // even a surviving one does not hold its texture.
             preload.SetHideFlags(kKeepHideFlag);
             w.Add("preload", preload);
         },
         {"preload"}},
        {"the resource manager keeps nothing",
         false,
         [](World& w)
         {
             w.Asset("texture", ClassID::Texture2D);
             // Another leaf class: the path entry for the texture is not followed although the
             // manager itself survives.
             ResourceManager& resources = CreateResourceManager({{"textures/a", w.ID("texture")}});
             resources.SetHideFlags(kKeepHideFlag);
             w.Add("resources", resources);
         },
         {"resources"}},
        {"a script behaviour without game object is no root",
         true,
         [](World& w) { w.Add("loose behaviour", CreateLooseComponent(ClassID::MonoBehaviour)); },
         {}},
        {"a reference cycle without a root is destroyed whole",
         false,
         [](World& w)
         {
             TestAsset& a = w.Asset("a", ClassID::Material);
             w.Asset("b", ClassID::Material, {"a"});
             // Closes the loop once "b" has an ID. Marking starts from roots and neither asset is
             // one, so their references to each other do not help them.
             a.m_References.push_back(PPtr<Object>(w.ID("b")));
         },
         {}},
    };
    for (const CollectionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A collection looks at all live objects, so each case gets its own World, torn down
        // before the next begins.
        World world;
        c.build(world);
        Collect(c.includeScripts);
        EXPECT_EQ(world.Survivors(), c.survivors);
    }
}

TEST_F(UnusedAssetCollectionTest, ScriptBehavioursAreNotifiedBeforeTheyAreDestroyed)
{
    World world;
    Component& loose = world.Add("loose", CreateLooseComponent(ClassID::MonoBehaviour));
    // Read before the collection, which destroys the behaviour: it has no game object and nothing
    // refers to it.
    const int32_t id = loose.GetInstanceID();
    Collect(true);
    EXPECT_EQ(g_NotifiedBehaviours, std::vector<int32_t>{id});
}

// A behaviour that only a script field reaches is walked in a later round, and what it
// reaches is kept; the statics are walked in the first round only.
TEST_F(UnusedAssetCollectionTest, WalksTheManagedHeapAgainForBehavioursItReached)
{
    World world;
    world.Asset("texture", ClassID::Texture2D);
    Component& loose = world.Add("loose behaviour", CreateLooseComponent(ClassID::MonoBehaviour));
    g_ScriptFields[loose.GetInstanceID()] = {world.ID("texture")};
    GameObject& go = world.scene.CreateGameObject("scripted");
    Component& behaviour =
        world.AddSceneObject("behaviour", world.scene.AddComponent(go, ClassID::MonoBehaviour));
    g_ScriptFields[behaviour.GetInstanceID()] = {loose.GetInstanceID()};

    // The first walk gets the attached behaviour and the statics, and reports the loose behaviour.
    // Draining the work stack queues that one, so a second walk gets it alone and reports the
    // texture. The texture queues nothing, which ends the loop after two walks.
    Collect(true);
    EXPECT_EQ(world.Survivors(), (std::set<std::string>{"texture", "loose behaviour", "behaviour"}));
    // Must stop the test on failure, as the lines below index both walks.
    ASSERT_EQ(g_Walks.size(), 2u);
    EXPECT_TRUE(g_Walks[0].includeStatics);
    EXPECT_EQ(g_Walks[0].behaviours, std::set<int32_t>{behaviour.GetInstanceID()});
    EXPECT_FALSE(g_Walks[1].includeStatics);
    EXPECT_EQ(g_Walks[1].behaviours, std::set<int32_t>{loose.GetInstanceID()});
}

// In a small world each sign's flat table serves IDs of magnitude below 64000, the hash map
// the rest; both must find the same objects.
TEST_F(UnusedAssetCollectionTest, TheLookupBoundaryGivesTheSameResult)
{
    // The table is used only while the largest magnitude is below the limit. At 63999 it gets
    // 64000 slots; at 64000 it stays empty and every ID of that sign goes through the hash map,
    // even 100. The limit is 64000 for up to 4000 objects, since 16 times 4000 is 64000.
    for (const int32_t largest : {63999, 64000, -63999, -64000})
    {
        SCOPED_TRACE(largest);
        World world;
        world.Asset("kept texture", ClassID::Texture2D, {}, 100);
        world.Asset("kept material", ClassID::Material, {"kept texture"}, 102);
        world.Asset("lost texture", ClassID::Texture2D, {}, 200);
        world.Asset("lost material", ClassID::Material, {"lost texture"}, 202);
        world.Asset("run-time texture", ClassID::Texture2D);
        // The flag makes this the root that the kept assets hang from. Roots are marked before the
        // mapping is built, so it gets no entry of its own, yet its magnitude still decides
        // between table and map.
        world.Asset("largest", ClassID::Material, {"kept material", "run-time texture"}, largest)
            .SetHideFlags(kKeepHideFlag);
        Collect(false);
        EXPECT_EQ(world.Survivors(),
                  (std::set<std::string>{"kept texture", "kept material", "run-time texture", "largest"}));
    }
}

TEST_F(UnusedAssetCollectionTest, ReportsTheCountsAndTimesOnTheConsole)
{
    World world;
    for (int i = 0; i < 997; ++i)
        world.Asset("kept " + std::to_string(i), ClassID::Material).SetHideFlags(kKeepHideFlag);
    for (int i = 0; i < 3; ++i)
        world.Asset("lost " + std::to_string(i), ClassID::Material);
    // Without a list to fill, the call is used for its count alone. The three lost assets come off
    // it in the expected line.
    const int32_t before = FindAllDerivedObjects(ClassID::Object, nullptr, false);
    LogCapture log;
    // Called directly because Collect would capture the report in a log of its own.
    CollectUnusedAssets(false);
    const std::string console = log.Console();
    const std::string first = "\nUnloading 3 unused Assets to reduce memory usage. Loaded Objects now: " +
                              std::to_string(before - 3) + ".\n";
    // Has to hold before the rest is cut off below: substr throws when the console text is shorter
    // than the offset.
    ASSERT_EQ(console.substr(0, first.size()), first);
    // The two spaces after the MarkObjects time are part of the report's format.
    const std::regex second("Total: [0-9]+\\.[0-9]{6} ms \\(FindLiveObjects: [0-9]+\\.[0-9]{6} ms "
                            "CreateObjectMapping: [0-9]+\\.[0-9]{6} ms MarkObjects: [0-9]+\\.[0-9]{6} ms  "
                            "DeleteObjects: [0-9]+\\.[0-9]{6} ms\\)\n\n");
    EXPECT_TRUE(std::regex_match(console.substr(first.size()), second)) << console;
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(UnusedAssetCollectionTest, AReferencePassThatLoadsAnObjectIsReported)
{
    World world;
    LoadingAsset& asset = LoadingAsset::Create();
    // Makes the asset a root. Unmarked, its references would never be examined and nothing would
    // be loaded.
    asset.SetHideFlags(kKeepHideFlag);
    world.Add("loading", asset);
    LogCapture log;
    CollectUnusedAssets(false);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"UnloadUnusedAssets incorrect caused some assets to load. "
                                        "This can easily cause deadlocks or crashes."}));
    // The collector took its object list before this object was loaded, so it neither marks nor
    // destroys it, and the test has to delete it.
    DeleteObject(FindObjectInInstanceIDMap(asset.loadedID));
}
} // namespace
