#include "Runtime/Loading/Testing/TestBundles.h"

#include <map>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The writer's translation of references: the mapped objects by their path IDs; any other
// instance ID 1000 f + p stands for (file ID f, path ID p).
std::map<int32_t, int32_t> g_PathIDs;

FileIDAndPathID MappedReference(int32_t instanceID)
{
    const auto found = g_PathIDs.find(instanceID);
    if (found != g_PathIDs.end())
        return FileIDAndPathID{0, found->second};
    return FileIDAndPathID{instanceID / 1000, instanceID % 1000};
}

std::map<core::string, uint32_t> g_ScriptHashes;

AssetInfo Info(int32_t preloadIndex, int32_t preloadSize, int32_t asset)
{
    AssetInfo info;
    info.preloadIndex = preloadIndex;
    info.preloadSize = preloadSize;
    info.asset = PPtr<Object>(asset);
    return info;
}

void AddEntry(AssetBundle& bundle, const char* name, const AssetInfo& info)
{
    AssetBundleContainerEntry entry;
    entry.first = name;
    entry.second = info;
    bundle.m_Container.entries.push_back(entry);
}

} // namespace

void AddTestAsset(SerializedFileWriter& writer, int64_t pathID, int32_t classID,
                  const std::vector<int32_t>& references)
{
    TestAsset asset(kMemBaseObject, classID);
    for (int32_t reference : references)
        asset.m_References.push_back(PPtr<Object>(reference));
    writer.AddObject(pathID, asset);
}

dynamic_array<uint8_t> WriteTestBundleFile(const TestBundleSettings& settings)
{
    ScopedHookOverride<PersistentManagerHooks> references;
    references.Entries().instanceIDToLocalFileID = &MappedReference;

    SerializedFileWriter writer;
    if (settings.withBundleObject)
    {
        AssetBundle bundle(kMemBaseObject);
        bundle.m_PreloadTable = {PPtr<Object>(kTestBundleTextureID), PPtr<Object>(kTestBundleHeroID),
                                 PPtr<Object>(kTestBundleHeroComponentID),
                                 PPtr<Object>(kTestBundleHeroTransformID)};
        AddEntry(bundle, "dup", Info(0, 0, kTestBundleTextureID));
        AddEntry(bundle, "dup", Info(0, 1, kTestBundleMaterialID));
        AddEntry(bundle, "hero", Info(1, 3, kTestBundleHeroID));
        AddEntry(bundle, "material", Info(0, 1, kTestBundleMaterialID));
        AddEntry(bundle, "texture", Info(0, 0, kTestBundleTextureID));
        AddEntry(bundle, "Upper", Info(0, 0, kTestBundleTextureID));
        bundle.m_MainAsset = Info(0, 1, kTestBundleMaterialID);
        bundle.m_ScriptCompatibility.assign(settings.scripts.begin(), settings.scripts.end());
        bundle.m_ClassCompatibility.assign(settings.classes.begin(), settings.classes.end());
        bundle.m_RuntimeCompatibility = settings.runtimeCompatibility;
        if (settings.bundleLocalID == 2)
            AddTestAsset(writer, 1, ClassID::Texture2D);
        writer.AddObject(settings.bundleLocalID, bundle);
    }
    AddTestAsset(writer, kTestBundleTextureID, ClassID::Texture2D);
    AddTestAsset(writer, kTestBundleMaterialID, ClassID::Material, {kTestBundleTextureID});
    {
        SceneBuilder scene;
        GameObject& hero = scene.CreateGameObject("hero");
        Component& component = AddReferencingComponent(scene, hero, {kTestBundleTextureID});
        g_PathIDs = {{hero.GetInstanceID(), kTestBundleHeroID},
                     {component.GetInstanceID(), kTestBundleHeroComponentID},
                     {hero.GetTransform()->GetInstanceID(), kTestBundleHeroTransformID}};
        writer.AddObject(kTestBundleHeroID, hero);
        writer.AddObject(kTestBundleHeroComponentID, component);
        writer.AddObject(kTestBundleHeroTransformID, *hero.GetTransform());
        g_PathIDs.clear();
    }
    return writer.Write();
}

WebArchiveWriter TestBundleArchive(core::string_view fileName, bool compressed,
                                   const TestBundleSettings& settings)
{
    WebArchiveWriter writer;
    writer.compressed = compressed;
    writer.AddFile(fileName, WriteTestBundleFile(settings));
    return writer;
}

ScriptTypeHandle TestScriptType(int32_t classID)
{
    // One stable address per class ID.
    static std::map<int32_t, int32_t> types;
    return &types.emplace(classID, classID).first->second;
}

AssetBundleScriptingHooks TestBundleScriptingHooks()
{
    AssetBundleScriptingHooks hooks;
    hooks.isObjectOfScriptType = [](Object& object, ScriptTypeHandle type)
    { return IsDerivedFromClassID(object.GetClassID(), *static_cast<const int32_t*>(type)); };
    hooks.findComponentOfScriptType = [](GameObject& gameObject, ScriptTypeHandle type) -> Object*
    { return gameObject.QueryComponentDerivedFrom(*static_cast<const int32_t*>(type)); };
    hooks.findScriptSerializationHash = [](const AssetBundleScriptInfo& script, uint32_t& hash)
    {
        const auto found = g_ScriptHashes.find(script.className);
        if (found == g_ScriptHashes.end())
            return false;
        hash = found->second;
        return true;
    };
    return hooks;
}

void SetTestScriptHash(const core::string& className, uint32_t hash)
{
    g_ScriptHashes[className] = hash;
}

void ClearTestScriptHashes()
{
    g_ScriptHashes.clear();
}
