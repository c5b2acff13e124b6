/*
 * Serializes a bundle's table of contents and answers lookups against it. Reading fills the tables
 * and sorts the container by name, which the binary search behind name lookups relies on. Lookups
 * by type pass a range of that container to one shared routine, which asks the scripting hooks
 * about each object and loads a match's preload range before handing it out. The compatibility
 * check compares the stored hashes with those the hooks report and changes nothing in the bundle.
 */
#include "Runtime/Loading/AssetBundle.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
// Entries of the slot may be null, so each use tests the entry before calling it.
const AssetBundleScriptingHooks& ScriptingHooks()
{
    return HookSlot<AssetBundleScriptingHooks>::Get();
}

constexpr uint32_t kAssetBundleHideFlags = 4;
} // namespace

template <class TransferFunction> void AssetInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(preloadIndex);
    TRANSFER(preloadSize);
    TRANSFER(asset);
}

template <class TransferFunction> void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    TRANSFER(className);
    TRANSFER(nameSpace);
    TRANSFER(assemblyName);
    TRANSFER(hash);
}

template <class TransferFunction> void AssetBundleClassHash::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}

template <class TransferFunction> void AssetBundleContainerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(first);
    TRANSFER(second);
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // A new object starts with 1 here. Clearing it first means a read never starts from that
    // passing value, as 0 is what CheckCompatibility refuses.
    if constexpr (TransferFunction::IsReading())
        m_RuntimeCompatibility = 0;
    TRANSFER(m_PreloadTable);
    transfer.Transfer(m_Container, "m_Container");
    TRANSFER(m_MainAsset);
    TRANSFER(m_ScriptCompatibility);
    TRANSFER(m_ClassCompatibility);
    TRANSFER(m_RuntimeCompatibility);
    // EqualRange needs the entries in key order, so they are sorted before a lookup can run.
    if constexpr (TransferFunction::IsReading())
        m_Container.SortByKey();
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

AssetBundle::AssetBundle(MemoryLabel label) : NamedObject(label)
{
    SetHideFlags(kAssetBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void AssetBundle::SetWebStream(WebStream* stream)
{
    // The new stream is retained before the old one is released: if both are the same stream and
    // this bundle holds its last reference, the other order would destroy it. Null just drops the
    // current stream.
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

AssetBundle::Range AssetBundle::GetPathRange(core::string_view name) const
{
    // Only the name asked for is lowered, not the stored keys: asking for "UI/Button" finds an
    // entry "ui/button", but an entry stored as "UI/Button" is out of reach.
    return m_Container.EqualRange(ToLower(name));
}

bool AssetBundle::Contains(core::string_view name) const
{
    const Range range = GetPathRange(name);
    return range.first != range.second;
}

// The range is clamped to the table. With 10 entries, index 8 and size 5 load entries 8 and 9;
// index -2 and size 5 load 0 to 2. A negative size puts the end before the beginning and loads
// nothing.
void AssetBundle::PreloadRange(int32_t preloadIndex, int32_t preloadSize)
{
    // Both values come from the bundle's file.
    const int64_t begin = std::max<int64_t>(preloadIndex, 0);
    // The sum is made in 64 bits, since two large int32_t values would overflow before the clamp.
    const int64_t end =
        std::min<int64_t>(int64_t(preloadIndex) + preloadSize, int64_t(m_PreloadTable.size()));
    for (int64_t i = begin; i < end; ++i)
        InstanceIDToObject(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
}

// Appends matches in container order, so by name. Two names for one asset add it twice unless
// firstOnly ends the walk.
void AssetBundle::CollectObjects(Range range, ScriptTypeHandle type, core::vector<Object*>& result,
                                 bool firstOnly)
{
    for (auto it = range.first; it != range.second; ++it)
    {
        const AssetInfo& info = it->second;
        Object* object = InstanceIDToObject(info.asset.GetInstanceID());
        // An entry whose object can't be had is skipped, and its preload range stays unloaded.
        if (object == nullptr)
            continue;
        if (ScriptingHooks().isObjectOfScriptType != nullptr &&
            ScriptingHooks().isObjectOfScriptType(*object, type))
        {
            PreloadRange(info.preloadIndex, info.preloadSize);
            result.push_back(object);
            if (firstOnly)
                return;
        }
        // Without firstOnly, a game object that matched above is also searched for a component, so
        // one entry can add two results.
        if (ScriptingHooks().findComponentOfScriptType != nullptr &&
            IsDerivedFromClassID(object->GetClassID(), ClassID::GameObject))
        {
            if (Object* component =
                    ScriptingHooks().findComponentOfScriptType(static_cast<GameObject&>(*object), type))
            {
                PreloadRange(info.preloadIndex, info.preloadSize);
                result.push_back(component);
                if (firstOnly)
                    return;
            }
        }
    }
}

Object* AssetBundle::Load(core::string_view name, ScriptTypeHandle type)
{
    core::vector<Object*> found;
    CollectObjects(GetPathRange(name), type, found, true);
    return found.empty() ? nullptr : found.front();
}

core::vector<Object*> AssetBundle::LoadAll(ScriptTypeHandle type)
{
    core::vector<Object*> found;
    CollectObjects({m_Container.entries.begin(), m_Container.entries.end()}, type, found, false);
    return found;
}

Object* AssetBundle::GetMainAsset()
{
    PreloadBundleAsset(*this, "");
    // There is no type test here, unlike in Load.
    return InstanceIDToObject(m_MainAsset.asset.GetInstanceID());
}

// Scripts are checked first, then engine classes, then the runtime value. A stage logs all its
// mismatches before it fails, and error is written only on failure.
bool AssetBundle::CheckCompatibility(core::string_view bundleName, core::string& error) const
{
    // The %s formats need a terminated string, which a string_view doesn't promise.
    const core::string name(bundleName);
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility)
    {
        uint32_t runtimeHash = 0;
        if (ScriptingHooks().findScriptSerializationHash == nullptr ||
            !ScriptingHooks().findScriptSerializationHash(script, runtimeHash))
            continue;
        if (runtimeHash != script.hash)
        {
            WarningString(
                Format("AssetBundle loading failed because the %s script serialization hash does not "
                       "match. Supported: %08x, loading: %08x\n",
                       script.className.c_str(), runtimeHash, script.hash));
            scriptsMatch = false;
        }
    }
    if (!scriptsMatch)
    {
        error =
            Format("The asset bundle '%s' could not be loaded because it references scripts that are not "
                   "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                   name.c_str());
        return false;
    }

    bool classesMatch = true;
    for (const AssetBundleClassHash& entry : m_ClassCompatibility)
    {
        const auto runtimeClassHash = HookSlot<AssetBundleBuildHooks>::Get().runtimeClassHash;
        const uint32_t playerHash = runtimeClassHash != nullptr ? runtimeClassHash(entry.first) : 0;
        // A hash of 0 means there is nothing to compare with, so the class passes whatever the
        // bundle stores.
        if (playerHash != 0 && playerHash != entry.second)
        {
            const char* className = ClassIDToString(entry.first);
            WarningString(
                Format("AssetBundle loading failed because the %s class serialization hash does not "
                       "match. Supported: %08x, loading: %08x\n",
                       className != nullptr ? className : "", playerHash, entry.second));
            classesMatch = false;
        }
    }
    if (!classesMatch)
    {
        error = Format("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                       "incompatible version. Rebuild the AssetBundle to fix this error.",
                       name.c_str());
        return false;
    }

    if (m_RuntimeCompatibility == 0)
    {
        error =
            Format("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                   "version of the Vexel runtime. Rebuild the AssetBundle to fix this error.",
                   name.c_str());
        return false;
    }
    return true;
}
