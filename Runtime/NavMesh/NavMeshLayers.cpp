/*
 * Fills, stores and looks up the layer table, and passes cost changes on to the navigation
 * manager. Reset gives every entry its default, while Transfer visits the entries in index order
 * under generated field names. The two cost accessors share one range check. A cost set through
 * SetLayerCost reaches an installed manager at once, whereas Reset and Transfer write only the
 * table.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/NavMesh/NavMeshManager.h"

namespace
{
// The editor's view of a field: read-only unless its edit bit is set.
constexpr TransferMetaFlags kMetaEditable = 0;
constexpr TransferMetaFlags kMetaFixed = 0x10;
constexpr TransferMetaFlags kMetaEditType = 0x11;

bool InRange(int32_t index)
{
    return index >= 0 && index < NavMeshLayers::kLayerCount;
}
} // namespace

template <class TransferFunction> void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // Both flags come from the editType held before this transfer, since that field is transferred
    // last. With editType 1 the name is editable and the cost is fixed.
    transfer.Transfer(name, "name", (editType & kEditName) != 0 ? kMetaEditable : kMetaFixed);
    transfer.Transfer(cost, "cost", (editType & kEditCost) != 0 ? kMetaEditable : kMetaFixed);
    transfer.Transfer(editType, "editType", kMetaEditType);
}

NavMeshLayers::NavMeshLayers(MemoryLabel label) : GlobalGameManager(label) {}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

template <class TransferFunction> void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    char fieldName[32];
    for (int i = 0; i < kLayerCount; ++i)
    {
        // The buffer is rewritten on each pass; the longest name, "Built-in Layer 2", takes 17 of
        // its 32 bytes with the terminator.
        if (i < kBuiltinLayerCount)
            std::snprintf(fieldName, sizeof(fieldName), "Built-in Layer %d", i);
        else
            std::snprintf(fieldName, sizeof(fieldName), "User Layer %d", i - kBuiltinLayerCount);
        transfer.Transfer(m_Layers[i], fieldName);
    }
}

void NavMeshLayers::Reset()
{
    GlobalGameManager::Reset();
    static const struct
    {
        const char* name;
        float cost;
        int32_t editType;
    } kBuiltin[kBuiltinLayerCount] = {
        {"Default", 1.0f, NavMeshLayerData::kEditCost},
        {"Not Walkable", 1.0f, 0},
        {"Jump", 2.0f, NavMeshLayerData::kEditCost},
    };
    for (int i = 0; i < kLayerCount; ++i)
    {
        NavMeshLayerData& layer = m_Layers[i];
        if (i < kBuiltinLayerCount)
        {
            layer.name = kBuiltin[i].name;
            layer.cost = kBuiltin[i].cost;
            layer.editType = kBuiltin[i].editType;
        }
        else
        {
            layer.name.clear();
            layer.cost = 1.0f;
            layer.editType = NavMeshLayerData::kEditName | NavMeshLayerData::kEditCost;
        }
    }
}

void NavMeshLayers::SetLayerCost(int32_t index, float cost)
{
    if (!InRange(index))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    // With no manager installed the table alone keeps the cost, and polygon path searches read it
    // from there.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->SetAreaCost(index, cost);
}

float NavMeshLayers::GetLayerCost(int32_t index) const
{
    if (!InRange(index))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

int32_t NavMeshLayers::GetLayerIndex(const char* name) const
{
    // Null is replaced here because strlen must not be given a null pointer.
    const char* wanted = name != nullptr ? name : "";
    const size_t length = std::strlen(wanted);
    for (int i = 0; i < kLayerCount; ++i)
    {
        const core::string& own = m_Layers[i].name;
        // The length test comes first, so memcmp stays inside both strings and "Jump" does not
        // match "Jumper".
        if (own.size() == length && std::memcmp(own.data(), wanted, length) == 0)
            return i;
    }
    return -1;
}

NavMeshLayers* GetNavMeshLayers()
{
    return static_cast<NavMeshLayers*>(GetManagerPtrFromContext(kNavMeshLayersIndex));
}
