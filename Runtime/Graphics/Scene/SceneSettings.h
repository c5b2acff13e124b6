#pragma once

// The level manager at manager-context index 17 (class ID 29) that carries the level's baked
// occlusion data and the two tables that turn the occlusion kit's object and gate numbers
// into renderers and occlusion portals. Reading a level's settings makes the renderer scene
// bind the new data before the next camera renders. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class Renderer;
class OcclusionPortal;
struct OcclusionData;

// The renderer and portal classes are built above this folder; their references name them.
template <> struct PPtrClassName<Renderer>
{
    static const char* Get() { return "Renderer"; }
};
template <> struct PPtrClassName<OcclusionPortal>
{
    static const char* Get() { return "OcclusionPortal"; }
};

class SceneSettings : public LevelGameManager
{
public:
    using RendererTable = dynamic_array<PPtr<Renderer>>;
    using PortalTable = dynamic_array<PPtr<OcclusionPortal>>;

    explicit SceneSettings(MemoryLabel label)
        : LevelGameManager(label), m_PVSObjectsArray(label), m_PVSPortalsArray(label)
    {
    }
    // Unbinds the scene when it is bound to this object's data, then releases the data.
    ~SceneSettings() override;
    DECLARE_OBJECT_SERIALIZE(SceneSettings)
    int32_t GetClassID() const override { return ClassID::SceneSettings; }
    void PostLoad(int32_t mode) override;

    // Null when the level has none, or the kit refused what it had.
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    // A kit object's user ID indexes this table.
    const RendererTable& GetPVSObjectsArray() const { return m_PVSObjectsArray; }
    // A kit gate's user ID minus the length of the objects table indexes this one.
    const PortalTable& GetPVSPortalsArray() const { return m_PVSPortalsArray; }

private:
    // The data's bytes as the kit gives them; none without data.
    void WriteOcclusionBytes(dynamic_array<uint8_t>& bytes) const;
    void SetOcclusionBytes(const dynamic_array<uint8_t>& bytes);
    void ReleaseOcclusionData();

    OcclusionData* m_OcclusionData = nullptr;
    RendererTable m_PVSObjectsArray;
    PortalTable m_PVSPortalsArray;
};

// The manager at manager-context index 17, or null.
SceneSettings* TryGetSceneSettings();

template <class TransferFunction> void SceneSettings::Transfer(TransferFunction& transfer)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if constexpr (TransferFunction::IsWriting())
        WriteOcclusionBytes(bytes);
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SetOcclusionBytes(bytes);
    TRANSFER(m_PVSObjectsArray);
    TRANSFER(m_PVSPortalsArray);
}
