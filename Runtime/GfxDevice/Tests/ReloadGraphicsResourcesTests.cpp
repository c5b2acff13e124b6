/*
 * Replaces the graphics reload hooks with lambdas that each append one letter to a shared string,
 * then compares that string with the expected sequence. One check varies the flags, and the other
 * passes the full set of flags with a single hook filled in.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"

namespace
{
std::string g_Steps;

TEST(ReloadGraphicsResources, RunsTheFlaggedStepsInTheirOrder)
{
    ScopedHookOverride<GraphicsResourceReloadHooks> hooks(GraphicsResourceReloadHooks{
        .reloadAllTextures = [] { g_Steps += "T"; },
        .reloadAllShaders = [] { g_Steps += "S"; },
        .activateBackBuffer = [] { g_Steps += "B"; },
        .releaseAllRenderTextures = [] { g_Steps += "R"; },
    });
    struct Case
    {
        int32_t flags;
        const char* steps;
    };
    // Textures alone do not activate the back buffer, while shaders with render-texture release
    // do, between the two. Zero flags run nothing.
    for (const Case c : {Case{kReloadAllGraphicsResources, "TSBR"}, Case{kReloadTextures, "T"},
                         Case{kReloadShaders | kReleaseRenderTextures, "SBR"}, Case{0, ""}})
    {
        g_Steps.clear();
        ReloadGraphicsResources(c.flags);
        EXPECT_EQ(g_Steps, c.steps) << c.flags;
    }
}

TEST(ReloadGraphicsResources, EmptyEntriesAreSkipped)
{
    ScopedHookOverride<GraphicsResourceReloadHooks> hooks(
        GraphicsResourceReloadHooks{.reloadAllShaders = [] { g_Steps += "S"; }});
    // The string outlives each test, so letters from an earlier one must be dropped first.
    g_Steps.clear();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    EXPECT_EQ(g_Steps, "S");
}
} // namespace
