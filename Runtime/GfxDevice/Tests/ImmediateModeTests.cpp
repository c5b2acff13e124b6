// The immediate mode's current vertex: colour quantising, texture-coordinate units and the
// clamp of the all-units form to the sets a vertex has.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/ImmediateMode.h"

TEST(ImmediateMode, ColourBytesClampAndTruncate)
{
    ImmediateModeState state;
    state.Color(-0.5f, 1.5f, 0.5f, 0.999f);
    const uint8_t* c = state.GetCurrent().color;
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 255);
    EXPECT_EQ(c[2], 127);
    EXPECT_EQ(c[3], 254);
}

TEST(ImmediateMode, TexCoordAllSetsTheReportedUnitsButNeverMoreThanAVertexHas)
{
    struct Case
    {
        int32_t units;
        int32_t expectedSet;
    };
    // A request for 32 units writes 16 sets, and a zero or negative count writes none. The y value
    // is 2 in a written set and stays 0 in the rest, and a new state per case keeps earlier writes
    // out.
    for (const Case c : {Case{2, 2}, Case{16, 16}, Case{32, 16}, Case{0, 0}, Case{-3, 0}})
    {
        ImmediateModeState state;
        state.TexCoordAll(1, 2, 3, c.units);
        for (int32_t unit = 0; unit < kMaxImmediateTexCoords; ++unit)
            EXPECT_EQ(state.GetCurrent().texCoords[unit].y, unit < c.expectedSet ? 2.0f : 0.0f)
                << c.units << " " << unit;
    }
}

TEST(ImmediateMode, TexCoordRefusesUnitsOutsideZeroToSeven)
{
    LogCapture log;
    ImmediateModeState state;
    state.TexCoord(7, 1, 2, 3);
    // Units 8 and -1 log one error each and write nothing. The vertex does have a set 8, which
    // TexCoordAll can fill, so its z staying 0 shows the refusal.
    state.TexCoord(8, 4, 5, 6);
    state.TexCoord(-1, 4, 5, 6);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"Invalid unit for texcoord", "Invalid unit for texcoord"}));
    EXPECT_EQ(state.GetCurrent().texCoords[7].z, 3.0f);
    EXPECT_EQ(state.GetCurrent().texCoords[8].z, 0.0f);
}

TEST(ImmediateMode, VerticesTakeTheCurrentAttributesAndBeginStartsAfresh)
{
    ImmediateModeState state;
    state.Begin(kPrimitiveLines);
    state.Normal(0, 0, 1);
    state.Vertex(1, 2, 3);
    // Vertex copies the current attributes, so this later normal must not alter the vertex already
    // emitted.
    state.Normal(0, 1, 0);
    state.Vertex(4, 5, 6);
    ASSERT_EQ(state.GetVertices().size(), 2u);
    EXPECT_EQ(state.GetMode(), kPrimitiveLines);
    EXPECT_EQ(state.GetVertices()[0].normal.z, 1.0f);
    EXPECT_EQ(state.GetVertices()[1].normal.y, 1.0f);
    EXPECT_EQ(state.GetVertices()[1].vertex.x, 4.0f);
    state.Begin(kPrimitiveQuads);
    EXPECT_TRUE(state.GetVertices().empty());
}
