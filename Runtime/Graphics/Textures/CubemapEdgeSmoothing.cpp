#include "Runtime/Graphics/Textures/CubemapEdgeSmoothing.h"

#include <algorithm>
#include <cstddef>

namespace
{
// The cube corner at each face's texels (0, 0), (s-1, 0), (0, s-1), (s-1, s-1).
constexpr int kFaceCorners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7},
                                    {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};

// Edges: 0 the column x = 0, 1 the column x = s-1 (walked with y increasing), 2 the row
// y = 0, 3 the row y = s-1 (walked with x increasing).
struct FaceEdge
{
    int face;
    int edge;
};

// The edge of the neighbouring face that each face edge meets.
constexpr FaceEdge kNeighbours[6][4] = {{{4, 1}, {5, 0}, {2, 1}, {3, 1}}, {{5, 1}, {4, 0}, {2, 0}, {3, 0}},
                                        {{1, 2}, {0, 2}, {5, 2}, {4, 2}}, {{1, 3}, {0, 3}, {4, 3}, {5, 3}},
                                        {{1, 1}, {0, 0}, {2, 3}, {3, 2}}, {{0, 1}, {1, 0}, {2, 2}, {3, 3}}};

// Each of the twelve cube edges once, from one of its two faces.
constexpr FaceEdge kSharedEdges[12] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1},
                                       {1, 2}, {1, 3}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};

constexpr float kOneThird = 0.33333334f;

float& Texel(const CubeFaceTexels& face, int x, int y, int channel)
{
    return face.texels[(static_cast<size_t>(y) * static_cast<size_t>(face.size) + static_cast<size_t>(x)) *
                           static_cast<size_t>(face.channels) +
                       static_cast<size_t>(channel)];
}

// The texel at position k along an edge, `inward` texels toward the face's centre.
float& EdgeTexel(const CubeFaceTexels& face, int edge, int k, int inward, int channel)
{
    const int last = face.size - 1;
    switch (edge)
    {
    case 0:
        return Texel(face, inward, k, channel);
    case 1:
        return Texel(face, last - inward, k, channel);
    case 2:
        return Texel(face, k, inward, channel);
    default:
        return Texel(face, k, last - inward, channel);
    }
}

float& CornerTexel(const CubeFaceTexels& face, int corner, int channel)
{
    const int last = face.size - 1;
    return Texel(face, (corner & 1) != 0 ? last : 0, (corner & 2) != 0 ? last : 0, channel);
}

void AverageCorners(const CubeFaceTexels (&faces)[6], int channel)
{
    for (int cubeCorner = 0; cubeCorner < 8; ++cubeCorner)
    {
        float* shared[3] = {};
        int count = 0;
        for (int face = 0; face < 6; ++face)
        {
            for (int corner = 0; corner < 4; ++corner)
            {
                if (kFaceCorners[face][corner] == cubeCorner)
                    shared[count++] = &CornerTexel(faces[face], corner, channel);
            }
        }
        const float average = (*shared[0] + *shared[1] + *shared[2]) * kOneThird;
        for (float* texel : shared)
            *texel = average;
    }
}

double SmoothStep(float t)
{
    const double x = t;
    return x * x * (3.0 - 2.0 * x);
}

// Moves an inward texel toward the edge's average by the weight of its distance.
void BlendInward(float& texel, float edgeBefore, float average, float t, int filter)
{
    switch (filter)
    {
    case 1:
        texel -= (edgeBefore - average) * t;
        break;
    case 2:
        texel -= (edgeBefore - average) * SmoothStep(t);
        break;
    case 3:
        texel -= (texel - average) * t;
        break;
    default:
        texel -= (texel - average) * SmoothStep(t);
        break;
    }
}

void SmoothEdge(const CubeFaceTexels (&faces)[6], FaceEdge shared, int filter, int blendWidth, int channel)
{
    const FaceEdge neighbour = kNeighbours[shared.face][shared.edge];
    const CubeFaceTexels& a = faces[shared.face];
    const CubeFaceTexels& b = faces[neighbour.face];
    const int size = a.size;
    // Edges of equal numbers, or of numbers adding up to 3, run the opposite way.
    const bool reversed = shared.edge == neighbour.edge || shared.edge + neighbour.edge == 3;
    for (int k = 1; k <= size - 2; ++k)
    {
        const int kb = reversed ? size - 1 - k : k;
        float& edgeA = EdgeTexel(a, shared.edge, k, 0, channel);
        float& edgeB = EdgeTexel(b, neighbour.edge, kb, 0, channel);
        const float beforeA = edgeA;
        const float beforeB = edgeB;
        const float average = (beforeA + beforeB) * 0.5f;
        edgeA = edgeB = average;
        for (int inward = 1; inward < blendWidth; ++inward)
        {
            const float t = static_cast<float>(blendWidth - inward) / static_cast<float>(blendWidth);
            BlendInward(EdgeTexel(a, shared.edge, k, inward, channel), beforeA, average, t, filter);
            BlendInward(EdgeTexel(b, neighbour.edge, kb, inward, channel), beforeB, average, t, filter);
        }
    }
}
} // namespace

void SmoothCubeEdgeTexels(const CubeFaceTexels (&faces)[6], int filter, int width)
{
    if (filter == 0 || width <= 0)
        return;
    const int size = faces[0].size;
    const int blendWidth = std::min(width, size / 2);
    for (int channel = 0; channel < faces[0].channels; ++channel)
    {
        if (size == 1)
        {
            float sum = 0.0f;
            for (const CubeFaceTexels& face : faces)
                sum += Texel(face, 0, 0, channel);
            for (const CubeFaceTexels& face : faces)
                Texel(face, 0, 0, channel) = sum / 6.0f;
            continue;
        }
        AverageCorners(faces, channel);
        if (size < 3)
            continue;
        for (const FaceEdge shared : kSharedEdges)
            SmoothEdge(faces, shared, filter, blendWidth, channel);
    }
}
