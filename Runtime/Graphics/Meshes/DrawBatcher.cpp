/*
 * Gathers draws into a run and sends it out when the next draw does not fit. Add compares each
 * draw with the run's channel map, renderer type and batch function, calls Flush on a difference,
 * then stores an entry or draws at once. The last run stays pending until the caller flushes.
 */
#include "Runtime/Graphics/Meshes/DrawBatcher.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace
{
constexpr size_t kReservedEntries = 128;

void DrawOne(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap& channels,
             const Matrix4x4f& matrix, int32_t transformType)
{
    ApplyObjectMatrix(matrix, transformType);
    renderer.Render(subsetIndex, channels);
}

bool DeviceBatches(const VertexChannelMap& channels)
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr && !device->IsPositionRequiredForTexGen() &&
           !device->IsNormalRequiredForTexGen() && (channels.targetMask & (1u << kShaderInputPosition)) != 0;
}
} // namespace

DrawBatcher::DrawBatcher() : DrawBatcher(kMemTempAlloc) {}

DrawBatcher::DrawBatcher(MemoryLabel label) : m_Entries(label)
{
    m_Entries.reserve(kReservedEntries);
}

void DrawBatcher::Add(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap* channels,
                      const Matrix4x4f& matrix, int32_t transformType)
{
    const int32_t type = renderer.GetRendererType();
    const Renderer::BatchRender batch = renderer.GetBatchRender();
    // Flush must run before the three fields change, because it draws the stored entries with the
    // old map and batch function. After three matching draws, a fourth with another map sends
    // those three as one batch and starts a new run.
    if (channels != m_Channels || type != m_RendererType || batch != m_BatchRender)
        Flush();
    m_Channels = channels;
    m_RendererType = type;
    m_BatchRender = batch;
    if (batch != nullptr && DeviceBatches(*channels))
        m_Entries.push_back({matrix, &renderer, subsetIndex, transformType});
    else
        DrawOne(renderer, subsetIndex, *channels, matrix, transformType);
}

void DrawBatcher::Flush()
{
    const int32_t count = GetCount();
    if (count == 1)
    {
        const DrawBatchEntry& entry = m_Entries[0];
        DrawOne(*entry.renderer, entry.subsetIndex, *m_Channels, entry.matrix, entry.transformType);
    }
    else if (count > 1)
        m_BatchRender(m_Entries.data(), count, *m_Channels);
    // Keeps the storage: clear would free it.
    m_Entries.resize_uninitialized(0);
    // Dropping the map here means no pointer to it is kept once its entries are drawn.
    m_Channels = nullptr;
    m_RendererType = 0;
    m_BatchRender = nullptr;
}
