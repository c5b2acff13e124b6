// What the renderer asks a particle system for at draw time: the render-time modules over
// the store, and the texture sheet's tiling.

#include <algorithm>

#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystem.h"

// Fills [from, to) of the output at the same indices as the store, which stays unchanged. The
// colour and size arrays must already reach to.
void ParticleSystem::EvaluateRenderData(const ParticleArrays& store, ParticleRenderData& output,
                                        uint32_t from, uint32_t to)
{
    std::copy(store.colors.begin() + from, store.colors.begin() + to, output.colors.begin() + from);
    std::copy(store.sizes.begin() + from, store.sizes.begin() + to, output.sizes.begin() + from);
    if (m_ColorModule->GetEnabled())
        m_ColorModule->Evaluate(store, output.colors.data(), from, to);
    // Gets the buffer the colour module has already written, so the order of the two matters.
    if (m_ColorBySpeedModule->GetEnabled())
        m_ColorBySpeedModule->Evaluate(store, output.colors.data(), from, to);
    if (m_SizeModule->GetEnabled())
        m_SizeModule->Update(store, output.sizes.data(), from, to);
    if (m_SizeBySpeedModule->GetEnabled())
        m_SizeBySpeedModule->Update(store, output.sizes.data(), from, to);
    if (!m_UVModule->GetEnabled())
    {
        // Frames left from an earlier evaluation must not survive the module being switched off;
        // an empty array can stay empty.
        if (!output.frames.empty())
            std::fill(output.frames.begin() + from, output.frames.begin() + to, 0.0f);
        return;
    }
    // Sized for the whole output, not just this range, so other ranges find their places.
    if (output.frames.empty())
        output.frames.resize_initialized(output.count, 0.0f);
    m_UVModule->Update(store, output.frames.data(), from, to);
}

// One by one means the whole texture is a single tile.
void ParticleSystem::GetUVTiles(int32_t& across, int32_t& down) const
{
    across = 1;
    down = 1;
    if (m_UVModule->GetEnabled())
        m_UVModule->GetNumTiles(across, down);
}
