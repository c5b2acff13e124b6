#include "Runtime/Graphics/Meshes/MeshRenderer.h"

#include <limits>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

MeshRenderer::MeshRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}

MeshRenderer::~MeshRenderer()
{
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBounds, &HandleMeshBounds, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &HandleMeshDelete, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
}

void MeshRenderer::HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(receiver);
    if ((data.value.intValue & kScaleChanged) != 0)
        renderer.m_ScaleCheck = true;
    renderer.MarkTransformDirty();
}

void MeshRenderer::HandleMeshBounds(Object* receiver, int32_t, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->MarkTransformDirty();
}

void MeshRenderer::HandleMeshDelete(Object* receiver, int32_t, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->m_CachedMesh = nullptr;
}

void MeshRenderer::HandleMeshModified(Object* receiver, int32_t, MessageData&)
{
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(receiver);
    renderer.m_RebuildScaled = true;
    renderer.m_ScaleCheck = true;
    renderer.MarkTransformDirty();
}

void MeshRenderer::PostLoad(int32_t mode)
{
    Renderer::PostLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(int32_t mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

int32_t MeshRenderer::GetStaticBatchIndex() const
{
    return IsStaticBatched() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = ResolveMesh(m_Mesh.GetInstanceID());
    if (mesh == m_CachedMesh)
        return;
    // A renderer given another mesh is no longer part of its static batch; the first mesh
    // after loading keeps the loaded subsets.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaleCheck = true;
    m_RebuildScaled = true;
    m_CachedMesh = mesh;
    MarkTransformDirty();
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& box = GetTransformInfoForUpdate().localAABB;
    if (m_CachedMesh == nullptr)
    {
        box = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    const dynamic_array<uint32_t>& subsets = GetSubsetIndices();
    if (subsets.empty())
    {
        box = m_CachedMesh->GetLocalAABB();
        return;
    }
    // The union of the batched sub-meshes' boxes; subsets past the sub-mesh table are
    // skipped, and none valid gives the zero box.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vector3f minimum(kInfinity, kInfinity, kInfinity);
    Vector3f maximum(-kInfinity, -kInfinity, -kInfinity);
    bool any = false;
    const int32_t count = GetMaterialCount();
    for (int32_t slot = 0; slot < count; ++slot)
    {
        const uint32_t subMesh = static_cast<uint32_t>(GetSubsetIndex(slot));
        if (subMesh >= m_CachedMesh->GetSubMeshCount())
            continue;
        const AABB& part = m_CachedMesh->GetSubMesh(subMesh).localAABB;
        minimum = Min(minimum, part.GetMin());
        maximum = Max(maximum, part.GetMax());
        any = true;
    }
    box = any ? AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f)
              : AABB(Vector3f::zero, Vector3f::zero);
}
