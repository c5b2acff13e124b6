// Collecting draws: what flushes a collection, what is drawn at once, and the dispatch to
// the families' batch renderers, through recording renderer hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/DrawBatcher.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

namespace
{
// The renderer is opaque to the batcher: tests pass stand-in objects and keep their kind here.
struct FakeRenderer
{
    // Handed back by the getRendererType hook below.
    int32_t type;
    int32_t renderMode;
};

// Only the address is relabelled. No Renderer exists there, so nothing may read a Renderer member
// through the result; the hooks turn the reference back with Fake() before they look at its
// fields.
Renderer& AsRenderer(FakeRenderer& fake)
{
    return reinterpret_cast<Renderer&>(fake);
}

const FakeRenderer& Fake(const Renderer& renderer)
{
    return reinterpret_cast<const FakeRenderer&>(renderer);
}

// Main thread.
std::vector<std::string> g_Calls;

// Writes one log string for each batch: family, entry count, " map" if the channel map has
// targets, then the subset indices in entry order. Three mesh entries 0, 1 and 2 give "meshes 3
// map 0 1 2", so a comparison checks grouping and order together.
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

DrawBatcherHooks RecordingHooks()
{
    // None of these lambdas captures anything, which is why the log is a namespace-level variable
    // and not a fixture member.
    DrawBatcherHooks hooks;
    hooks.getRendererType = [](const Renderer& r) { return Fake(r).type; };
    hooks.getParticleRenderMode = [](const Renderer& r) { return Fake(r).renderMode; };
    hooks.renderSubset = [](Renderer&, int32_t subset, const VertexChannelMap&)
    { g_Calls.push_back("draw " + std::to_string(subset)); };
    hooks.batchRenderMeshRenderers = [](const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
    { Batch("meshes", e, n, c); };
    hooks.batchRenderSpriteRenderers = [](const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
    { Batch("sprites", e, n, c); };
    hooks.batchRenderParticleRenderers = [](const DrawBatchEntry* e, int32_t n, const VertexChannelMap& c)
    { Batch("particles", e, n, c); };
    return hooks;
}

class TexGenDevice : public NullGfxDevice
{
public:
    // Read from a plain field so that a test can switch the answer between two Add calls.
    bool IsPositionRequiredForTexGen() const override { return needsPositions; }
    bool needsPositions = false;
};

struct Batcher : testing::Test
{
    // Declared first, so the recording hooks are in place before the batcher is constructed and go
    // away only after it is destroyed.
    ScopedHookOverride<DrawBatcherHooks> hooks{RecordingHooks()};
    TexGenDevice device;
    VertexChannelMap channels;
    // Gets the same binding as channels but lives at another address, which is what the map test
    // needs.
    VertexChannelMap equalChannels;
    Matrix4x4f matrix;
    FakeRenderer mesh{kBatchRendererMesh, 0};
    FakeRenderer sprite{kBatchRendererSprite, 0};
    FakeRenderer particles{kBatchRendererParticle, 0};
    FakeRenderer unbatchedParticles{kBatchRendererParticle, kParticleRenderModeUnbatched};
    DrawBatcher batcher;

    Batcher()
    {
        // The log outlives each fixture, so entries from an earlier test would otherwise break the
        // exact comparisons.
        g_Calls.clear();
        SetGfxDevice(&device);
        channels.Bind(0, 1);
        equalChannels.Bind(0, 1);
        matrix.SetIdentity();
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the device it refers to still exists.
    ~Batcher() override { SetGfxDevice(nullptr); }
};
} // namespace

TEST_F(Batcher, AnotherMapObjectFlushesEvenWithEqualContents)
{
    ASSERT_TRUE(channels == equalChannels);
    for (int subset = 0; subset < 3; ++subset)
        batcher.Add(AsRenderer(mesh), subset, &channels, matrix, 0);
    EXPECT_TRUE(g_Calls.empty());
    // Only the address of the map differs here. The three collected draws go out first, then this
    // one starts a new collection, hence the count of 1.
    batcher.Add(AsRenderer(mesh), 3, &equalChannels, matrix, 0);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"meshes 3 map 0 1 2"});
    EXPECT_EQ(batcher.GetCount(), 1);
    batcher.Flush();
    // A collection of one goes through renderSubset, so the log says "draw 3" and not "meshes 1
    // map 3".
    EXPECT_EQ(g_Calls.back(), "draw 3");
    EXPECT_EQ(batcher.GetCount(), 0);
}

TEST_F(Batcher, FamiliesDispatchAndMixedFamiliesFlush)
{
    batcher.Add(AsRenderer(sprite), 0, &channels, matrix, 0);
    batcher.Add(AsRenderer(sprite), 1, &channels, matrix, 0);
    // The change of family sends out the two sprites; the particles wait for the explicit Flush.
    batcher.Add(AsRenderer(particles), 2, &channels, matrix, 0);
    batcher.Add(AsRenderer(particles), 3, &channels, matrix, 0);
    batcher.Flush();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"sprites 2 map 0 1", "particles 2 map 2 3"}));
}

TEST_F(Batcher, UnbatchableDrawsAreDrawnAtOnce)
{
    Matrix4x4f moved = matrix;
    moved[12] = 5.0f;
    batcher.Add(AsRenderer(unbatchedParticles), 7, &channels, moved, 0);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"draw 7"});
    // The draw's own matrix must reach the device, since a direct draw carries no entry that could
    // hold it. The 5 tells it from the identity.
    EXPECT_EQ(device.GetWorldMatrix()[12], 5.0f);
    EXPECT_EQ(batcher.GetCount(), 0);

    // Switched on for this one draw and off again, so that the draws after it are tested for their
    // own reasons.
    device.needsPositions = true;
    batcher.Add(AsRenderer(mesh), 8, &channels, matrix, 0);
    device.needsPositions = false;
    VertexChannelMap noPosition;
    // Unlike the fixture's maps, this one lacks the 0, 1 binding.
    noPosition.Bind(3, 5);
    batcher.Add(AsRenderer(mesh), 9, &noPosition, matrix, 0);
    FakeRenderer other{2, 0};
    batcher.Add(AsRenderer(other), 10, &channels, matrix, 0);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"draw 7", "draw 8", "draw 9", "draw 10"}));
    // No Flush was called, so the four log lines and the empty collection together show that
    // nothing was held back.
    EXPECT_EQ(batcher.GetCount(), 0);
}

TEST_F(Batcher, GrowsPastItsReservation)
{
    for (int subset = 0; subset < 300; ++subset)
        batcher.Add(AsRenderer(mesh), subset, &channels, matrix, 0);
    EXPECT_EQ(batcher.GetCount(), 300);
    batcher.Flush();
    // An ASSERT, because the next check indexes the first entry.
    ASSERT_EQ(g_Calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that avoids spelling out all 300 indices.
    EXPECT_EQ(g_Calls[0].rfind("meshes 300 map 0 1 2", 0), 0u);
}
