/*
 * Builds a fixed set of pseudo-random fixed-function states, turns each into a program key and has
 * the cache link it on a live context, once with version 200 texts and once with version 300.
 * GridKeys feeds LinkEveryKey, which checks that each program exists, that nearly all keys differ
 * and that nothing was logged. The last test looks at the cache alone: what two nearby keys share.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/FFProgramCache.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"

namespace
{
// Combiner words (A bits 16-23, B bits 0-7, operation bits 8-15, scale bits 24-31) of every
// operation and source, with one-minus and alpha modifiers.
constexpr uint32_t kCombiners[] = {
    (1u << 16) | (1u << 24),                                                 // replace texture
    (1u << 16) | (1u << 8) | 3u | (1u << 24),                                // texture * primary
    (1u << 16) | (1u << 8) | 0u | (2u << 24),                                // texture * previous, x2
    (1u << 16) | (2u << 8) | (2u << 2) | 2u | (1u << 24),                    // texture + (1 - constant)
    (1u << 16) | (3u << 8) | 0u | (4u << 24),                                // add signed, x4
    (1u << 16) | (4u << 8) | (3u << 2) | 3u | (1u << 24),                    // texture - (1 - primary alpha)
    (1u << 16) | (6u << 8) | 3u | (1u << 24),                                // dot3
    (1u << 16) | (7u << 8) | 0u | (1u << 24),                                // dot3 rgba
    (1u << 16) | 0x8000u | (2u << 8) | 0u | (1u << 24),                      // lerp by the constant's alpha
    (1u << 16) | 0x8000u | (3u << 8) | (1u << 13) | 3u | (1u << 24),         // multiply-add
    (2u << 16) | 0x8000u | (1u << 8) | (1u << 11) | (3u << 13) | (1u << 24), // multiply-subtract
    (2u << 16) | (1u << 18) | (1u << 24),                                    // replace constant alpha
};
// Three of the twelve words set bit 15, which makes them three-operand: bits 13-14 then pick the
// operation and the bits from 8 up the third operand, so multiply-add above is operation 1 with
// third operand 3.
constexpr size_t kCombinerCount = sizeof(kCombiners) / sizeof(kCombiners[0]);

// The fog mode travels beside the state because BuildFFProgramKey takes it from GfxFogParams.
struct GridKey
{
    FFStateGLES state;
    int32_t fogMode;
};

// About 150 states over units 0-4 (2D and cube), generation modes 0-5, texture matrices,
// 0-5 mixed lights, fog 0-3, alpha functions 0-8, points and vertex colour.
std::vector<GridKey> GridKeys()
{
    std::vector<GridKey> keys;
    // The fixed seed gives the same 150 states on each run, so a failure can be repeated. The
    // order of the next() calls is part of the data: adding, removing or moving one changes the
    // states after it.
    uint32_t seed = 0x2545F491u;
    const auto next = [&seed](uint32_t range)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 150; ++i)
    {
        GridKey key{};
        FFStateGLES& state = key.state;
        // Counters with different periods mix the features: i = 7 gives 2 units with generation
        // modes 1 and 2, lighting with 1 light, alpha function 7 and fog mode 3.
        state.textureUnitCount = i % 5;
        for (int unit = 0; unit < state.textureUnitCount; ++unit)
        {
            FFTextureUnitGLES& record = state.units[unit];
            record.dimension = next(3) == 0 ? 4 : 2;
            record.SetTexGen(static_cast<int32_t>((i / 5 + unit) % 6));
            record.identityMatrix = next(2) == 0;
            // Projective only when the matrix is not identity; the short circuit also skips a draw
            // from the sequence.
            record.projectiveMatrix = !record.identityMatrix && next(3) == 0;
            record.colorCombiner = kCombiners[next(kCombinerCount)];
            // About half the units repeat the colour word, so the generator's single-line form for
            // equal combiners is linked too.
            record.alphaCombiner = next(2) == 0 ? record.colorCombiner : kCombiners[next(kCombinerCount)];
        }
        state.lighting = i % 3 != 0;
        state.specular = next(2) == 0;
        state.colorMaterial = static_cast<uint8_t>(next(3));
        state.lightCount = static_cast<int32_t>(i % 6);
        for (int light = 0; light < kMaxFFLights; ++light)
            state.lightTypes[light] = static_cast<int32_t>(next(3));
        state.alphaFunc = static_cast<uint8_t>(i % 9);
        state.topology = next(4) == 0 ? kTopologyPoints : 0;
        state.vertexColorPresent = next(2) == 0;
        key.fogMode = i % 4;
        keys.push_back(key);
    }
    return keys;
}

class FFProgramGridTest : public GLESContextTest
{
protected:
    void LinkEveryKey(int version)
    {
        LogCapture log;
        FFProgramCache cache(version);
        for (const GridKey& grid : GridKeys())
        {
            GfxFogParams fog;
            fog.mode = grid.fogMode;
            FFProgramKey key;
            BuildFFProgramKey(grid.state, fog, key);
            EXPECT_NE(cache.GetProgram(key).GetGLProgram(), 0u) << version;
        }
        // Equal keys share one program, so at most 9 of the 150 may be repeats.
        EXPECT_GT(cache.GetProgramCount(), 140u);
        EXPECT_LT(cache.GetVertexShaderCount(), cache.GetProgramCount() + 1);
        // front() is evaluated only when the expectation fails, that is when there is a message.
        EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    }
};

TEST_F(FFProgramGridTest, EveryKeyLinksAtVersion200)
{
    LinkEveryKey(200);
}

TEST_F(FFProgramGridTest, EveryKeyLinksAtVersion300)
{
    FillCapsForGLES30();
    // Stops here if the capability is off, as the run would then not cover the uniform block form.
    ASSERT_TRUE(GetGraphicsCaps().gles.useUniformBlocksForFixedFunction);
    LinkEveryKey(300);
}

TEST_F(FFProgramGridTest, ProgramsShareTheirShadersAndAreBuiltOnce)
{
    FFProgramCache cache(200);
    FFStateGLES state;
    GfxFogParams fog;
    FFProgramKey key;
    BuildFFProgramKey(state, fog, key);
    FFProgramGLES& first = cache.GetProgram(key);
    EXPECT_EQ(&cache.GetProgram(key), &first);
    // Only the fragment text depends on the alpha function.
    state.alphaFunc = 5;
    BuildFFProgramKey(state, fog, key);
    EXPECT_NE(&cache.GetProgram(key), &first);
    EXPECT_EQ(cache.GetProgramCount(), 2u);
    EXPECT_EQ(cache.GetVertexShaderCount(), 1u);
    EXPECT_EQ(cache.GetFragmentShaderCount(), 2u);
}
} // namespace
