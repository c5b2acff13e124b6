/*
 * Deforms a mesh by bone matrices and blend-shape weights and keeps its bounds, skin-list
 * membership and output buffer in step. Messages and setters mostly just set flags or drop cached
 * state, and the work happens later, when a pass or a draw calls PrepareSkin. PrepareSkin checks
 * the mesh, picks CPU or GPU, readies the output buffer, then fills a SkinRecord with bone
 * matrices, weights and vertex pointers for the kernels. Bone matrices come from the explicit bone
 * list, or else from an Animator binding that is made on demand and dropped whenever its inputs
 * change. m_MeshChanged links these steps: it stays set until the changed mesh has reached the
 * buffer that needs it.
 */
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"
#include "Runtime/Graphics/Meshes/RendererAnimationBindings.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

namespace
{
// ActiveBlendShapeCount needs a weight strictly above this, so 0.0001 itself still counts as off.
constexpr float kActiveWeightThreshold = 0.0001f;
// Position, normal and tangent: what a skinned stream may hold.
constexpr uint32_t kSkinnableChannels = 0x23;
constexpr int32_t kAnimatorRebindEvent = 3;

// The class ID is compared before the static_cast, so an ID that belongs to some other kind of
// object gives null instead of a wrongly typed pointer.
Transform* ResolveBone(const PPtr<Transform>& reference)
{
    Object* object = FindObjectInInstanceIDMap(reference.GetInstanceID());
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::Transform
               ? static_cast<Transform*>(object)
               : nullptr;
}

// Rounds down to a count the skinning has a routine for: 3 passes the first test, is below 4 and
// becomes 2; 7 becomes 4; zero and negative values become 1.
int32_t ClampBonesPerVertex(int32_t bones)
{
    if (bones <= 1)
        return 1;
    return bones < 4 ? 2 : 4;
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label) : Renderer(kRendererSkinnedMesh, label) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The Animator holds `this` as callback data, so the callback has to go before the object
    // does.
    ClearAnimatorBinding();
    if (GfxDevice* device = GetGfxDevice())
    {
        if (m_GPUSkinning != nullptr)
            device->DeleteGPUSkinningInfo(m_GPUSkinning);
        device->DeleteVBO(m_OutputBuffer);
    }
    // Both lists link through nodes stored inside this object; a node left in a list would point
    // into freed memory.
    m_SkinNode.RemoveFromList();
    m_MeshNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnBecameVisible, &HandleVisible, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnBecameInvisible, &HandleInvisible, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshDelete, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
    RegisterBlendShapeAnimationBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    ReleaseBlendShapeAnimationBinding();
}

void SkinnedMeshRenderer::HandleVisible(Object* receiver, int32_t, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameVisible();
}

void SkinnedMeshRenderer::HandleInvisible(Object* receiver, int32_t, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->OnBecameInvisible();
}

// Drops the raw pointer before it dangles. m_Mesh and the stored weights stay, but with a channel
// count of 0 GetBlendShapeWeight returns 0 for every index.
void SkinnedMeshRenderer::HandleMeshDelete(Object* receiver, int32_t, MessageData&)
{
    SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(receiver);
    renderer.m_CachedMesh = nullptr;
    renderer.m_BlendShapeChannelCount = 0;
}

// Only sets the flag; the vertex copy or the upload waits for the next preparation, so several
// changes in a row cost one refresh.
void SkinnedMeshRenderer::HandleMeshModified(Object* receiver, int32_t, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->m_MeshChanged = true;
}

void SkinnedMeshRenderer::PostLoad(int32_t mode)
{
    // The null test keeps a repeated PostLoad from creating a second skinning object and losing
    // the first.
    if (m_GPUSkinning == nullptr)
        if (GfxDevice* device = GetGfxDevice())
            m_GPUSkinning = device->CreateGPUSkinningInfo();
    Renderer::PostLoad(mode);
    // Has to run before the weights are resized at the end, because it sets
    // m_BlendShapeChannelCount. Two loaded weights on a mesh with five channels become five, the
    // last three 0.
    UpdateCachedMesh();
    const GameObject* gameObject = GetGameObjectOrNull();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    MarkTransformDirty();
    m_BlendShapeWeights.resize_initialized(static_cast<size_t>(m_BlendShapeChannelCount), 0.0f);
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f::zero, Vector3f::zero);
}

void SkinnedMeshRenderer::Deactivate(int32_t operation)
{
    Renderer::Deactivate(operation);
    // m_VisibleForSkinning is left as it was, so a later UpdateSceneMembership can put an enabled,
    // active renderer back on the list without a new visibility message.
    m_SkinNode.RemoveFromList();
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::SetMesh(int32_t mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = ResolveMesh(m_Mesh.GetInstanceID());
    if (mesh != m_CachedMesh)
    {
        // Tells the next preparation that the output buffer, and any source data held by the
        // device, still belong to the previous mesh.
        m_MeshChanged = true;
        m_CachedMesh = mesh;
        MarkTransformDirty();
        // The one node can be in one list at a time, so it leaves the old mesh's users before it
        // joins the new mesh's.
        m_MeshNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddObjectUser(m_MeshNode);
    }
    m_BlendShapeChannelCount =
        m_CachedMesh != nullptr ? static_cast<int32_t>(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    // Skeleton indices are looked up from the mesh's bone name hashes, so they are dropped here
    // even when the mesh pointer is unchanged; the next request for bone matrices binds again.
    ClearAnimatorBinding();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // An empty list keeps the binding, since the Animator is then the source of the bone matrices.
    if (!m_Bones.empty())
        ClearAnimatorBinding();
}

int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    int32_t bones = m_Quality;
    if (bones == 0)
    {
        // Without quality settings, or with no levels in them, the renderer falls back to one bone
        // per vertex.
        const QualitySettings* quality = TryGetQualitySettings();
        bones = quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().blendWeights : 1;
    }
    return ClampBonesPerVertex(bones);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    const GameObject* gameObject = GetGameObjectOrNull();
    SetPendingSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    MarkSceneNodeDirty();
}

AABB SkinnedMeshRenderer::GetLocalBounds()
{
    // Called for what it refreshes, not for its result: both boxes returned below may be rewritten
    // by UpdateTransformInfo.
    if (IsTransformDirty() || IsBoundsDirty())
        GetWorldAABB();
    return m_UpdateWhenOffscreen ? GetTransformInfo().localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    // Clearing the flag keeps UpdateTransformInfo from replacing the caller's box with one
    // computed from the mesh or bones.
    m_DirtyAABB = false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const
{
    // The two counts can differ, as weights are stored with the renderer and channels come from
    // the mesh. Only an index inside both reads the array; any other gives 0.
    const int32_t count = std::min(m_BlendShapeChannelCount, GetBlendShapeWeightCount());
    return index >= 0 && index < count ? m_BlendShapeWeights[static_cast<size_t>(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float value)
{
    if (index < 0 || index >= m_BlendShapeChannelCount)
    {
        ErrorStringObject(
            Format("Array index (%d) is out of bounds (size=%d)", index, GetBlendShapeWeightCount()),
            GetInstanceID());
        return;
    }
    // Grows to the full channel count at once. With 10 channels and 4 stored weights, setting
    // index 6 makes 10 weights, fills the new ones with 0 and then writes number 6.
    if (index >= GetBlendShapeWeightCount())
        m_BlendShapeWeights.resize_initialized(static_cast<size_t>(m_BlendShapeChannelCount), 0.0f);
    m_BlendShapeWeights[static_cast<size_t>(index)] = value;
}

// Returns the length of the prefix that ends with the last active weight, not how many are active.
// Weights {0, 50, 0, 20, 0} give 4: the kernels receive the weights as one run from index 0, so
// zeros in between stay and trailing ones are cut.
int32_t SkinnedMeshRenderer::ActiveBlendShapeCount() const
{
    const int32_t count = std::min(m_BlendShapeChannelCount, GetBlendShapeWeightCount());
    int32_t active = 0;
    for (int32_t i = 0; i < count; ++i)
        if (m_BlendShapeWeights[static_cast<size_t>(i)] > kActiveWeightThreshold)
            active = i + 1;
    return active;
}

// Falls back to the renderer's own Transform when no root bone resolves. The result can still be
// null, and callers test for it.
Transform* SkinnedMeshRenderer::GetRootBoneTransform() const
{
    if (Transform* root = ResolveBone(m_RootBone))
        return root;
    return GetTransformForRendering();
}

// Animator binding.

void SkinnedMeshRenderer::ClearAnimatorBinding()
{
    // Must come before the pointer is cleared, as it is the only record of where the callback was
    // registered.
    if (m_CachedAnimator != nullptr)
        m_CachedAnimator->RemoveEventCallback(&OnAnimatorEvent, this);
    m_CachedAnimator = nullptr;
    m_SkeletonIndices.clear();
}

void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int32_t eventCode)
{
    // After a rebind the skeleton indices may name other bones, and after destruction the cached
    // pointer would dangle. Empty indices make the next user of the binding call BindToAnimator
    // again.
    if (eventCode == kAnimatorRebindEvent || eventCode == kEventWillDestroyObject)
        static_cast<SkinnedMeshRenderer*>(userData)->ClearAnimatorBinding();
}

void SkinnedMeshRenderer::BindToAnimator()
{
    // Removes an earlier callback first, so repeated attempts never leave more than one
    // registered.
    ClearAnimatorBinding();
    if (m_CachedMesh == nullptr)
        return;
    // The lookup below reads one name hash per bind pose, so both arrays must have the same
    // length.
    const size_t bindPoses = m_CachedMesh->GetBindPose().size();
    if (bindPoses != m_CachedMesh->m_BoneNameHashes.size())
    {
        ErrorStringObject("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return;
    }
    GameObject* gameObject = GetGameObjectOrNull();
    IAnimation* animation = GetIAnimation();
    if (gameObject == nullptr || animation == nullptr)
        return;
    Component* animator = FindComponentInParents(*gameObject, ClassID::Animator);
    if (animator == nullptr)
        return;
    // Sized beforehand because the lookup writes through the raw pointer. If it fails the array is
    // emptied, which the rest of the class reads as not bound.
    m_SkeletonIndices.resize_uninitialized(bindPoses);
    if (!animation->GetSkeletonIndices(*animator, m_CachedMesh->m_BoneNameHashes.data(),
                                       static_cast<int32_t>(bindPoses), m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    // The Animator is remembered even when the lookup failed, so that ClearAnimatorBinding can
    // find it and take the callback off again.
    m_CachedAnimator = animator;
    animator->AddEventCallback(&OnAnimatorEvent, this);
}

// Bones and bounds.

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int32_t count)
{
    // An explicit bone list wins over the Animator. It may be longer than `count` but not shorter,
    // and a short list fails without falling back to the Animator.
    if (!m_Bones.empty())
    {
        if (static_cast<int32_t>(m_Bones.size()) < count)
            return false;
        // One resolved bone is enough for success; if none resolves, the result is false although
        // `out` has been filled with identities.
        bool any = false;
        for (int32_t i = 0; i < count; ++i)
        {
            const Transform* bone = ResolveBone(m_Bones[static_cast<size_t>(i)]);
            if (bone != nullptr)
            {
                out[i] = bone->GetLocalToWorldMatrix();
                any = true;
            }
            else
                out[i].SetIdentity();
        }
        return any;
    }
    if (m_CachedMesh == nullptr || m_CachedMesh->GetBindPose().empty())
        return false;
    // Binding is lazy: this is also where a binding dropped by a mesh change or an Animator event
    // is made again.
    if (m_SkeletonIndices.empty())
        BindToAnimator();
    IAnimation* animation = GetIAnimation();
    if (m_SkeletonIndices.empty() || animation == nullptr || m_CachedAnimator == nullptr)
        return false;
    return animation->GetBoneMatrices(*m_CachedAnimator, m_SkeletonIndices.data(), count, out);
}

bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* boneMatrices, int32_t count, MinMaxAABB& out)
{
    // The highest bone index must have a matrix: a mesh whose highest index is 19 needs a count of
    // at least 20.
    if (m_CachedMesh == nullptr || m_CachedMesh->GetMaxBoneIndex() >= count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    if (static_cast<int32_t>(boxes.size()) < count)
        return false;
    out = MinMaxAABB();
    for (int32_t i = 0; i < count; ++i)
    {
        const MinMaxAABB& box = boxes[static_cast<size_t>(i)];
        // A box still at its starting infinities encloses no vertices. Transforming it would bring
        // infinities or NaN into the union, so that bone is skipped.
        if (box.m_Min.x == Vector3f::infinityVec.x || box.m_Max.x == -Vector3f::infinityVec.x)
            continue;
        AABB moved;
        TransformAABBByMatrix(AABB(box), boneMatrices[i], moved);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalAABB(const Transform& root, MinMaxAABB& out)
{
    // The caller must have checked m_CachedMesh.
    const int32_t count = static_cast<int32_t>(m_CachedMesh->GetBindPose().size());
    dynamic_array<Matrix4x4f> bones(static_cast<size_t>(count), kMemTempAlloc);
    if (!GetBoneWorldMatrices(bones.data(), count))
        return false;
    // Uses the root's full inverse, scale included, so the box is in root-local units;
    // UpdateTransformInfo applies the scale again through the full matrix.
    const Matrix4x4f worldToLocal = root.GetWorldToLocalMatrix();
    for (Matrix4x4f& bone : bones)
        bone = worldToLocal * bone;
    return CalculateBoneBounds(bones.data(), count, out);
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    const Transform* root = GetRootBoneTransform();
    if (root == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    const uint8_t scaleKind = root->GetPositionAndRotationWithTransformType(position, rotation);
    // A missing mesh counts as skinned. This keeps a null m_CachedMesh out of the unskinned branch
    // below, which reads the mesh's own box without a test.
    const bool skinned = m_CachedMesh == nullptr || !m_CachedMesh->GetSkin().empty();
    const bool scaled = (scaleKind & (kUniformScaleTransform | kNonUniformScaleTransform)) != 0;
    const Matrix4x4f full = root->GetLocalToWorldMatrix();
    // Only an unskinned mesh takes its scale from the world matrix. Skinned vertices already carry
    // the bones' scale, so they get position and rotation alone. Under a uniform root scale of 2,
    // the unskinned case has invScale 0.5 and the skinned one 1.
    if (!skinned && scaled)
    {
        info.worldMatrix = full;
        float uniformScale = 1.0f;
        const int kind = full.GetScaleKind(uniformScale, 1e-5f);
        info.transformType = kind | (scaleKind & kOddNegativeScaleTransform);
        info.invScale = kind == kUniformScale && uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    }
    else
    {
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = scaleKind & kOddNegativeScaleTransform;
        info.invScale = 1.0f;
    }
    // A weighted sum of several bone matrices need not preserve lengths, even when each one is a
    // pure rotation. The test goes by the bone count alone, so an unskinned mesh gets the flag
    // too.
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransform;

    // Takes the bounds from the current pose at each update and leaves m_AABB alone. If the bones
    // are unavailable, control falls through to the stored box.
    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh != nullptr)
    {
        const int32_t count = static_cast<int32_t>(m_CachedMesh->GetBindPose().size());
        dynamic_array<Matrix4x4f> bones(static_cast<size_t>(count), kMemTempAlloc);
        MinMaxAABB box;
        if (GetBoneWorldMatrices(bones.data(), count) && CalculateBoneBounds(bones.data(), count, box))
        {
            // The bone matrices are world matrices, so the world box comes first; the local box is
            // that one moved back into the root's unscaled frame.
            info.worldAABB = AABB(box);
            InverseTransformAABBByPositionRotation(info.worldAABB, position, rotation, info.localAABB);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (skinned)
        {
            MinMaxAABB box;
            if (m_CachedMesh != nullptr && CalculateRootLocalAABB(*root, box))
            {
                m_AABB = AABB(box);
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f::zero, Vector3f::zero);
        }
        else
        {
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
    }
    // m_AABB is in the root's scaled space while localAABB belongs to the position-and-rotation
    // frame. Multiplying the inverse of that frame by the full matrix leaves just the scale: an
    // extent of 1 under a uniform scale of 2 gives a local extent of 2.
    if (scaled)
    {
        TransformAABBByMatrix(m_AABB, full, info.worldAABB);
        Matrix4x4f inverseTR;
        inverseTR.SetTR(position, rotation);
        // The input is passed as a temporary copy because the result is written over the same
        // matrix.
        Matrix4x4f::InvertAffine(Matrix4x4f(inverseTR), inverseTR);
        TransformAABBByMatrix(m_AABB, inverseTR * full, info.localAABB);
    }
    else
    {
        info.localAABB = m_AABB;
        TransformAABBByPositionRotation(m_AABB, position, rotation, info.worldAABB);
    }
}

void SkinnedMeshRenderer::UpdateSceneMembership()
{
    const GameObject* gameObject = GetGameObjectOrNull();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // In these cases the bounds depend on other Transforms than the renderer's own, so they are
    // refreshed here even if its own has not moved.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        SetPendingSceneUpdate(true);
        MarkTransformDirty();
    }
    UpdateSkinListMembership(active);
    Renderer::UpdateSceneMembership();
}

void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    if (m_VisibleForSkinning && GetEnabled() && active)
    {
        // Callers may repeat the request; the test keeps a node that is already linked from being
        // inserted twice.
        if (!m_SkinNode.IsInList())
            GetSkinList().push_back(m_SkinNode);
    }
    else
        m_SkinNode.RemoveFromList();
}

void SkinnedMeshRenderer::OnBecameVisible()
{
    m_VisibleForSkinning = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        SetTransformDirty();
    const GameObject* gameObject = GetGameObjectOrNull();
    UpdateSkinListMembership(gameObject != nullptr && gameObject->IsActive());
    // The output may hold an old pose from before the renderer went out of view. If it is drawn
    // before a pass reaches it, this flag makes Render skin it first.
    m_SkinRefreshNeeded = true;
}

void SkinnedMeshRenderer::OnBecameInvisible()
{
    m_VisibleForSkinning = false;
    UpdateSkinListMembership(false);
}

// Skinning.

bool SkinnedMeshRenderer::PrepareOutputBuffer(bool skinned, bool blendShapes, bool gpu, uint32_t flags)
{
    // False here means there is nothing to deform, and PrepareSkin gives up.
    if (!skinned && !blendShapes)
        return false;
    GfxDevice* device = GetGfxDevice();
    // Baking and CPU-buffer skinning write to plain memory, so they can go on without a device.
    if (device == nullptr)
        return (flags & (kSkinBaking | kSkinToCpuBuffer)) != 0;
    // A CPU buffer and a GPU buffer are set up differently, so a change of method replaces the
    // buffer. Clearing the destination also makes PrepareStream see a mismatch and send the source
    // data again.
    if (!blendShapes && m_OutputBuffer != nullptr && m_OutputIsGPU != gpu)
    {
        device->DeleteVBO(m_OutputBuffer);
        m_OutputBuffer = nullptr;
        if (m_GPUSkinning != nullptr)
            m_GPUSkinning->SetDestinationVBO(nullptr);
    }
    bool copy = false;
    if (m_OutputBuffer == nullptr && (flags & kSkinBaking) == 0)
    {
        m_OutputBuffer = device->CreateVBO();
        m_OutputIsGPU = gpu && !blendShapes;
        if (!m_OutputIsGPU)
        {
            // The CPU path rewrites stream 0 each time it skins, while the indices change only
            // with the mesh.
            m_OutputBuffer->SetVertexStreamMode(0, kStreamModeDynamic);
            m_OutputBuffer->SetIndicesDynamic(false);
        }
        copy = true;
    }
    else if (m_OutputBuffer != nullptr && (flags & kSkinBaking) == 0)
        copy = m_MeshChanged || (!m_OutputIsGPU && m_OutputBuffer->IsVertexBufferLost());
    if (copy && m_OutputBuffer != nullptr)
    {
        m_CachedMesh->CopyToVertexBuffer(m_SkinChannelMask, *m_OutputBuffer);
        // For a GPU buffer the flag must survive until PrepareStream, which still needs it to
        // decide on uploading the source data.
        if (!m_OutputIsGPU)
            m_MeshChanged = false;
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkin(uint32_t channelMask, uint32_t flags, Prepared& prepared,
                                      SkinBoneJob* job)
{
    // Cleared before any check, so a renderer that fails to prepare does not ask again through
    // this flag at each draw.
    m_SkinRefreshNeeded = false;
    if (m_CachedMesh == nullptr || m_CachedMesh->GetSubMeshCount() == 0)
        return false;
    Mesh& mesh = *m_CachedMesh;
    const int32_t boneCount = static_cast<int32_t>(mesh.GetBindPose().size());
    const int32_t activeShapes = ActiveBlendShapeCount();
    bool skinned = false;
    bool blendShapes = false;
    // The kernels use influences to index the bone matrices, so a bad mesh is refused before any
    // are built. With 20 bind poses the valid indices are 0 to 19.
    if (boneCount >= 1)
    {
        // Negative indices are influences outside the bones as well.
        if (!mesh.GetSkin().empty() && (mesh.GetMaxBoneIndex() >= boneCount || mesh.GetMinBoneIndex() < 0))
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
    }
    // A skinned mesh needs the blend-shape path only while some weight is active. An unskinned one
    // takes it whenever it has channels, even at zero weights; otherwise PrepareOutputBuffer would
    // refuse it and there would be nothing to draw.
    if (!mesh.GetSkin().empty() && boneCount >= 1)
    {
        skinned = true;
        blendShapes = activeShapes > 0;
    }
    else
        blendShapes = m_BlendShapeChannelCount > 0;
    const PlayerSettings* player = TryGetPlayerSettings();
    // GPU skinning handles bones only. Cloth rules it out as well, since it is handed the skinned
    // vertices from CPU memory.
    prepared.gpu = m_Cloth == nullptr && m_GPUSkinning != nullptr && player != nullptr &&
                   player->gpuSkinning && (flags & kSkinAllowGPU) != 0 && skinned && !blendShapes;
    mesh.EnsureColorChannel(channelMask);
    // Must be set before PrepareOutputBuffer, which copies the mesh by this mask.
    m_SkinChannelMask = mesh.GetAvailableChannels();
    if (!PrepareOutputBuffer(skinned, blendShapes, prepared.gpu, flags))
        return false;

    SkinRecord& record = prepared.record;
    // The counts go into the record before AllocateScratch, which takes no arguments and has only
    // the record to size from.
    record.boneCount = skinned ? boneCount : 0;
    record.blendShapeCount =
        blendShapes
            ? (skinned ? activeShapes : std::min(m_BlendShapeChannelCount, GetBlendShapeWeightCount()))
            : 0;
    record.vertexCount = static_cast<int32_t>(mesh.GetVertexCount());
    record.AllocateScratch();
    // PrepareBones frees the scratch itself when it fails. After a successful preparation the
    // scratch stays allocated for the kernels, and whoever runs them must free it, as BakeMesh
    // does.
    if (skinned && !PrepareBones(record, boneCount, flags, job))
        return false;
    if (record.blendShapeCount > 0)
    {
        // The record gets its own copy, so a later SetBlendShapeWeight cannot change weights the
        // kernels are reading. Both ways of choosing the count stay within the weight array.
        std::memcpy(record.ScratchWeights(), m_BlendShapeWeights.data(),
                    sizeof(float) * static_cast<size_t>(record.blendShapeCount));
        record.blendShapeData = &mesh.GetBlendShapeData();
    }
    return PrepareStream(record, flags, prepared.gpu);
}

bool SkinnedMeshRenderer::PrepareBones(SkinRecord& record, int32_t boneCount, uint32_t flags,
                                       SkinBoneJob* job)
{
    Mesh& mesh = *m_CachedMesh;
    record.bonesPerVertex = GetBonesPerVertex();
    record.influences = mesh.GetSkinInfluence(record.bonesPerVertex);
    // The root matrix takes bones from world space to the root's space without its scale, matching
    // the position-and-rotation world matrix of UpdateTransformInfo. Using the scaled inverse here
    // would cancel the root's scale out of the skinned vertices.
    const Transform* root = GetRootBoneTransform();
    Matrix4x4f rootMatrix;
    if (root == nullptr)
        rootMatrix.SetIdentity();
    else if ((flags & kSkinRootTranslationOnly) != 0)
        rootMatrix.SetTranslate(-root->GetPosition());
    else
        rootMatrix = root->GetWorldToLocalMatrixNoScale();
    bool viaJob = false;
    if (job != nullptr && m_Bones.empty() && !mesh.GetBindPose().empty())
    {
        if (m_SkeletonIndices.empty())
            BindToAnimator();
        IAnimation* animation = GetIAnimation();
        if (m_SkeletonIndices.empty() || animation == nullptr || m_CachedAnimator == nullptr)
        {
            record.FreeScratch();
            return false;
        }
        // Without pose data the function does not fail; it falls through to computing the matrices
        // here and now.
        if (const void* pose = animation->GetAnimatorPoseData(*m_CachedAnimator))
        {
            // The job keeps a pointer to this matrix, so it lives in the renderer instead of on
            // this stack frame. The skeleton indices, bind poses and scratch are passed by pointer
            // too and must stay unchanged until the job has run.
            m_JobRootMatrix = rootMatrix;
            job->poseData = pose;
            job->skeletonIndices = m_SkeletonIndices.data();
            job->rootMatrix = &m_JobRootMatrix;
            job->boneCount = boneCount;
            job->bindPoses = mesh.GetBindPose().data();
            job->boneMatrices = record.ScratchBones();
            viaJob = true;
        }
    }
    if (!viaJob)
    {
        Matrix4x4f* bones = record.ScratchBones();
        if (!GetBoneWorldMatrices(bones, boneCount))
        {
            record.FreeScratch();
            return false;
        }
        // Read from right to left: the bind pose takes a vertex from mesh space to bone space, the
        // bone takes it to world space, and the root matrix to root space.
        for (int32_t i = 0; i < boneCount; ++i)
            bones[i] = rootMatrix * bones[i] * mesh.GetBindPose()[static_cast<size_t>(i)];
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareStream(SkinRecord& record, uint32_t flags, bool gpu)
{
    Mesh& mesh = *m_CachedMesh;
    const VertexData& data = mesh.GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    // Points straight into the mesh's vertex data, so the mesh must not be changed while the
    // record is in use.
    record.inVertices = data.GetDataPtr() + stream.offset;
    record.inStride = stream.stride;
    record.outStride = stream.stride;
    // Extra channels are reported, but the preparation continues.
    if ((stream.channelMask & ~kSkinnableChannels) != 0)
        ErrorStringObject(Format("Skinned mesh stream should contain only positions, normals and tangents. "
                                 "channelMask was %x",
                                 stream.channelMask),
                          GetInstanceID());
    if (gpu)
    {
        // The device keeps the source vertices and influences until the mesh changes.
        if (m_GPUSkinning->GetDestinationVBO() != m_OutputBuffer || m_MeshChanged)
        {
            m_GPUSkinning->SetVertexCount(static_cast<uint32_t>(record.vertexCount));
            m_GPUSkinning->SetChannelMask(stream.channelMask);
            m_GPUSkinning->SetStride(stream.stride);
            m_GPUSkinning->SetDestinationVBO(m_OutputBuffer);
            m_GPUSkinning->SetBonesPerVertex(record.bonesPerVertex);
            GetGfxDevice()->UpdateSkinSourceData(m_GPUSkinning, record.inVertices, record.influences,
                                                 m_MeshChanged);
        }
        // Cleared only after the upload above has been given the flag.
        m_MeshChanged = false;
        return true;
    }
    // The offsets below are filled in even for absent channels, so users of the record must test
    // the flags before using them.
    record.skinNormals = (stream.channelMask & (1u << kShaderChannelNormal)) != 0;
    record.normalOffset = data.GetChannel(kShaderChannelNormal).offset;
    record.skinTangents = (stream.channelMask & (1u << kShaderChannelTangent)) != 0;
    record.tangentOffset = data.GetChannel(kShaderChannelTangent).offset;
    if ((flags & kSkinToCpuBuffer) != 0)
    {
        // Resizing may move the storage, so the pointer in the record holds only until the next
        // preparation into this buffer.
        m_CpuOutput.resize_uninitialized(static_cast<size_t>(record.outStride) * record.vertexCount);
        record.outVertices = m_CpuOutput.data();
    }
    return true;
}

bool SkinnedMeshRenderer::SkinImmediate(uint32_t channelMask)
{
    Prepared prepared;
    // Flags of 0 leave out kSkinAllowGPU, so this always takes the CPU path, and the null job
    // makes PrepareBones compute the matrices at once.
    if (!PrepareSkin(channelMask, 0, prepared, nullptr))
        return false;
    SkinnedMeshRenderer* self = this;
    SkinPrepared(&self, &prepared, 1, 0);
    return true;
}

void SkinnedMeshRenderer::FinishClothSkinning(const SkinRecord& record)
{
    // The output pointer is null when the vertices did not go to CPU memory, and then the cloth
    // has nothing to read.
    if (m_Cloth == nullptr || record.outVertices == nullptr)
        return;
    uint8_t* base = static_cast<uint8_t*>(record.outVertices);
    m_Cloth->SetSkinnedVertices(base, record.skinNormals ? base + record.normalOffset : nullptr,
                                record.skinTangents ? base + record.tangentOffset : nullptr,
                                record.outStride);
}

bool SkinnedMeshRenderer::BakeMesh(Mesh& destination)
{
    if (m_CachedMesh == nullptr)
        return false;
    // With the root bone removed, GetRootBoneTransform falls back to the renderer's own Transform,
    // which puts the result in that space. It is restored before the result is checked, so a
    // failure does not lose it.
    const PPtr<Transform> savedRoot = m_RootBone;
    m_RootBone = PPtr<Transform>();
    Prepared prepared;
    const bool ok = PrepareSkin(0, kSkinBaking, prepared, nullptr);
    m_RootBone = savedRoot;
    if (!ok)
        return false;
    Mesh& source = *m_CachedMesh;
    // Skinned into a buffer of its own first: the destination may be the source itself.
    SkinRecord& record = prepared.record;
    const uint32_t vertexCount = static_cast<uint32_t>(record.vertexCount);
    dynamic_array<uint8_t> skinned(static_cast<size_t>(record.outStride) * vertexCount + 16, kMemTempAlloc);
    // Starts from the source vertices, so bytes the kernel does not write still hold valid data.
    std::memcpy(skinned.data(), record.inVertices, static_cast<size_t>(record.outStride) * vertexCount);
    record.outVertices = skinned.data();
    SkinMeshCPU(record);
    record.FreeScratch();
    if (&destination != &source)
        destination.CopyTransformed(source, Matrix4x4f::identity);
    // The vertices now hold the pose, so leaving the weights in place would let it be applied a
    // second time.
    destination.SetBoneWeights(nullptr, 0);
    dynamic_array<Vector3f> positions(vertexCount, kMemTempAlloc);
    dynamic_array<Vector3f> normals(vertexCount, kMemTempAlloc);
    dynamic_array<Vector4f> tangents(vertexCount, kMemTempAlloc);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* vertex = skinned.data() + static_cast<size_t>(record.outStride) * v;
        std::memcpy(&positions[v], vertex, sizeof(Vector3f));
        // An absent channel leaves its array uninitialised, which is why the setters below test
        // the same flags.
        if (record.skinNormals)
            std::memcpy(&normals[v], vertex + record.normalOffset, sizeof(Vector3f));
        if (record.skinTangents)
            std::memcpy(&tangents[v], vertex + record.tangentOffset, sizeof(Vector4f));
    }
    destination.SetVertices(positions.data(), vertexCount);
    if (record.skinNormals)
        destination.SetNormals(normals.data(), vertexCount);
    if (record.skinTangents)
        destination.SetTangents(tangents.data(), vertexCount);
    const int32_t count = static_cast<int32_t>(source.GetBindPose().size());
    const Transform* own = GetTransformForRendering();
    if (count > 0 && own != nullptr)
    {
        dynamic_array<Matrix4x4f> bones(static_cast<size_t>(count), kMemTempAlloc);
        MinMaxAABB box;
        // The preparation's matrices include the bind poses and their scratch is gone, so plain
        // world matrices are fetched again for the bounds. If that fails, the destination's bounds
        // are left alone.
        if (GetBoneWorldMatrices(bones.data(), count))
        {
            const Matrix4x4f worldToLocal = own->GetWorldToLocalMatrixNoScale();
            for (Matrix4x4f& bone : bones)
                bone = worldToLocal * bone;
            if (CalculateBoneBounds(bones.data(), count, box))
                destination.SetBounds(AABB(box));
        }
    }
    return true;
}

void SkinnedMeshRenderer::Render(int32_t subsetIndex, const VertexChannelMap& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if (m_CachedMesh->GetSkin().empty() && m_BlendShapeChannelCount == 0)
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.",
                          GetInstanceID());
        return;
    }
    uint32_t mask = channels.channelMask;
    // The cloth is handed normals as well, so they are requested even if the shader does not read
    // them.
    if (m_Cloth != nullptr)
        mask |= 1u << kShaderChannelNormal;
    // Usually the pass has already skinned this renderer and the draw uses its buffer. If skinning
    // is needed and fails, the draw is skipped.
    if (m_SkinRefreshNeeded || m_MeshChanged || m_OutputBuffer == nullptr ||
        m_OutputBuffer->IsVertexBufferLost())
        if (!SkinImmediate(mask))
            return;
    if (m_OutputBuffer == nullptr || m_CachedMesh->GetSubMeshCount() == 0)
        return;
    ApplyRendererProperties(*GetGfxDevice(), *this);
    // The submesh count was checked above, so `last` is at least 0 and the clamp range is valid.
    // With 3 submeshes, index 5 draws number 2 and a negative index draws number 0.
    const int32_t last = static_cast<int32_t>(m_CachedMesh->GetSubMeshCount()) - 1;
    DrawVBOSubMesh(*m_OutputBuffer, *m_CachedMesh, channels, std::clamp(subsetIndex, 0, last));
}
