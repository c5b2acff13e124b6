#pragma once

// The global manager that stores the project's tags, layer names and sorting layers. It
// owns the sorting layers; the tag and layer tables it fills when read are process-wide
// (TagsAndLayers.h). Context index 2. Main thread only.

#include <cstdint>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

struct SortingLayerEntry
{
    DECLARE_SERIALIZE(SortingLayerEntry)

    core::string name;
    // 0 marks the default layer.
    uint32_t userID = 0;
    uint32_t uniqueID = 0;
};

template <> struct SerializeTraits<SortingLayerEntry>
{
    static const char* GetTypeString() { return SortingLayerEntry::GetTypeString(); }
    // An empty name's count and the two IDs; bounds entry counts read from outside data.
    static constexpr size_t kMinimumByteSize = 12;
    template <class TransferFunction>
    static void Transfer(SortingLayerEntry& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

class TagManager : public GlobalGameManager
{
public:
    using SortingLayers = core::vector<SortingLayerEntry, kMemResource>;

    explicit TagManager(MemoryLabel label) : GlobalGameManager(label) {}

    // Reading starts over from the built-in tags and layers, registers the stored user tags
    // (20000, 20001, ... in list order) and user layers (8-31; the stored names of layers 0-7
    // are dropped), and gives the sorting layers a "Default" entry (userID 0) in front when
    // none has userID 0. Writing stores what the tables hold, the tag list ending with one
    // empty name.
    DECLARE_OBJECT_SERIALIZE(TagManager)
    int32_t GetClassID() const override { return ClassID::TagManager; }
    bool ClassQuery10() const override { return true; }
    // Does nothing.
    virtual void ReservedHook(int32_t value) { (void)value; }

    const SortingLayers& GetSortingLayers() const { return m_SortingLayers; }
    // The position of the first entry with userID 0.
    int32_t GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayer; }
    // The single entry {"Default", 0, 0}, the default at index 0.
    void SetDefaultSortingLayers();

private:
    void FindDefaultSortingLayer();

    SortingLayers m_SortingLayers;
    int32_t m_DefaultSortingLayer = 0;
};

// Sorting-layer queries on the TagManager of the manager context. Indices are relative to
// the default layer; a value that matches nothing (or no TagManager) gives 0 or "".
const core::string& GetSortingLayerName(int32_t index);
uint32_t GetSortingLayerUserID(int32_t index);
int32_t GetSortingLayerIndexFromUniqueID(uint32_t uniqueID);
uint32_t GetSortingLayerUniqueIDFromUserID(uint32_t userID);
int32_t GetSortingLayerIndexFromName(core::string_view name);
