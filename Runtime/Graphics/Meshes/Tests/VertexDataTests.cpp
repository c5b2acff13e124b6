#include <gtest/gtest.h>

#include "Runtime/Graphics/Meshes/VertexData.h"

TEST(VertexDataTest, Placeholder)
{
    VertexData data;
    data.BuildLayout(0x3f, 100, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    EXPECT_EQ(data.GetDataSize(), 6000u);
}
