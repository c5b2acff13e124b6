/*
 * Fills in and owns renderers that are drawn without being nodes of the renderer scene. Initialize
 * fixes placement and settings once, Add then copies the layer and world box into a list's
 * parallel arrays, and Truncate destroys what the list owns. Meanwhile the asset can reach a
 * queued renderer through its user link, whose callback is Notified.
 */
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"

namespace
{
constexpr float kScaleTolerance = 1e-5f;
} // namespace

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererIntermediate), m_UserLink(&IntermediateRenderer::Notified, this)
{
}

IntermediateRenderer::~IntermediateRenderer()
{
    // An asset's Notify would otherwise call back into a destroyed renderer.
    m_UserLink.node.RemoveFromList();
}

void IntermediateRenderer::Notified(void* renderer, int32_t notification)
{
    // The link was built with this object as its untyped pointer; values other than the two tested
    // are ignored.
    auto& self = *static_cast<IntermediateRenderer*>(renderer);
    if (notification == kIntermediateMeshDeleted)
        self.OnAssetDeleted();
    else if (notification == kIntermediateMeshBoundsChanged)
        self.OnAssetBoundsChanged();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds,
                                      int32_t materialInstanceID, int32_t layer, bool castShadows,
                                      bool receiveShadows)
{
    m_Material = materialInstanceID;
    // Layer 31 stays, while 32 and -1 become 0, so the layer always fits a 32-bit mask.
    m_Layer = layer >= 0 && layer < kLayerCount ? layer : 0;
    SetCastShadows(castShadows);
    SetReceiveShadows(receiveShadows);
    TransformInfo& info = GetTransformInfoForUpdate();
    info.worldMatrix = matrix;
    float uniformScale = 1.0f;
    info.transformType = matrix.GetScaleKind(uniformScale, kScaleTolerance);
    // A uniform scale of 2 gives 0.5; a scale of 0 gives 1 instead of a division by zero.
    info.invScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
    info.localAABB = localBounds;
    TransformAABBByMatrix(localBounds, matrix, info.worldAABB);
    // Called here because MarkVisibleAndNotify walks the scene's own nodes and not these lists.
    RendererBecameVisible();
    // The transform never changes: reading the box once clears both dirty flags.
    GetWorldAABB();
}

void IntermediateRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    m_Properties.Clear();
    m_Properties.AppendRecordsOf(block);
    // The base gets the member's address, not the caller's block; the hash follows once the
    // pointer is set.
    SetCustomPropertiesBlock(m_Properties.IsEmpty() ? nullptr : &m_Properties);
    UpdateCustomPropertiesHash();
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer, int32_t layer)
{
    if (renderer == nullptr)
        return;
    SceneNode& node = m_Nodes.emplace_back();
    node.renderer = renderer;
    node.layer = layer;
    node.occlusionIndex = -1;
    // The box is read once, at this moment, so Initialize has to come before Add.
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRenderers::Truncate(size_t count)
{
    if (m_Nodes.size() <= count)
        return;
    // The nodes hold plain pointers, so the renderers are deleted before the arrays shrink.
    for (size_t i = count; i < m_Nodes.size(); ++i)
        delete static_cast<IntermediateRenderer*>(m_Nodes[i].renderer);
    m_Nodes.resize_uninitialized(count);
    m_Bounds.resize_uninitialized(count);
}

IntermediateRenderers* GetFrameIntermediateRenderers()
{
    RendererScene* scene = GetRendererScene();
    return scene != nullptr ? &scene->GetFrameIntermediates() : nullptr;
}
