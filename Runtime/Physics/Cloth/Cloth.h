#pragma once

// The base of the cloth components: the simulation settings and their validated setters,
// the simulation mesh made from a Mesh (welded positions, 16-bit indices, normals, the remap
// back to the mesh's own vertices, the per-vertex render attributes), the kit cloth's
// cooking, descriptor and receive buffers, the copy of the kit's results into the drawn
// arrays, the per-step external and random acceleration, and pausing. The subclasses build
// the kit cloth (Create). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class Mesh;

namespace Vexel
{
class Cloth : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Cloth;
    // Drawn and simulated vertices stop here: the indices are 16-bit.
    static constexpr uint32_t kMaxVertices = 65536;

    explicit Cloth(MemoryLabel label);
    ~Cloth() override;

    // Stored: m_BendingStiffness, m_StretchingStiffness, m_Damping, m_Thickness, m_UseGravity,
    // m_SelfCollision (then 4-byte alignment), m_ExternalAcceleration, m_RandomAcceleration.
    DECLARE_OBJECT_SERIALIZE(Cloth)
    int32_t GetClassID() const override { return kClassID; }
    // Registers the restart of the shared random sequence after every level load.
    static void InitializeClass();
    static void CleanupClass();

    void PostLoad(int32_t mode) override;
    void Reset() override;
    void Deactivate(int32_t operation) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Copies the kit's latest results into the drawn arrays (torn vertices, positions and
    // normals through the remap, appended indices).
    virtual void UpdateRenderBuffers();
    virtual void Pause();
    virtual void Resume();
    // Builds the kit cloth.
    virtual void Create() = 0;
    // Releases the kit cloth; the six counts become 0, the arrays keep their memory.
    virtual void Cleanup();

    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetDamping() const { return m_Damping; }
    float GetThickness() const { return m_Thickness; }
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetSelfCollision() const { return m_SelfCollision; }
    Vector3f GetExternalAcceleration() const { return m_ExternalAcceleration; }
    Vector3f GetRandomAcceleration() const { return m_RandomAcceleration; }
    // Each validates (an error and the clamped value), stores, asks for a wake-up when the
    // value changed and reaches a live kit cloth at once.
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetDamping(float value);
    void SetThickness(float value);
    void SetUseGravity(bool value);
    void SetSelfCollision(bool value);
    void SetExternalAcceleration(const Vector3f& value);
    void SetRandomAcceleration(const Vector3f& value);

    // A reason for pausing from the renderer (true while it is invisible). The cloth is paused
    // while it is disabled or the renderer asks.
    void Suspend(bool add);
    bool IsPaused() const { return m_Paused; }
    PhysKit::Cloth* GetKitCloth() const { return m_KitCloth; }

    // What the renderer and the script API read.
    const Vector3f* GetDrawnPositions() const { return m_DrawnPositions->data(); }
    const Vector3f* GetDrawnNormals() const { return m_DrawnNormals->data(); }
    const uint16_t* GetDrawnIndices() const { return m_DrawnIndices->data(); }
    size_t GetDrawnPositionCapacity() const { return m_DrawnPositions->size(); }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    dynamic_array<ColorRGBA32>& GetColors() { return m_Colors; }
    const dynamic_array<uint16_t>& GetRemap() const { return m_Remap; }
    const dynamic_array<uint16_t>& GetParentIndices() const { return m_ParentIndices; }
    const dynamic_array<Vector3f>& GetSimulationPositions() const { return m_SimulationPositions; }
    const dynamic_array<Vector3f>& GetSimulationNormals() const { return m_SimulationNormals; }
    const dynamic_array<uint16_t>& GetSimulationIndices() const { return m_SimulationIndices; }
    bool DrawsSimulationArrays() const { return m_DrawnPositions == &m_SimulationPositions; }
    // Counts the simulation meshes built: drawn indices of another build differ even where
    // their address and count do not.
    uint32_t GetMeshGeneration() const { return m_MeshGeneration; }
    uint32_t GetSyncedVertexCount() const { return m_SyncedVertexCount; }
    uint32_t GetSyncedIndexCount() const { return m_SyncedIndexCount; }
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    // Non-zero while results the renderer has not taken wait; the renderer sets it to 0.
    uint32_t GetKitVertexCount() const { return m_KitVertexCount; }
    void ClearKitVertexCount() { m_KitVertexCount = 0; }

    // The shared random sequence of the random acceleration: one xorshift128 draw, and the
    // start state (also after every level load).
    static uint32_t DrawRandom();
    static void ResetRandom();
    // The acceleration a step pushes: e + r (1 - u) - r u per axis, u from the draws.
    static Vector3f RandomizedAcceleration(const Vector3f& external, const Vector3f& amplitude);

protected:
    // The wake-up counter the kit gets whenever the engine wakes a cloth.
    static constexpr float kWakeCounter = 0.39999998f;

    // Welds the mesh into the simulation arrays, keeps or drops the remap, sizes the receive
    // and render buffers for tearCapacityFactor and copies normals and render attributes;
    // toWorld brings positions, normals and tangents to world space. False when the mesh
    // cannot be converted.
    bool BuildSimulationMesh(bool toWorld, bool simulationOnly, int tearCapacityFactor);
    // The receive buffers, the cooked mesh and the base's settings and flags.
    void FillClothDescriptor(PhysKit::ClothDesc& desc, bool tearable);
    void FillMeshData(PhysKit::MeshData& data);
    PhysKit::ClothMesh* CookClothMesh(bool tearable);
    // flags |= set, then &= ~clear, through the kit cloth's setFlags.
    void ChangeKitFlags(uint32_t set, uint32_t clear);
    // On: the kit's setter with the value, then the flag set; off: the flag cleared. Nothing
    // without a kit cloth.
    void SetKitValueAndFlag(bool on, void (PhysKit::Cloth::*set)(float), float value, uint32_t flag);
    void SetWakeRequested(bool changed)
    {
        if (changed)
            m_WakeRequested = true;
    }
    bool IsGameObjectActive() const;

    PPtr<Mesh> m_Mesh;
    PhysKit::Cloth* m_KitCloth = nullptr;
    PhysKit::Scene* m_KitScene = nullptr;
    bool m_WakeRequested = false;
    uint32_t m_SyncedVertexCount = 0;
    uint32_t m_KitVertexCount = 0;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_SyncedIndexCount = 0;
    uint32_t m_KitIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    uint32_t m_KitParentIndexCount = 0;
    uint32_t m_MeshGeneration = 0;

private:
    void UpdatePause();
    // Torn vertices (kit count above the synced one) into the drawn arrays.
    void TakeTornVertices(uint32_t synced, uint32_t kit);

    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    // The two reasons for pausing: the component is disabled, the renderer is invisible.
    bool m_PausedWhileDisabled = false;
    bool m_PausedByRenderer = false;
    bool m_Paused = false;

    dynamic_array<Vector3f> m_SimulationPositions;
    dynamic_array<Vector3f> m_RenderPositions;
    dynamic_array<Vector3f>* m_DrawnPositions = &m_SimulationPositions;
    dynamic_array<Vector3f> m_SimulationNormals;
    dynamic_array<Vector3f> m_RenderNormals;
    dynamic_array<Vector3f>* m_DrawnNormals = &m_SimulationNormals;
    dynamic_array<uint16_t> m_SimulationIndices;
    dynamic_array<uint16_t> m_RenderIndices;
    dynamic_array<uint16_t>* m_DrawnIndices = &m_SimulationIndices;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<ColorRGBA32> m_Colors;
    dynamic_array<uint16_t> m_ParentIndices;
    dynamic_array<uint16_t> m_Remap;
    // For every simulation vertex the first drawn vertex that shows it (with a remap).
    dynamic_array<uint16_t> m_FirstDrawnVertex;
    BehaviourListNode m_FixedUpdateNode;
};
} // namespace Vexel
