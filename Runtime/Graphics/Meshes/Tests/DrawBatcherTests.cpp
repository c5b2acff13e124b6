// Collecting draws: what flushes a collection, what is drawn at once, and the dispatch to
// the families' batch renderers, through recording renderers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"

namespace
{
// The particle renderers' render mode that draws renderer by renderer.
constexpr int32_t kParticleRenderModeUnbatched = 4;

// Main thread.
std::vector<std::string> g_Calls;

// Writes a batch as one line of text: family, entry count, "map" if the channel map has any
// target, then the subset indices in entry order. Three mesh entries with subsets 0, 1 and 2 give
// "meshes 3 map 0 1 2".
void Batch(const char* family, const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels)
{
    std::string call = family;
    call.append(" ").append(std::to_string(count));
    if (channels.targetMask != 0)
        call.append(" map");
    for (int32_t i = 0; i < count; ++i)
        call.append(" ").append(std::to_string(entries[i].subsetIndex));
    g_Calls.push_back(call);
}

// A batch renderer is a plain function pointer and carries no state, so each family needs its own
// function to pass its name on.
void BatchMeshes(const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
{
    Batch("meshes", e, n, c);
}
void BatchSprites(const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
{
    Batch("sprites", e, n, c);
}
void BatchParticles(const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
{
    Batch("particles", e, n, c);
}

// A renderer of a family that records its draws: drawn alone, or as a run by its family's
// batch renderer (none for other types, and for particles of the unbatched render mode).
class FakeRenderer : public Renderer
{
public:
    FakeRenderer(RendererType type, int32_t renderMode)
        : Renderer(type, kMemTempAlloc), m_RenderMode(renderMode)
    {
    }
    void Render(int32_t subset, const VertexChannelMap&) override
    {
        // The "draw" prefix sets lone draws apart from batch lines, which start with a family
        // name.
        g_Calls.push_back("draw " + std::to_string(subset));
    }
    BatchRender GetBatchRender() const override
    {
        switch (GetRendererType())
        {
        case kRendererMesh:
            return &BatchMeshes;
        case kRendererSprite:
            return &BatchSprites;
        case kRendererParticleSystem:
            // Mode 4 gives null and any other mode, such as the 0 used by the fixture, gives the
            // batch function. A null result makes the batcher draw the renderer alone.
            return m_RenderMode != kParticleRenderModeUnbatched ? &BatchParticles : nullptr;
        default:
            return nullptr;
        }
    }

private:
    int32_t m_RenderMode;
};

// Lets a test switch the position requirement on and off between two calls to Add.
class TexGenDevice : public NullGfxDevice
{
public:
    bool IsPositionRequiredForTexGen() const override { return needsPositions; }
    bool needsPositions = false;
};

struct Batcher : testing::Test
{
    TexGenDevice device;
    VertexChannelMap channels;
    // Bound just like channels but a separate object, so a test can tell comparison by address
    // from comparison by contents.
    VertexChannelMap equalChannels;
    Matrix4x4f matrix;
    FakeRenderer mesh{kRendererMesh, 0};
    FakeRenderer sprite{kRendererSprite, 0};
    FakeRenderer particles{kRendererParticleSystem, 0};
    FakeRenderer unbatchedParticles{kRendererParticleSystem, kParticleRenderModeUnbatched};
    DrawBatcher batcher;

    Batcher()
    {
        // The call list is global and outlives each test, so it is emptied before the next one
        // records.
        g_Calls.clear();
        SetGfxDevice(&device);
        channels.Bind(0, 1);
        equalChannels.Bind(0, 1);
        matrix.SetIdentity();
    }
    // The destructor body runs before the members are destroyed, so the global device pointer is
    // cleared while the device still exists.
    ~Batcher() override { SetGfxDevice(nullptr); }
};
} // namespace

TEST_F(Batcher, AnotherMapObjectFlushesEvenWithEqualContents)
{
    // With the contents known to be equal, the flush below can only come from the map being a
    // different object.
    ASSERT_TRUE(channels == equalChannels);
    for (int subset = 0; subset < 3; ++subset)
        batcher.Add(mesh, subset, &channels, matrix, 0);
    EXPECT_TRUE(g_Calls.empty());
    batcher.Add(mesh, 3, &equalChannels, matrix, 0);
    // The fourth Add draws the three collected entries and then starts a new collection with its
    // own, hence the count of 1.
    EXPECT_EQ(g_Calls, std::vector<std::string>{"meshes 3 map 0 1 2"});
    EXPECT_EQ(batcher.GetCount(), 1);
    batcher.Flush();
    // A collection of one goes through the renderer's own Render, not the batch function, so no
    // "meshes 1" line appears.
    EXPECT_EQ(g_Calls.back(), "draw 3");
    EXPECT_EQ(batcher.GetCount(), 0);
}

TEST_F(Batcher, FamiliesDispatchAndMixedFamiliesFlush)
{
    batcher.Add(sprite, 0, &channels, matrix, 0);
    batcher.Add(sprite, 1, &channels, matrix, 0);
    // The change from sprites to particles flushes the two sprites although the map is the same;
    // the final Flush then draws the particles.
    batcher.Add(particles, 2, &channels, matrix, 0);
    batcher.Add(particles, 3, &channels, matrix, 0);
    batcher.Flush();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"sprites 2 map 0 1", "particles 2 map 2 3"}));
}

TEST_F(Batcher, UnbatchableDrawsAreDrawnAtOnce)
{
    Matrix4x4f moved = matrix;
    moved[12] = 5.0f;
    batcher.Add(unbatchedParticles, 7, &channels, moved, 0);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"draw 7"});
    // A draw made at once must still set its matrix on the device, as Render does not receive it.
    EXPECT_EQ(device.GetWorldMatrix()[12], 5.0f);
    EXPECT_EQ(batcher.GetCount(), 0);

    device.needsPositions = true;
    batcher.Add(mesh, 8, &channels, matrix, 0);
    // Switched off again so that the next Add is refused batching only for its missing position
    // channel.
    device.needsPositions = false;
    VertexChannelMap noPosition;
    // Channel 3 is bound but channel 0, the position, is not.
    noPosition.Bind(3, 5);
    batcher.Add(mesh, 9, &noPosition, matrix, 0);
    // This type falls to the default case of GetBatchRender and has no batch function.
    FakeRenderer other{kRendererSkinnedMesh, 0};
    batcher.Add(other, 10, &channels, matrix, 0);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"draw 7", "draw 8", "draw 9", "draw 10"}));
    EXPECT_EQ(batcher.GetCount(), 0);
}

TEST_F(Batcher, GrowsPastItsReservation)
{
    for (int subset = 0; subset < 300; ++subset)
        batcher.Add(mesh, subset, &channels, matrix, 0);
    // All 300 are still waiting, so growing neither flushed nor dropped an entry.
    EXPECT_EQ(batcher.GetCount(), 300);
    batcher.Flush();
    ASSERT_EQ(g_Calls.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // without spelling out 300 indices.
    EXPECT_EQ(g_Calls[0].rfind("meshes 300 map 0 1 2", 0), 0u);
}
