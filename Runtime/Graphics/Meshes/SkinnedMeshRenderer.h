#pragma once

// The renderer of a mesh deformed by bones and blend shapes (class ID 137). It holds the
// mesh, the bone Transforms (or, without bones, a binding to the Animator above it that
// supplies the bone matrices), the root bone, the blend-shape weights, the skinning quality
// and its own stored bounds. The per-frame skinning pass (SkinnedMeshUpdate.h) deforms every
// renderer on the skin list (seen by a camera, enabled, active) into the renderer's private
// output buffer, which Render draws from; one drawn while not on the list skins itself.
// Main thread; only the skinning kernels and the bone jobs run on workers.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Graphics/Meshes/CpuSkinning.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Serialize/AABBTransfer.h"

class GPUSkinningInfo;
class VBO;

// Bits of the flags a skinning preparation is given.
enum SkinFlags : uint32_t
{
    // Baking: no output buffer work.
    kSkinBaking = 1,
    // Into the renderer's CPU output buffer instead of the device buffer.
    kSkinToCpuBuffer = 2,
    // The root matrix is a translation by minus the root bone's position only.
    kSkinRootTranslationOnly = 4,
    // The GPU may skin.
    kSkinAllowGPU = 8,
};

// The recipient of a cloth renderer's skinned vertices (the 3D physics module's skinned
// cloth). Null: no cloth is attached.
class SkinnedCloth
{
public:
    virtual ~SkinnedCloth() = default;
    // Normals and tangents null when the stream lacks them.
    virtual void SetSkinnedVertices(const void* vertices, const void* normals, const void* tangents,
                                    int32_t stride) = 0;
};

class SkinnedMeshRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::SkinnedMeshRenderer;

    explicit SkinnedMeshRenderer(MemoryLabel label);
    ~SkinnedMeshRenderer() override;
    DECLARE_OBJECT_SERIALIZE(SkinnedMeshRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // Its mesh and visibility messages and its animation binding.
    static void InitializeClass();
    static void CleanupClass();

    void PostLoad(int32_t mode) override;
    void Reset() override;
    void Deactivate(int32_t operation) override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;

    // The mesh (instance ID, 0 for none).
    int32_t GetMesh() const { return m_Mesh.GetInstanceID(); }
    void SetMesh(int32_t mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // Bone Transforms' instance IDs; a non-empty list drops the Animator binding.
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(int32_t transform) { m_RootBone = PPtr<Transform>(transform); }
    int32_t GetRootBone() const { return m_RootBone.GetInstanceID(); }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    int32_t GetQuality() const { return m_Quality; }
    // Bones per vertex: m_Quality, or the quality level's blendWeights for 0; values other
    // than 1, 2 and 4 map to the nearest routine below them (at most 1 -> 1, 2-3 -> 2, 4+ -> 4).
    int32_t GetBonesPerVertex() const;
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsAABBDirty() const { return m_DirtyAABB; }
    void MarkAABBDirty() { m_DirtyAABB = true; }

    float GetBlendShapeWeight(int32_t index) const;
    void SetBlendShapeWeight(int32_t index, float value);
    int32_t GetBlendShapeWeightCount() const { return static_cast<int32_t>(m_BlendShapeWeights.size()); }
    int32_t GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }

    // Skins into `destination` with the renderer's own Transform as root; false without a mesh
    // or when the preparation fails. The destination may be the renderer's own mesh.
    bool BakeMesh(Mesh& destination);

    // The world matrices of the first `count` bones (identity for a bone that does not
    // resolve); true when at least one resolved or the Animator answered.
    bool GetBoneWorldMatrices(Matrix4x4f* out, int32_t count);
    bool CalculateBoneBounds(const Matrix4x4f* boneMatrices, int32_t count, MinMaxAABB& out);

    // The Animator binding (only without bones).
    void BindToAnimator();
    void ClearAnimatorBinding();
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }

    // Skin-list membership and visibility for skinning.
    void OnBecameVisible();
    void OnBecameInvisible();
    bool IsOnSkinList() const { return m_SkinNode.IsInList(); }
    void UpdateSkinListMembership(bool active);

    // The cloth that deforms this renderer's vertices (not owned).
    void SetCloth(SkinnedCloth* cloth) { m_Cloth = cloth; }
    SkinnedCloth* GetCloth() const { return m_Cloth; }
    VBO* GetOutputBuffer() const { return m_OutputBuffer; }
    const dynamic_array<uint8_t>& GetCpuOutput() const { return m_CpuOutput; }

    // One skinning preparation: the record for the kernels and whether the GPU skins it.
    struct Prepared
    {
        SkinRecord record;
        bool gpu = false;
    };
    // Fills `prepared` (and, for an Animator-driven renderer with pose data, `job`); false
    // when the renderer cannot be skinned now (its previous output stays).
    bool PrepareSkin(uint32_t channelMask, uint32_t flags, Prepared& prepared, SkinBoneJob* job);
    // Skins `count` prepared renderers in one pass on the job scheduler's workers; the
    // device buffers receive the CPU records unless the flags ask for the CPU buffer.
    static void SkinPrepared(SkinnedMeshRenderer* const* renderers, Prepared* prepared, int32_t count,
                             uint32_t flags);
    // Skins now, alone (a draw of a renderer the pass did not skin).
    bool SkinImmediate(uint32_t channelMask);
    // The last preparation's channels (the pass's mask).
    uint32_t GetSkinChannelMask() const { return m_SkinChannelMask; }
    // The cloth's hand-over after a CPU-buffer pass.
    void FinishClothSkinning(const SkinRecord& record);

    using SkinNode = ListNode<SkinnedMeshRenderer>;
    SkinNode& GetSkinNode() { return m_SkinNode; }
    // The root matrix the pass bakes into the bone matrices and the job's storage for it.
    Matrix4x4f& GetJobRootMatrix() { return m_JobRootMatrix; }

private:
    void UpdateCachedMesh();
    Transform* GetRootBoneTransform() const;
    bool PrepareOutputBuffer(bool skinned, bool blendShapes, bool gpu, uint32_t flags);
    // PrepareSkin's bone matrices (through the job when an Animator's pose drives them) and
    // its vertex stream with the device's GPU skinning source; false frees the scratch.
    bool PrepareBones(SkinRecord& record, int32_t boneCount, uint32_t flags, SkinBoneJob* job);
    bool PrepareStream(SkinRecord& record, uint32_t flags, bool gpu);
    bool CalculateRootLocalAABB(const Transform& root, MinMaxAABB& out);
    int32_t ActiveBlendShapeCount() const;
    static void OnAnimatorEvent(void* userData, Object* object, int32_t eventCode);
    static void HandleVisible(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleInvisible(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshDelete(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshModified(Object* receiver, int32_t messageIndex, MessageData& data);

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<uint16_t> m_SkeletonIndices;
    Object* m_CachedAnimator = nullptr;
    int32_t m_BlendShapeChannelCount = 0;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB{Vector3f::zero, Vector3f::zero};
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_VisibleForSkinning = false;
    bool m_MeshChanged = false;
    bool m_SkinRefreshNeeded = false;
    // The output buffer is of the GPU kind.
    bool m_OutputIsGPU = false;
    VBO* m_OutputBuffer = nullptr;
    dynamic_array<uint8_t> m_CpuOutput;
    uint32_t m_SkinChannelMask = 0;
    SkinnedCloth* m_Cloth = nullptr;
    GPUSkinningInfo* m_GPUSkinning = nullptr;
    Matrix4x4f m_JobRootMatrix;
    Mesh::UserNode m_MeshNode{this};
    SkinNode m_SkinNode{this};
};

template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kNotAnimated = 0x800;
    constexpr TransferMetaFlags kHidden = 0x1;
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kNotAnimated);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kNotAnimated);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kHidden);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kHidden);
    transfer.Align();
}
