#pragma once

// The renderer of the particle system on its game object (class 199). It owns no particles:
// at draw time it reads its system's live store and those of the child systems without a
// renderer of their own, optionally sorts them, and writes camera-facing quads (view space,
// drawn with the identity view) or copies of up to four meshes into the device's dynamic
// buffer in chunks. Several particle renderers sharing a pass draw as one chunk through the
// batcher's run. Its local bounds are the particle bounds the system hands over after each
// step. Main thread; every draw entry completes the particle jobs first.
//
// Files: ParticleSystemRenderer.cpp (life cycle, stored form, mesh cache, bounds),
// ParticleRendererDraw.cpp (draws, runs, gathering, sorting), ParticleGeometry.cpp (the
// set-up and vertex writers declared here).

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Particles/ParticleGeometry.h"

class ParticleSystem;

class ParticleSystemRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::ParticleSystemRenderer;
    // Quads one chunk holds: 21,332 vertices, 31,998 indices' worth of the shared quad list.
    static constexpr uint32_t kMaxChunkParticles = 5333;
    // A mesh-mode chunk stays below both.
    static constexpr uint32_t kMaxMeshChunkVertices = 65536;
    static constexpr uint32_t kMaxMeshChunkIndices = 32000;
    static constexpr int kMeshSlots = 4;

    explicit ParticleSystemRenderer(MemoryLabel label);
    ~ParticleSystemRenderer() override;
    DECLARE_OBJECT_SERIALIZE(ParticleSystemRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // The handlers of the meshes' deletion and modification.
    static void InitializeClass();

    void Reset() override;
    // m_MaxParticleSize not below 0 (NaN 0), m_NormalDirection within [0, 1].
    void CheckConsistency() override;
    void PostLoad(int32_t mode) override;
    void UpdateSceneMembership() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    float GetSortingFudge() const override { return m_Fields.sortingFudge; }
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;
    // Mesh mode draws through chunks of its own and is not batched.
    BatchRender GetBatchRender() const override
    {
        return m_Fields.renderMode != kParticleMesh ? &RenderMultiple : nullptr;
    }
    // The batcher's run: particle counts fill shared chunks of at most kMaxChunkParticles;
    // a mesh-mode renderer (should one be handed over) ends the run and draws alone.
    static void RenderMultiple(const DrawBatchEntry* entries, int32_t count,
                               const VertexChannelMap& channels);

    const ParticleRendererFields& GetFields() const { return m_Fields; }
    // Stores the fields as given (scripts set them unclamped) and tells the system.
    void SetFields(const ParticleRendererFields& fields);
    int32_t GetMesh(int slot) const { return m_Meshes[slot].GetInstanceID(); }
    // Slot 0 is the script's mesh; setting any slot rebuilds the cache.
    void SetMesh(int slot, int32_t meshInstanceID);
    // The packed cache: usable meshes (one sub-mesh, indices inside the vertices) in slot
    // order, with a triangle-list copy of each one's indices.
    void UpdateCachedMesh();
    Mesh* GetCachedMesh(int i) const { return m_CachedMeshes[i]; }
    const dynamic_array<uint16_t>& GetCachedIndices(int i) const { return m_CachedIndices[i]; }
    // The deleted or modified mesh is let go now; the cache is rebuilt at the next draw.
    void ForgetCachedMeshes();

    // Bounds: the system's particles in renderer space.
    void SetParticleBounds(const AABB& bounds);
    const AABB& GetParticleBounds() const { return m_ParticleBounds; }
    // Moved by the transform's world position and rotation (no scale).
    AABB GetWorldParticleBounds() const;
    // Root: box becomes the system's bounds in renderer space; otherwise the system's
    // bounds, brought to world space and then into renderer space, are merged in.
    void ComputeParticleBounds(const ParticleSystem& system, MinMaxAABB& box, bool root) const;
    // The root system and every contributing child, after a step: the bounds into the
    // renderer (called by the system's finish step).
    void RefreshParticleBounds(const ParticleSystem& root);
    // Particles of the root and of the child systems without a renderer of their own.
    uint32_t CountParticles(const ParticleSystem& root) const;

    // The geometry writers (ParticleGeometry.cpp).
    static void SetupDraw(const ParticleCameraInfo& camera, const ParticleRendererFields& fields,
                          int32_t tilesX, int32_t tilesY, bool hasFrames, const Matrix4x4f& view,
                          const Matrix4x4f& localToWorld, ParticleDrawSetup& setup);
    static bool GenerateBillboards(ParticleVertex* out, const ParticleDrawSetup& setup,
                                   const ParticleRendererFields& fields, const ParticleArrays& store,
                                   const ParticleRenderData& data, uint32_t first, uint32_t end);
    static bool WriteMeshVertices(const ParticleMeshSource& source, ColorRGBA32 color, const Matrix4x4f& S,
                                  const Matrix4x4f& R, uint32_t mask, uint8_t*& out);
    // Orders the store (and the render data with it) by mode 1 (view depth through M,
    // farthest first), 2 (youngest first) or 3 (oldest first); other modes leave it.
    static void SortParticles(const Matrix4x4f& M, ParticleArrays& store, int32_t sortMode,
                              ParticleRenderData* data);

protected:
    void UpdateLocalAABB() override;

private:
    // The root first, then each child system drawn by this renderer (no renderer of its
    // own), depth first in child order.
    static void CollectContributing(ParticleSystem& root, dynamic_array<ParticleSystem*>& out);
    ParticleSystem* GetSystem() const;
    void PublishSettings();
    // Draws total particles of the root and its contributors: into destination (a batch
    // run's chunk) when given, else through chunks of its own. False when the buffer kept
    // refusing.
    bool RenderParticles(ParticleSystem& system, const VertexChannelMap& channels,
                         ParticleVertex* destination, uint32_t total);
    void RenderMeshChunks(const ParticleDrawSetup& setup, const ParticleArrays& store,
                          const ParticleRenderData& data, const VertexChannelMap& channels);
    uint32_t GatherParticles(ParticleSystem& system, ParticleArrays& store, ParticleRenderData& data,
                             uint32_t position, bool copyAxes) const;
    static void RenderBatch(const DrawBatchEntry* entries, int32_t count, uint32_t total,
                            const VertexChannelMap& channels);

    ParticleRendererFields m_Fields;
    PPtr<Mesh> m_Meshes[kMeshSlots];
    Mesh* m_CachedMeshes[kMeshSlots] = {};
    dynamic_array<uint16_t> m_CachedIndices[kMeshSlots];
    Mesh::UserNode m_MeshUsers[kMeshSlots];
    AABB m_ParticleBounds = AABB::zero;
    bool m_MeshCacheStale = false;
    bool m_ReportedRefusal = false;
};

template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Fields.renderMode, "m_RenderMode");
    transfer.Transfer(m_Fields.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Fields.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Fields.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Fields.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Fields.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Fields.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Fields.sortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}
