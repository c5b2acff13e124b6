#include <gtest/gtest.h>

#include "Runtime/Graphics/Shaders/ShaderParserTables.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

using ShaderKit::GetShaderTagID;
using ShaderKit::GetShaderTagName;

// One test in its own process: the registry is process-wide and numbers texts from 0.
TEST(ShaderTagRegistry, NumbersTextsDenselyIgnoringASCIICaseAndStartsAnewAfterCleanup)
{
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>");
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    // One tag however it is spelt, named as first seen.
    EXPECT_EQ(GetShaderTagID("QUEUE"), 0);
    EXPECT_EQ(GetShaderTagID("queue"), 0);
    EXPECT_EQ(GetShaderTagName(0), "Queue");
    // Keys and values share the registry.
    EXPECT_EQ(GetShaderTagID("RenderType"), 1);
    EXPECT_EQ(GetShaderTagID("Opaque"), 2);
    EXPECT_EQ(GetShaderTagID("opaque"), 2);
    // Only ASCII letters fold; other bytes compare as they are.
    EXPECT_EQ(GetShaderTagID("\xC3\x84"), 3);
    EXPECT_EQ(GetShaderTagID("\xC3\xA4"), 4);
    EXPECT_EQ(GetShaderTagID(""), 5);
    EXPECT_EQ(GetShaderTagName(2), "Opaque");
    EXPECT_EQ(GetShaderTagName(5), "");
    EXPECT_EQ(GetShaderTagName(12345), "<unknown tag>");
    EXPECT_EQ(GetShaderTagName(-1), "<unknown tag>");

    ShaderKit::CleanupParserTables();
    EXPECT_EQ(GetShaderTagName(0), "<unknown tag>");
    EXPECT_EQ(GetShaderTagID("LightMode"), 0);
    EXPECT_EQ(GetShaderTagID("QUEUE"), 1);
    EXPECT_EQ(GetShaderTagName(1), "QUEUE");
}
