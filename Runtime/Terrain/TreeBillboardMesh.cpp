/*
 * Turns a list of tree indices into one mesh of quads, gathering the vertex data in temporary
 * arrays and handing it to the mesh in one go. Both functions cut the count to the same limit and
 * use the same numbering, four vertices per list entry, so the indices can be rewritten alone as
 * long as the vertices stay as built. The order of the list is the order in which the quads are
 * drawn.
 */
#include "Runtime/Terrain/TreeBillboardMesh.h"

#include <algorithm>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Terrain/TreeDatabase.h"

void WriteTreeBillboardIndices(Mesh& mesh, int32_t count)
{
    count = std::clamp(count, 0, kMaxBillboardsPerMesh);
    dynamic_array<uint16_t> indices(size_t(count) * 6, kMemTempAlloc);
    for (int32_t k = 0; k < count; ++k)
    {
        // The largest k is 16382, so the highest index is 4 * 16382 + 3 = 65531 and the casts lose
        // nothing.
        const uint16_t v = uint16_t(4 * k);
        uint16_t* out = indices.data() + size_t(k) * 6;
        out[0] = v;
        out[1] = uint16_t(v + 1);
        out[2] = uint16_t(v + 2);
        out[3] = uint16_t(v + 2);
        out[4] = uint16_t(v + 1);
        out[5] = uint16_t(v + 3);
    }
    mesh.SetSubMeshCount(1);
    mesh.SetSubMeshIndices(0, indices.data(), uint32_t(indices.size()), 0, kSubMeshIndices16Bit);
}

void BuildTreeBillboardMesh(Mesh& mesh, const TreeBillboardSource& source, const int32_t* trees,
                            int32_t count, bool withIndices)
{
    count = std::clamp(count, 0, kMaxBillboardsPerMesh);
    const TreeSet& set = *source.set;
    const uint32_t V = uint32_t(count) * 4;
    dynamic_array<Vector3f> positions(V, kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(V, kMemTempAlloc);
    dynamic_array<Vector2f> uvs(V, kMemTempAlloc), uvs2(V, kMemTempAlloc);
    MinMaxAABB bounds;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t i = trees[k];
        const TreeInstance& tree = set.instances[i];
        const Vector3f P = set.WorldPosition(i);
        const bool known = tree.index >= 0 && tree.index < set.prototypeCount;
        const float H = known ? source.treeHeight[tree.index] : 0.0f;
        const float W = known ? source.treeWidth[tree.index] : 0.0f;
        const float T = known ? source.treeVisibleHeight[tree.index] : 0.0f;
        // The atlas strips have a count of their own, so they are checked apart from the
        // prototypes.
        const bool hasArea = tree.index >= 0 && tree.index < source.areaCount;
        const float u0 = hasArea ? source.areas[tree.index].x : 0.0f;
        const float du = hasArea ? source.areas[tree.index].z : 0.0f;
        const float M = std::max(H, W), ws = tree.widthScale, hs = tree.heightScale;
        const auto channel = [&](int s)
        {
            // Both factors lie in 0 to 1, so the product does too: 128 with 128 gives about 0.25,
            // or 64 as a byte.
            return float((tree.color.rgba >> s) & 0xFFu) / 255.0f *
                   (float((tree.lightmapColor.rgba >> s) & 0xFFu) / 255.0f);
        };
        const ColorRGBA32 c = ToColorRGBA32(ColorRGBAf{channel(0), channel(8), channel(16), channel(24)});
        // The quad is hs * M tall. With hs 1, H 10, T 8 and W 4 it runs from -2 to 8; with W 12, M
        // grows to 12 and one unit is added at each end, giving -3 to 9.
        const float bottom = -hs * (H - T + 0.5f * (M - H)), top = hs * (T + 0.5f * (M - H));
        const size_t v = size_t(k) * 4;
        for (size_t j = 0; j < 4; ++j)
        {
            positions[v + j] = P;
            colors[v + j] = c;
        }
        uvs[v + 0] = Vector2f(u0, -0.5f * ws * M);
        uvs[v + 1] = Vector2f(u0 + du, -0.5f * ws * M);
        uvs[v + 2] = Vector2f(u0, 0.5f * ws * M);
        uvs[v + 3] = Vector2f(u0 + du, 0.5f * ws * M);
        uvs2[v + 0] = Vector2f(-0.5f * ws * W, bottom);
        uvs2[v + 1] = Vector2f(0.5f * ws * W, bottom);
        uvs2[v + 2] = Vector2f(-0.5f * ws * W, top);
        uvs2[v + 3] = Vector2f(0.5f * ws * W, top);
        const Vector3f centre(P.x, P.y + hs * (T - 0.5f * H), P.z);
        const Vector3f half(0.5f * W * ws, 0.5f * H * hs, 0.5f * W * ws);
        bounds.Encapsulate(centre - half);
        bounds.Encapsulate(centre + half);
    }
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                              (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    mesh.Clear(true);
    mesh.SetVertexFormat(V, channels);
    mesh.SetVertices(positions.data(), V);
    mesh.SetColors32(colors.data(), V);
    mesh.SetUV(0, uvs.data(), V);
    mesh.SetUV(1, uvs2.data(), V);
    if (withIndices)
        WriteTreeBillboardIndices(mesh, count);
    else
        mesh.SetSubMeshCount(1);
    mesh.SetChannelsDirty(channels, true);
    // With no trees nothing was added to the bounds, so the zero box is used instead.
    mesh.SetBounds(count > 0 ? AABB(bounds) : AABB::zero);
}
