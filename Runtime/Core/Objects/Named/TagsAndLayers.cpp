/*
 * Keeps the process-wide maps between tag names and numbers and between layer names and indices. A
 * static object registers the callbacks that create and destroy the tables; lookups and
 * registrations go through one accessor and need the tables to exist. RegisterDefaultTagsAndLayers
 * empties them and enters the built-ins, after which a TagManager being read adds the project's
 * entries, so earlier entries win. Name-to-number and number-to-name are filled separately and can
 * disagree after a clash. The layer-pair function works on the caller's masks alone.
 */
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TagManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
// Transparent comparison: lookups take a string view without building a string.
using NameToNumber = core::map<core::string, int32_t, kMemResource, std::less<>>;
using NumberToName = core::map<int32_t, core::string, kMemResource>;

struct TagAndLayerTables
{
    NameToNumber tagNameToTag;
    NumberToName tagToTagName;
    NameToNumber layerNameToIndex;
    core::string layerNames[kLayerCount];
};

// From runtime start-up to shutdown; main thread.
TagAndLayerTables* g_Tables = nullptr;
// Returned by reference for numbers without a name, hence static storage.
const core::string g_EmptyName;

void CreateTables()
{
    g_Tables = VEXEL_NEW(TagAndLayerTables, kMemResource);
}

void DestroyTables()
{
    VEXEL_DELETE(g_Tables, kMemResource);
    g_Tables = nullptr;
}

struct TablesStartup
{
    // Runs during static initialization and merely registers the callbacks; the tables are
    // allocated later, when the init callbacks run.
    TablesStartup() { RegisterInitCleanupCallbacks(&CreateTables, &DestroyTables, 0); }
} g_TablesStartup;

TagAndLayerTables& Tables()
{
    VexelAssert(g_Tables != nullptr);
    return *g_Tables;
}

// The log context of a clash: the TagManager whose data is being registered.
int32_t TagManagerInstanceID()
{
    const Object* manager = GetManagerPtrFromContext(kTagManagerIndex);
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void LogClash(const char* prefix, core::string_view name)
{
    core::string message(prefix);
    message.append(name.data(), name.size());
    message += " already registered";
    DebugStringToFile(message, 0, __FILE__, __LINE__, kLogLog, TagManagerInstanceID(), 0);
}

// Enters name -> number unless the name is present; a present name that is not empty is
// logged with the prefix.
void EnterName(NameToNumber& map, core::string_view name, int32_t number, const char* clashPrefix)
{
    auto found = map.find(name);
    if (found == map.end())
        map.emplace(core::string(name), number);
    else if (!name.empty())
        LogClash(clashPrefix, name);
}
} // namespace

int32_t TagNameToTag(core::string_view name)
{
    const NameToNumber& map = Tables().tagNameToTag;
    auto found = map.find(name);
    return found != map.end() ? found->second : kUndefinedTag;
}

const core::string& TagToTagName(int32_t tag)
{
    const NumberToName& map = Tables().tagToTagName;
    auto found = map.find(tag);
    return found != map.end() ? found->second : g_EmptyName;
}

int32_t LayerNameToIndex(core::string_view name)
{
    const NameToNumber& map = Tables().layerNameToIndex;
    auto found = map.find(name);
    return found != map.end() ? found->second : -1;
}

const core::string& LayerIndexToName(int32_t index)
{
    // The unsigned cast folds both bounds into one test: -1 becomes 4294967295 and fails like 32
    // does.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return g_EmptyName;
    }
    return Tables().layerNames[index];
}

void RegisterTagName(int32_t tag, core::string_view name)
{
    TagAndLayerTables& tables = Tables();
    // The two directions are entered independently. Registering 20000 as "Player" leaves "Player"
    // leading to 6, logs the clash, and still gives 20000 the name "Player".
    EnterName(tables.tagNameToTag, name, tag, "Default GameObject Tag: ");
    if (!tables.tagToTagName.emplace(tag, core::string(name)).second)
        LogClash("Default GameObject Tag for name: ", name);
}

void RegisterLayerName(int32_t index, core::string_view name)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    TagAndLayerTables& tables = Tables();
    EnterName(tables.layerNameToIndex, name, index, "Default GameObject BitMask: ");
    // An empty string marks an unnamed layer, so a layer registered with an empty name can still
    // be named later.
    core::string& layerName = tables.layerNames[index];
    if (layerName.empty())
        layerName.assign(name.data(), name.size());
    else
        LogClash("Default GameObject BitMask for name: ", name);
}

void RegisterDefaultTagsAndLayers()
{
    // Clearing first frees the names and numbers for the entries that follow, and ends any
    // reference handed out by TagToTagName.
    TagAndLayerTables& tables = Tables();
    tables.tagNameToTag.clear();
    tables.tagToTagName.clear();
    tables.layerNameToIndex.clear();
    for (core::string& name : tables.layerNames)
        name.clear();

    // Without a manager in the context this step is skipped and the tables are still filled.
    if (Object* manager = GetManagerPtrFromContext(kTagManagerIndex))
        static_cast<TagManager*>(manager)->SetDefaultSortingLayers();

    RegisterTagName(kUntagged, "Untagged");
    RegisterTagName(kRespawnTag, "Respawn");
    RegisterTagName(kFinishTag, "Finish");
    RegisterTagName(kEditorOnlyTag, "EditorOnly");
    RegisterTagName(kMainCameraTag, "MainCamera");
    RegisterTagName(kGameControllerTag, "GameController");
    RegisterTagName(kPlayerTag, "Player");

    RegisterLayerName(0, "Default");
    RegisterLayerName(1, "TransparentFX");
    RegisterLayerName(2, "Ignore Raycast");
    RegisterLayerName(4, "Water");
    RegisterLayerName(5, "UI");
}

core::vector<core::string> GetUserTagNames()
{
    const NumberToName& map = Tables().tagToTagName;
    core::vector<core::string> names;
    // The map is ordered by number, so the walk starts at 20000, past the built-in tags, and stops
    // after 30000. Tags numbered without gaps thus come back in their stored list order.
    for (auto it = map.lower_bound(kFirstUserTag); it != map.end() && it->first <= kLastUserTag; ++it)
        names.push_back(it->second);
    return names;
}

void SetLayerPairIgnored(uint32_t* layerMasks, int32_t layer1, int32_t layer2, bool ignore)
{
    // For layers 8 and 9, bit 9 changes in mask 8 and bit 8 in mask 9, which keeps the matrix
    // symmetric. With equal layers both statements touch the same bit.
    const uint32_t bit2 = 1u << layer2;
    const uint32_t bit1 = 1u << layer1;
    if (ignore)
    {
        layerMasks[layer1] &= ~bit2;
        layerMasks[layer2] &= ~bit1;
    }
    else
    {
        layerMasks[layer1] |= bit2;
        layerMasks[layer2] |= bit1;
    }
}
