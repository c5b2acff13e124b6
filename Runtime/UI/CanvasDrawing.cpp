// The canvas's batches and their two roads to the screen: drawn over everything after the
// cameras (screen overlay), or queued for the cameras as mesh draws.

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
// The range lies evenly about z = 0, so content on either side of the screen plane has 1000 units
// of depth.
constexpr float kOverlayNear = -1000.0f;
constexpr float kOverlayFar = 1000.0f;
// A camera keeps a canvas's batch order through the queued renderers' sorting order.
constexpr uint32_t kSortingOrderShift = 16;

// Batches hold materials by instance ID, so a destroyed material comes back as null instead of a
// dangling pointer. The class test must come before the static_cast, as the map holds objects of
// other classes too.
Material* ResolveMaterial(int32_t instanceID)
{
    Object* object = FindObjectInInstanceIDMap(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material)
               ? static_cast<Material*>(object)
               : nullptr;
}
} // namespace

// Brings the geometry up to date for both roads and answers whether there is anything to draw.
// Collecting comes before building, because the build reads the entries.
bool Canvas::PrepareBatches()
{
    const float alpha = GetEffectiveAlpha();
    // Written as a negation so that a NaN alpha also counts as invisible. The dirty flags stay
    // set, so the skipped work is done once the canvas shows again.
    if (!(alpha > 0.0f))
        return false;
    if (m_RenderList.needsCollect != 0)
        CollectRenderers();
    const Canvas& root = GetRootCanvas();
    // A nested canvas follows its root's vertex settings. They are inputs to the build, so a
    // difference has to force one.
    if (m_Normals != root.m_Normals || m_PositionUVs != root.m_PositionUVs)
    {
        m_Normals = root.m_Normals;
        m_PositionUVs = root.m_PositionUVs;
        m_RenderList.batchesDirty = 1;
    }
    // Alpha goes into the build as well: with builtAlpha at 1, a fade to 0.5 rebuilds even when no
    // entry changed.
    if (m_RenderList.batchesDirty != 0 || alpha != m_Geometry.builtAlpha)
    {
        const dynamic_array<CanvasRenderEntry>& entries = m_RenderList.GetEntries();
        BuildCanvasBatches(entries.data(), static_cast<int32_t>(entries.size()), alpha, m_Normals,
                           m_PositionUVs, m_Geometry);
        m_RenderList.batchesDirty = 0;
    }
    return m_Geometry.GetBatchCount() > 0;
}

// Placeholders are paired with m_Children by count, so both must be in the same order. With
// batches own, placeholder, own and one child, batch 0 is drawn, then the whole child canvas, then
// batch 2.
void Canvas::DrawOverlay()
{
    if (!PrepareBatches())
        return;
    size_t child = 0;
    for (int32_t i = 0; i < m_Geometry.GetBatchCount(); ++i)
    {
        if (m_Geometry.placeholders[i] != 0 && child < m_Children.size())
        {
            m_Children[child++]->DrawOverlay();
            continue;
        }
        // Set again for each batch of its own, since a nested canvas drawn in between leaves its
        // matrices on the device.
        SetupOverlayMatrices();
        DrawBatch(i);
    }
}

void Canvas::SetupOverlayMatrices()
{
    const ScreenManager* screen = GetScreenManager();
    const float w = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float h = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, w, 0.0f, h, kOverlayNear, kOverlayFar);
    // The canvas's own transform applies first, then the projection in which one world unit is one
    // pixel: on a 1920 by 1080 screen, world (960, 540) is the centre. World and view are identity
    // because this product already holds the full path from canvas space.
    m_OverlayProjection = projection * GetGameObject().GetTransform()->GetLocalToWorldMatrix();
    GfxDevice& device = *GetGfxDevice();
    device.SetProjectionMatrix(m_OverlayProjection);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(Matrix4x4f::identity);
}

// The batch number indexes the parallel geometry arrays and is also the mesh's subset number, so
// these must stay in step.
void Canvas::DrawBatch(int32_t batch)
{
    Material* material = ResolveMaterial(m_Geometry.materials[batch]);
    if (material == nullptr || m_Geometry.mesh == nullptr)
        return;
    const MaterialPropertyBlock* block = m_Geometry.propertyBlocks[batch];
    const int32_t passes = material->GetPassCount();
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        // Null channels skip this pass alone; later passes are still tried.
        const VertexChannelMap* channels = material->SetPass(pass);
        if (channels == nullptr)
            continue;
        if (block != nullptr)
            GetGfxDevice()->SetMaterialProperties(block->GetRecords().data(), block->GetRecords().size(),
                                                  block->GetValues().data(), block->GetValues().size());
        DrawMeshSubset(*channels, *m_Geometry.mesh, batch);
    }
}

// The same walk as DrawOverlay, but a nested canvas queues with its own matrix and layer, not
// those of its parent.
void Canvas::SubmitToCameras(Camera* camera)
{
    if (!PrepareBatches())
        return;
    const int32_t layer = static_cast<int32_t>(GetGameObject().GetLayer());
    const Matrix4x4f matrix = GetGameObject().GetTransform()->GetLocalToWorldMatrix();
    size_t child = 0;
    for (int32_t i = 0; i < m_Geometry.GetBatchCount(); ++i)
    {
        if (m_Geometry.placeholders[i] != 0 && child < m_Children.size())
        {
            m_Children[child++]->SubmitToCameras(camera);
            continue;
        }
        QueueBatch(i, matrix, layer, camera);
    }
}

void Canvas::QueueBatch(int32_t batch, const Matrix4x4f& matrix, int32_t layer, Camera* camera)
{
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(
        matrix, m_Geometry.mesh, m_Geometry.materials[batch], layer, false, false, batch, camera);
    if (renderer == nullptr)
        return;
    if (const MaterialPropertyBlock* block = m_Geometry.propertyBlocks[batch])
        renderer->SetPropertyBlock(*block);
    // Batch 3 gets key 0x30000, above batch 2's 0x20000. The shift leaves 16 bits for the batch
    // number, so keys are distinct below 65536.
    renderer->SetSortingKey(static_cast<uint32_t>(batch) << kSortingOrderShift);
}
} // namespace UI
