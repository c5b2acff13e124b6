/*
 * Checks the routine that transforms vertex channels by a matrix and packs them into one run of
 * floats. The fixture fills three vertices and holds a uniform scale of 2; its helper passes null
 * iterators for channels that are not requested. The scale makes the path taken visible in the
 * output: one path leaves normals and tangents at length 2, the other returns them at length 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Meshes/VertexTransform.h"

namespace
{
// Three vertices of every channel in the single-stream, full-precision layout: position
// (v, 1, 0), normal (0, 0, 1), colour 0x11223344, uv (0.5, 0.25), uv2 (0.75, 1), tangent
// (1, 0, 0, -1).
class VertexTransformTest : public testing::Test
{
protected:
    void SetUp() override
    {
        data.Resize(3, 0x3f, kSingleStreamLayout, kFullPrecisionChannelsLayout);
        for (uint32_t v = 0; v < 3; ++v)
        {
            // Only x varies with the vertex, so it shows which vertex an output position came
            // from.
            data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[v] = Vector3f(float(v), 1, 0);
            data.MakeStrideIterator<Vector3f>(kShaderChannelNormal)[v] = Vector3f(0, 0, 1);
            data.MakeColorIterator()[v] = ColorRGBA32{0x11223344};
            data.MakeUVIterator(kShaderChannelTexCoord0)[v] = Vector2f(0.5f, 0.25f);
            data.MakeUVIterator(kShaderChannelTexCoord1)[v] = Vector2f(0.75f, 1.0f);
            data.MakeTangentIterator()[v] = Vector4f(1, 0, 0, -1);
        }
        scale.SetScale(Vector3f(2, 2, 2));
    }

    // Transforms the channels of the mask and returns the packed floats.
    std::vector<float> Transform(uint32_t mask, bool multiStream)
    {
        auto want = [&](int channel) { return (mask & (1u << channel)) != 0; };
        // The position is passed whatever the mask says; the other iterators stay null unless
        // their bit is set.
        StrideIterator<Vector3f> normal, position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<ColorRGBA32> color;
        StrideIterator<Vector2f> uv, uv2;
        StrideIterator<Vector4f> tangent;
        if (want(kShaderChannelNormal))
            normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        if (want(kShaderChannelColor))
            color = data.MakeColorIterator();
        if (want(kShaderChannelTexCoord0))
            uv = data.MakeUVIterator(kShaderChannelTexCoord0);
        if (want(kShaderChannelTexCoord1))
            uv2 = data.MakeUVIterator(kShaderChannelTexCoord1);
        if (want(kShaderChannelTangent))
            tangent = data.MakeTangentIterator();
        // 48 floats are three more than the largest output, 3 * 15, so a write past the end lands
        // on a marker inside the vector.
        std::vector<float> out(3 * 16, -99.0f);
        TransformVertexChannels(position, normal, color, uv, uv2, tangent, out.data(), scale, 3, multiStream);
        return out;
    }

    VertexData data;
    Matrix4x4f scale;
};

// All six channels from one stream: the matrix is applied to normals and tangents without
// correcting their length, so unit vectors come out with length 2. The tangent's w keeps its sign
// value of -1.
TEST_F(VertexTransformTest, OneStreamTakesTheKernelsThatKeepTheScaleInNormals)
{
    const std::vector<float> out = Transform(0x3f, false);
    // Per vertex: position 3, normal 3, colour 1, uv 2, uv2 2, tangent 4 = 15 floats.
    for (int v = 0; v < 3; ++v)
    {
        const float* vertex = out.data() + 15 * v;
        EXPECT_EQ(vertex[0], 2.0f * v);
        EXPECT_EQ(vertex[1], 2.0f);
        EXPECT_EQ(vertex[5], 2.0f) << "normal length 2";
        uint32_t color;
        // The colour's four bytes travel in a float slot unchanged, so they are copied out as bits
        // and not converted.
        std::memcpy(&color, vertex + 6, 4);
        EXPECT_EQ(color, 0x11223344u);
        EXPECT_EQ(vertex[7], 0.5f);
        EXPECT_EQ(vertex[10], 1.0f);
        EXPECT_EQ(vertex[11], 2.0f) << "tangent x";
        EXPECT_EQ(vertex[14], -1.0f) << "tangent w";
    }
    EXPECT_EQ(out[45], -99.0f) << "nothing written past the last vertex";
}

TEST_F(VertexTransformTest, OtherRequestsTakeTheGeneralPathThatRemovesUniformScale)
{
    struct Case
    {
        const char* name;
        uint32_t mask;
        bool multiStream;
        // Index of the normal's z or the tangent's x in the first vertex.
        int scaledFloat;
    };
    // Output is packed without gaps, so the index depends on the mask. A normal follows the
    // position and has its z at 3 + 2 = 5; for mask 0x21 the tangent follows the position directly
    // and its x is at 3.
    const Case cases[] = {
        {"colour and uv2 without uv", 0x17, false, 5},
        {"tangent without normal", 0x21, false, 3},
        {"several streams", 0x03, true, 5},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> out = Transform(c.mask, c.multiStream);
        // Vertex 0 has position (0, 1, 0), so the second float shows that the position is still
        // scaled to 2 while the direction checked below is back at 1.
        EXPECT_EQ(out[0], 0.0f) << c.name;
        EXPECT_EQ(out[1], 2.0f) << c.name;
        EXPECT_EQ(out[c.scaledFloat], 1.0f) << c.name;
    }
    const std::vector<float> colourUV2 = Transform(0x17, false);
    uint32_t color;
    // Position and normal fill floats 0 to 5, so the colour is at 6. The absent first UV leaves no
    // gap before the second.
    std::memcpy(&color, &colourUV2[6], 4);
    EXPECT_EQ(color, 0x11223344u);
    EXPECT_EQ(colourUV2[7], 0.75f) << "uv2 right after the colour";
}
} // namespace
