/*
 * Moves the project's tags, layer names and sorting layers between stored data and memory, and
 * answers sorting-layer queries. A read resets the process-wide tables, fills them from the stored
 * lists and then locates the default sorting layer; a write takes tags and layer names back from
 * those tables and the sorting layers from the object itself. The queries work on whichever
 * manager sits in the manager context and count indices from its default layer.
 */
#include "Runtime/Core/Objects/Named/TagManager.h"

#include <cstdio>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"

namespace
{
// "Builtin Layer 0" ... "Builtin Layer 7", "User Layer 8" ... "User Layer 31".
const char* LayerFieldName(int32_t index)
{
    // Built once on first use and kept in static storage, so the returned pointers stay valid. The
    // longest text, "Builtin Layer 7", takes 16 bytes with its terminator.
    static const auto names = []
    {
        struct Names
        {
            char text[kLayerCount][20];
        } result;
        for (int32_t i = 0; i < kLayerCount; ++i)
            std::snprintf(result.text[i], sizeof(result.text[i]),
                          i < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", i);
        return result;
    }();
    return names.text[index];
}

const TagManager* ContextTagManager()
{
    return static_cast<const TagManager*>(GetManagerPtrFromContext(kTagManagerIndex));
}

// The entry at the default index plus the relative index, or null.
const SortingLayerEntry* SortingLayerAt(int32_t index)
{
    const TagManager* manager = ContextTagManager();
    if (manager == nullptr)
        return nullptr;
    // Added in 64 bits, since an index near the int32_t limits could overflow a 32-bit sum. With
    // the default at 1, index -1 gives position 0 and -2 gives -1, which is refused.
    const int64_t position = int64_t(manager->GetDefaultSortingLayerIndex()) + index;
    const TagManager::SortingLayers& layers = manager->GetSortingLayers();
    if (position < 0 || position >= static_cast<int64_t>(layers.size()))
        return nullptr;
    return &layers[static_cast<size_t>(position)];
}

// The first entry's position relative to the default index, or 0.
template <class Predicate> int32_t RelativeIndexOfFirst(Predicate matches)
{
    const TagManager* manager = ContextTagManager();
    if (manager == nullptr)
        return 0;
    const TagManager::SortingLayers& layers = manager->GetSortingLayers();
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // With Back, Default, Front stored and the default at 1, Front gives 2 - 1 = 1 and Back
        // gives -1. A result of 0 can mean the default layer or no match.
        if (matches(layers[i]))
            return static_cast<int32_t>(i) - manager->GetDefaultSortingLayerIndex();
    }
    return 0;
}
} // namespace

template <class TransferFunction> void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(userID);
    TRANSFER(uniqueID);
}

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = TransferFunction::IsReading();
    // Must come before the registrations below: the first entry wins, so names left from an
    // earlier read would keep their numbers.
    if constexpr (kReading)
        RegisterDefaultTagsAndLayers();

    core::vector<core::string> tags;
    if constexpr (TransferFunction::IsWriting())
    {
        tags = GetUserTagNames();
        // {Enemy} becomes {Enemy, ""}, while a list already ending in an empty name is left alone,
        // so repeated reads and writes do not grow it.
        if (tags.empty() || !tags.back().empty())
            tags.emplace_back();
    }
    transfer.Transfer(tags, "tags", kMetaSimpleEditor);
    if constexpr (kReading)
    {
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTagName(kFirstUserTag + static_cast<int32_t>(i), tags[i]);
    }

    for (int32_t index = 0; index < kLayerCount; ++index)
    {
        // Built-in layers are transferred too, although reading drops their names, because they
        // are fields of the stored layout.
        core::string name;
        if constexpr (TransferFunction::IsWriting())
            name = LayerIndexToName(index);
        transfer.Transfer(name, LayerFieldName(index),
                          index < kFirstUserLayer ? kMetaNotEditable : kNoMetaFlags);
        // The built-in names always stand.
        if (kReading && index >= kFirstUserLayer)
            RegisterLayerName(index, name);
    }

    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    transfer.Align();
    if constexpr (kReading)
    {
        // The index must follow the freshly read list. Without a userID 0 entry it would stay -1
        // and shift the relative indices, hence the insertion in front.
        FindDefaultSortingLayer();
        if (m_DefaultSortingLayer < 0)
        {
            m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, 0});
            m_DefaultSortingLayer = 0;
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)

void TagManager::SetDefaultSortingLayers()
{
    m_SortingLayers.clear();
    m_SortingLayers.push_back(SortingLayerEntry{"Default", 0, 0});
    m_DefaultSortingLayer = 0;
}

void TagManager::FindDefaultSortingLayer()
{
    m_DefaultSortingLayer = -1;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            m_DefaultSortingLayer = static_cast<int32_t>(i);
            return;
        }
    }
}

const core::string& GetSortingLayerName(int32_t index)
{
    // Static because a reference is returned. A found name refers into the manager's own list and
    // does not outlast its entry.
    static const core::string kEmpty;
    const SortingLayerEntry* entry = SortingLayerAt(index);
    return entry != nullptr ? entry->name : kEmpty;
}

uint32_t GetSortingLayerUserID(int32_t index)
{
    const SortingLayerEntry* entry = SortingLayerAt(index);
    return entry != nullptr ? entry->userID : 0;
}

int32_t GetSortingLayerIndexFromUniqueID(uint32_t uniqueID)
{
    // The default entry made by this code has unique ID 0, so 0 needs no search.
    if (uniqueID == 0)
        return 0;
    return RelativeIndexOfFirst([uniqueID](const SortingLayerEntry& entry)
                                { return entry.uniqueID == uniqueID; });
}

uint32_t GetSortingLayerUniqueIDFromUserID(uint32_t userID)
{
    const TagManager* manager = ContextTagManager();
    if (manager == nullptr)
        return 0;
    for (const SortingLayerEntry& entry : manager->GetSortingLayers())
    {
        if (entry.userID == userID)
            return entry.uniqueID;
    }
    return 0;
}

int32_t GetSortingLayerIndexFromName(core::string_view name)
{
    if (name.empty())
        return 0;
    return RelativeIndexOfFirst([name](const SortingLayerEntry& entry)
                                { return core::string_view(entry.name) == name; });
}
