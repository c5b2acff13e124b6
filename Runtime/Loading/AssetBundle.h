#pragma once

// The table of contents stored in every asset bundle (class ID 142): asset names to the
// bundle's objects, the objects each asset needs loaded first (its preload range of
// m_PreloadTable), the main asset, and the compatibility data that decides whether a
// bundle built by another build of the engine may be loaded. Opening bundles is
// AssetBundleLoading.h; unloading them is AssetBundleOperations.h. Main thread.
//
// Lookups by type take the managed class asked for as an opaque handle (ScriptTypeHandle):
// whether an object is of that class is the scripting runtime's answer, reached through
// AssetBundleScriptingHooks.

#include <cstdint>
#include <memory>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SortedPairArray.h"

class GameObject;
class WebStream;

// The managed class a lookup asks for, opaque below the scripting bridge.
using ScriptTypeHandle = const void*;

// One asset: its preload range and the asset itself.
struct AssetInfo
{
    DECLARE_SERIALIZE(AssetInfo)

    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;
};

// A script class whose serialized layout the bundle depends on.
struct AssetBundleScriptInfo
{
    DECLARE_SERIALIZE(AssetBundleScriptInfo)

    core::string className;
    core::string nameSpace;
    core::string assemblyName;
    uint32_t hash = 0;
};

// An engine class whose serialized layout the bundle depends on.
struct AssetBundleClassHash
{
    DECLARE_SERIALIZE(pair)

    int32_t first = 0;
    uint32_t second = 0;
};

// One m_Container entry.
struct AssetBundleContainerEntry
{
    DECLARE_SERIALIZE(pair)

    core::string first;
    AssetInfo second;
};

// The m_Container multimap as an array sorted by name: equal names keep their order.
using AssetBundleContainer = SortedPairArray<AssetBundleContainerEntry>;

// One file of an uncompressed bundle opened from disk: its name and where it lies in the
// bundle file.
struct AssetBundleFile
{
    core::string name;
    uint32_t position = 0;
    uint32_t size = 0;
};
using AssetBundleFileList = core::vector<AssetBundleFile, kMemFile>;

// What the bundle's lookups and checks ask of the scripting runtime, which sits above this
// library, in HookSlot<AssetBundleScriptingHooks> (Runtime/Core/Interfaces/HookSlot.h).
// Owner: the script classes (AssetBundleScripting.h). Empty entries: no object is of any script
// type, no game object has a component of one, no script class is loaded (so script
// entries are never checked).
struct AssetBundleScriptingHooks
{
    // Whether the object's managed wrapper's class is the type or derives from it.
    bool (*isObjectOfScriptType)(Object& object, ScriptTypeHandle type) = nullptr;
    // The game object's first component whose managed class is the type or derives from it.
    Object* (*findComponentOfScriptType)(GameObject& gameObject, ScriptTypeHandle type) = nullptr;
    // The running script class's serialization hash; false when the class is not loaded.
    bool (*findScriptSerializationHash)(const AssetBundleScriptInfo& script, uint32_t& hash) = nullptr;
};

// What bundles ask of the player build, in HookSlot<AssetBundleBuildHooks>. Owner: the
// player engine (BundleCompatibility.cpp).
struct AssetBundleBuildHooks
{
    // The player build's hash of an engine class's serialized layout (0 for a class it does
    // not list); empty: 0, which never fails a check.
    uint32_t (*runtimeClassHash)(int32_t classID) = nullptr;
};

class AssetBundle : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::AssetBundle;
    using Super = NamedObject;
    using Range = AssetBundleContainer::Range;

    // Hide flags 4.
    explicit AssetBundle(MemoryLabel label);
    // Releases the web stream.
    ~AssetBundle() override;

    // Version 3, after the named object's part: "m_PreloadTable", "m_Container",
    // "m_MainAsset", "m_ScriptCompatibility", "m_ClassCompatibility",
    // "m_RuntimeCompatibility". Reading sets m_RuntimeCompatibility to 0 first and keeps
    // every container entry, equal names in reading order.
    DECLARE_OBJECT_SERIALIZE(AssetBundle)
    int32_t GetClassID() const override { return ClassID::AssetBundle; }
    bool ClassQuery10() const override { return true; }

    // The entries stored under the lower-case form of name; only lower-case names can be
    // found.
    Range GetPathRange(core::string_view name) const;
    bool Contains(core::string_view name) const;
    // The first object of the name's entries that is of the type (or a game object's
    // component of it), after its preload range is loaded; null for none.
    Object* Load(core::string_view name, ScriptTypeHandle type);
    // Every such object over the whole container.
    core::vector<Object*> LoadAll(ScriptTypeHandle type);
    // The main asset, after its preload range is loaded.
    Object* GetMainAsset();
    // Loads the m_PreloadTable entries index to index + size - 1 in order; entries outside
    // the table are skipped.
    void PreloadRange(int32_t preloadIndex, int32_t preloadSize);
    // False with the error text when the bundle was built for other script or class layouts
    // or an older runtime; the mismatching hashes are logged as warnings.
    bool CheckCompatibility(core::string_view bundleName, core::string& error) const;

    // The archive the bundle was read from, retained, or null. Main thread.
    WebStream* GetWebStream() const { return m_WebStream; }
    void SetWebStream(WebStream* stream);
    // Owned; freed by the unloading of the bundle, which takes it.
    AssetBundleFileList* GetFileList() const { return m_FileList.get(); }
    void SetFileList(std::unique_ptr<AssetBundleFileList> list) { m_FileList = std::move(list); }
    std::unique_ptr<AssetBundleFileList> TakeFileList() { return std::move(m_FileList); }
    // The version of a bundle loaded from the download cache, -1 for others.
    int32_t GetCacheVersion() const { return m_CacheVersion; }
    void SetCacheVersion(int32_t version) { m_CacheVersion = version; }

    uint32_t m_RuntimeCompatibility = 1;
    core::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    core::vector<AssetBundleClassHash> m_ClassCompatibility;
    AssetInfo m_MainAsset;
    core::vector<PPtr<Object>> m_PreloadTable;
    AssetBundleContainer m_Container;

private:
    void CollectObjects(Range range, ScriptTypeHandle type, core::vector<Object*>& result, bool firstOnly);

    WebStream* m_WebStream = nullptr;
    std::unique_ptr<AssetBundleFileList> m_FileList;
    int32_t m_CacheVersion = -1;
};
