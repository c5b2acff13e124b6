/*
 * Add queues a batchable draw in m_Entries and issues any other on the spot through DrawOne. It
 * flushes before the channel map or family changes, so all queued entries share m_Channels and
 * m_RendererType, and Flush can pick one batch renderer for the whole run. Queued draws reach the
 * device only in Flush, so a pass must end with a call to it.
 */
#include "Runtime/GfxDevice/DrawBatcher.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace
{
constexpr size_t kReservedEntries = 128;

void DrawOne(const DrawBatcherHooks& hooks, Renderer& renderer, int32_t subsetIndex,
             const VertexChannelMap& channels, const Matrix4x4f& matrix, int32_t transformType)
{
    // The matrix goes to the device before the hook runs, because the hook draws with whatever
    // world matrix is current.
    ApplyObjectMatrix(matrix, transformType);
    if (hooks.renderSubset != nullptr)
        hooks.renderSubset(renderer, subsetIndex, channels);
}

bool IsBatchable(const DrawBatcherHooks& hooks, const Renderer& renderer, int32_t type,
                 const VertexChannelMap& channels)
{
    const GfxDevice* device = GetGfxDevice();
    if (device == nullptr || device->IsPositionRequiredForTexGen() || device->IsNormalRequiredForTexGen() ||
        (channels.targetMask & (1u << kShaderInputPosition)) == 0)
        return false;
    if (type == kBatchRendererMesh || type == kBatchRendererSprite)
        return true;
    // Particles need the render-mode hook to qualify; without it they are drawn one by one.
    return type == kBatchRendererParticle && hooks.getParticleRenderMode != nullptr &&
           hooks.getParticleRenderMode(renderer) != kParticleRenderModeUnbatched;
}
} // namespace

void ApplyObjectMatrix(const Matrix4x4f& matrix, int32_t transformType)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(matrix, transformType);
}

DrawBatcher::DrawBatcher() : DrawBatcher(kMemTempAlloc) {}

DrawBatcher::DrawBatcher(MemoryLabel label) : m_Entries(label)
{
    m_Entries.reserve(kReservedEntries);
}

void DrawBatcher::Add(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap* channels,
                      const Matrix4x4f& matrix, int32_t transformType)
{
    const DrawBatcherHooks& hooks = HookSlot<DrawBatcherHooks>::Get();
    const int32_t type =
        hooks.getRendererType != nullptr ? hooks.getRendererType(renderer) : kBatchRendererNone;
    // On the first Add, m_Channels is null, so this calls Flush with nothing queued, which only
    // resets the fields.
    if (channels != m_Channels || type != m_RendererType)
        Flush();
    // Set after Flush, which resets both fields and still needs the old values to draw the queued
    // run.
    m_Channels = channels;
    m_RendererType = type;
    if (IsBatchable(hooks, renderer, type, *channels))
        m_Entries.push_back({matrix, &renderer, subsetIndex, transformType});
    else
        DrawOne(hooks, renderer, subsetIndex, *channels, matrix, transformType);
}

void DrawBatcher::Flush()
{
    const DrawBatcherHooks& hooks = HookSlot<DrawBatcherHooks>::Get();
    const int32_t count = GetCount();
    if (count == 1)
    {
        const DrawBatchEntry& entry = m_Entries[0];
        DrawOne(hooks, *entry.renderer, entry.subsetIndex, *m_Channels, entry.matrix, entry.transformType);
    }
    else if (count > 1)
    {
        DrawBatcherHooks::BatchRender batch = nullptr;
        if (m_RendererType == kBatchRendererParticle)
            batch = hooks.batchRenderParticleRenderers;
        else if (m_RendererType == kBatchRendererSprite)
            batch = hooks.batchRenderSpriteRenderers;
        else if (m_RendererType == kBatchRendererMesh)
            batch = hooks.batchRenderMeshRenderers;
        // No matrix is applied here: each entry carries its own for the batch renderer to use.
        if (batch != nullptr)
            batch(m_Entries.data(), count, *m_Channels);
    }
    // Keeps the storage: clear would free it.
    m_Entries.resize_uninitialized(0);
    m_Channels = nullptr;
    m_RendererType = kBatchRendererNone;
}
