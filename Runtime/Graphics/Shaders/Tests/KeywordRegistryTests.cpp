#include <gtest/gtest.h>

#include <string>

#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderParserTables.h"

// One test in its own process: the registry is process-wide and numbers keywords in the
// order they are first seen.
TEST(ShaderKeywordRegistry, StartsWithTheBuiltinsTakesUpTo64NamesAndStartsAnewAfterCleanup)
{
    EXPECT_EQ(GetOrCreateShaderKeyword("SPOT"), 0);
    EXPECT_EQ(GetOrCreateShaderKeyword("SHADOWS_NATIVE"), 11);
    EXPECT_EQ(GetOrCreateShaderKeyword("HDR_LIGHT_PREPASS_ON"), 18);
    EXPECT_EQ(GetOrCreateShaderKeyword("FIRST_NEW"), 19);
    EXPECT_EQ(GetOrCreateShaderKeyword("FIRST_NEW"), 19);
    // Compared byte for byte.
    EXPECT_EQ(GetOrCreateShaderKeyword("spot"), 20);

    for (int32_t index = 21; index < kMaxShaderKeywords; ++index)
        EXPECT_EQ(GetOrCreateShaderKeyword("KEYWORD_" + std::to_string(index)), index);
    // The 65th name is not registered: it reads as 64 every time, and known names keep theirs.
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), kInvalidShaderKeyword);
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), kInvalidShaderKeyword);
    EXPECT_EQ(GetOrCreateShaderKeyword("KEYWORD_63"), 63);
    EXPECT_EQ(GetOrCreateShaderKeyword("SPOT"), 0);

    ShaderKit::CleanupParserTables();
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), 19);
    EXPECT_EQ(GetOrCreateShaderKeyword("HDR_LIGHT_PREPASS_ON"), 18);
    EXPECT_EQ(GetOrCreateShaderKeyword("FIRST_NEW"), 20);
    ShaderKeywordRegistry::Cleanup();
    ShaderKeywordRegistry::Cleanup();
    EXPECT_EQ(GetOrCreateShaderKeyword("SOFTPARTICLES_ON"), 17);
}
