#pragma once

// The project's table of the 32 navigation layers (areas): a name, a traversal cost and an
// edit type each. Layers 0..2 are built in, 3..31 are the user's. A global manager, reached
// through the manager context (index 15). Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/ObjectTransfer.h"

struct NavMeshLayerData
{
    static const char* GetTypeString() { return "NavMeshLayerData"; }
    // Bit 0: the name may be edited; bit 1: the cost may be edited.
    enum EditType : int32_t
    {
        kEditName = 1,
        kEditCost = 2,
    };

    core::string name;
    float cost = 1.0f;
    int32_t editType = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class NavMeshLayers : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID::NavMeshLayers;
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    explicit NavMeshLayers(MemoryLabel label);

    // Stored: "Built-in Layer 0".."Built-in Layer 2", then "User Layer 0".."User Layer 28".
    DECLARE_OBJECT_SERIALIZE(NavMeshLayers)
    int32_t GetClassID() const override { return kClassID; }
    // The default table: "Default" (cost 1, cost editable), "Not Walkable" (1, fixed),
    // "Jump" (2, cost editable), then unnamed user layers of cost 1, fully editable.
    void Reset() override;

    // Outside 0..31: "Index out of bounds" is logged and nothing changes. Otherwise the cost
    // is stored and the navigation manager, when there is one, is told.
    void SetLayerCost(int32_t index, float cost);
    // Outside 0..31: "Index out of bounds" is logged and the answer is 0.
    float GetLayerCost(int32_t index) const;
    // The lowest layer whose name equals name byte for byte; -1 when none does.
    int32_t GetLayerIndex(const char* name) const;

    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// The context's table, or null when it has none.
NavMeshLayers* GetNavMeshLayers();
