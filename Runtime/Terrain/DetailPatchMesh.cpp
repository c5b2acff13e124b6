// The mesh of one detail patch for one render mode: every object of every cell placed by a
// generator seeded from the patch and cell (so a patch rebuilt later looks the same), sized and
// tinted by noise, and merged into one mesh of at most 50000 vertices.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"

namespace
{

// The 8 x 8 ordered-dither matrix plus one, indexed [x & 7][y & 7].
constexpr uint8_t kDither[8][8] = {
    {1, 49, 13, 61, 4, 52, 16, 64},   {33, 17, 45, 29, 36, 20, 48, 32}, {9, 57, 5, 53, 12, 60, 8, 56},
    {41, 25, 37, 21, 44, 28, 40, 24}, {3, 51, 15, 63, 2, 50, 14, 62},   {35, 19, 47, 31, 34, 18, 46, 30},
    {11, 59, 7, 55, 10, 58, 6, 54},   {43, 27, 39, 23, 42, 26, 38, 22},
};

uint8_t Channel(uint32_t rgba, int c)
{
    return uint8_t(rgba >> (8 * c));
}

// Per channel: prototype colour x (object colour + 1) / 256.
ColorRGBA32 Tint(ColorRGBA32 prototype, ColorRGBA32 object)
{
    uint32_t result = 0;
    // The + 1 lets a full object channel keep the prototype's value: 160 x 256 / 256 = 160, while
    // an object channel of 128 gives 80. A zero stays zero, so a quad's bottom alpha remains 0.
    for (int c = 0; c < 4; ++c)
        result |= uint32_t(Channel(prototype.rgba, c) * (Channel(object.rgba, c) + 1) / 256) << (8 * c);
    return {result};
}

ColorRGBAf Lerp(const ColorRGBAf& dry, const ColorRGBAf& healthy, float t)
{
    return {healthy.r * t + dry.r * (1.0f - t), healthy.g * t + dry.g * (1.0f - t),
            healthy.b * t + dry.b * (1.0f - t), healthy.a * t + dry.a * (1.0f - t)};
}

// One layer to draw. Both pointers borrow from the patch and the prototype list, so neither may be
// resized while the mesh is built; local is the layer's slot in the patch and feeds the seed.
struct Layer
{
    const DetailPrototype* prototype;
    const uint8_t* counts;
    int32_t local;
};
} // namespace

// Seed 0 works too: x = 0 makes y = 1, so the all-zero state, from which a xorshift generator
// returns zeros forever, cannot arise.
void DetailRandom::Seed(uint32_t seed)
{
    x = seed;
    y = 1812433253u * x + 1u;
    z = 1812433253u * y + 1u;
    w = 1812433253u * z + 1u;
}

uint32_t DetailRandom::Next()
{
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

float DetailRandom::NextFloat()
{
    // Keeps the low 23 bits, which a float holds exactly; the largest, 8388607, gives 1, so both
    // ends of the range can occur.
    return float(Next() & 0x7FFFFFu) * (1.0f / 8388607.0f);
}

int32_t DitheredObjectCount(int32_t count, float density, int32_t x, int32_t y)
{
    const float entry = float(kDither[x & 7][y & 7]);
    // The offset lies between 1/128 and 127/128, so density 1 returns the count itself and density
    // 0 returns 0. With count 1 at density 0.25, only entries 49 to 64 reach 1: 16 of 64 cells
    // keep their object.
    return int32_t(float(count) * density + (entry - 0.5f) / 64.0f);
}

// Runs two passes over the same layers: the first counts objects to size the arrays, the second
// places them. It uses the geometry left by RefreshPrototypes without refreshing it, and reseeds
// the shared m_Random, so calls must not overlap.
Mesh* DetailDatabase::BuildPatchMesh(int32_t px, int32_t py, const Vector3f& terrainSize,
                                     int32_t lightmapIndex, int32_t renderMode, float density)
{
    (void)lightmapIndex;
    if (px < 0 || py < 0 || px >= m_PatchCount || py >= m_PatchCount)
        return nullptr;
    const DetailPatch& patch = m_Patches[size_t(px) + size_t(py) * size_t(m_PatchCount)];
    const int32_t P = m_PatchCount, S = m_PatchSamples, N = P * S;
    const size_t block = size_t(S) * size_t(S);

    std::vector<Layer> layers;
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const uint8_t index = patch.layerIndices[k];
        // A layer naming a removed prototype is skipped; its counts stay stored.
        if (index >= m_DetailPrototypes.size() || (k + 1) * block > patch.numberOfObjects.size())
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[index];
        // Empty geometry must be dropped here, because its vertex count divides the budget below.
        if (prototype.renderMode != renderMode || prototype.vertices.empty())
            continue;
        layers.push_back({&prototype, patch.numberOfObjects.data() + k * block, int32_t(k)});
    }

    uint32_t V = 0, I = 0;
    for (const Layer& layer : layers)
    {
        const uint32_t nv = uint32_t(layer.prototype->vertices.size());
        const uint32_t ni = uint32_t(layer.prototype->triangles.size());
        int64_t total = 0;
        for (int32_t y = 0; y < S; ++y)
            for (int32_t x = 0; x < S; ++x)
                total += std::max(DitheredObjectCount(layer.counts[size_t(y) * S + x], density, x, y), 0);
        // The layers share one budget of 50000 vertices, served in order. Quads of 4 vertices stop
        // at 12500 objects, and such a layer leaves nothing to those after it. The limit also
        // keeps the indices within 16 bits.
        const uint32_t n = uint32_t(std::min<int64_t>(total, (kMaxVertices - V) / nv));
        V += n * nv;
        I += n * ni;
    }
    if (V == 0 || I == 0)
        return nullptr;

    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemTerrain);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kTerrainGeneratedHideFlags);

    const bool billboard = renderMode == kDetailBillboard;
    dynamic_array<Vector3f> positions(V, kMemTempAlloc), normals(V, kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(V, kMemTempAlloc);
    dynamic_array<Vector2f> uvs(V, kMemTempAlloc), uvs2(V, kMemTempAlloc);
    dynamic_array<Vector4f> tangents(billboard ? V : 0, kMemTempAlloc);
    dynamic_array<uint16_t> indices(I, kMemTempAlloc);
    const Heightmap& heightmap = m_TerrainData.GetHeightmap();
    uint32_t v = 0, i = 0;
    float maxHeight = 0.0f, maxHalfWidth = 0.0f;
    for (const Layer& layer : layers)
    {
        const DetailPrototype& proto = *layer.prototype;
        const uint32_t nv = uint32_t(proto.vertices.size()), ni = uint32_t(proto.triangles.size());
        const bool hasNormals = proto.normals.size() == proto.vertices.size();
        for (int32_t y = 0; y < S; ++y)
            for (int32_t x = 0; x < S; ++x)
            {
                const int32_t c = layer.counts[size_t(y) * S + x];
                if (c == 0)
                    continue;
                // Computed in 32 bits, wrapping as it always has, so patches keep their look.
                const uint32_t seed = (uint32_t(P) * uint32_t(px) + uint32_t(py)) * 1013u +
                                      (uint32_t(layer.local) * uint32_t(S) + uint32_t(y)) * uint32_t(S) +
                                      uint32_t(x);
                // With P = 16 and S = 8, cell (3, 1) of layer 0 in patch (1, 2) gets 18 x 1013 +
                // 11 = 18245. Density is not part of the seed: short of the vertex cap, lowering
                // it drops a cell's last objects and leaves the earlier ones in place.
                m_Random.Seed(seed);
                const int32_t count = DitheredObjectCount(
                    std::min<int32_t>(c, int32_t((kMaxVertices - v) / nv)), density, x, y);
                for (int32_t object = 0; object < count; ++object)
                {
                    // The count stops at the layer's cap; the cell-by-cell count may pass it.
                    if (v + nv > V || i + ni > I)
                        break;
                    // A billboard draws two numbers per object and a mesh three; one more draw
                    // would move the later objects of the cell.
                    const float f1 = m_Random.NextFloat(), f2 = m_Random.NextFloat();
                    // Fractions of the terrain's side: with P = 16 and S = 8, patch 1, cell 3 and
                    // f1 = 0.5 give 11.5 / 128 = 0.0898.
                    const float nx = float(px) / P + float(x) / N + f1 / N;
                    const float nz = float(py) / P + float(y) / N + f2 / N;
                    const Vector3f position(terrainSize.x * nx, heightmap.GetInterpolatedHeight(nx, nz),
                                            terrainSize.z * nz);
                    // Noise of -0.69 maps to t = 0 and 0.793 to 1; noise 0 gives about 0.465, so a
                    // height range of 1 to 2 yields 1.465. The same unclamped t picks colour,
                    // width and height, which ties an object's tint to its size.
                    const float t =
                        (PerlinNoise2D(position.x * proto.noiseSpread, position.z * proto.noiseSpread) +
                         0.69f) /
                        1.483f;
                    const ColorRGBA32 tint = ToColorRGBA32(Lerp(proto.dryColor, proto.healthyColor, t));
                    if (billboard)
                    {
                        const float h = proto.minHeight + (proto.maxHeight - proto.minHeight) * t;
                        const float w = (proto.minWidth + (proto.maxWidth - proto.minWidth) * t) / 2.0f;
                        maxHeight = std::max(maxHeight, h);
                        maxHalfWidth = std::max(maxHalfWidth, w);
                        // All vertices of a billboard sit on the ground point, and the tangent
                        // carries the corner offset. The order is that of MakeQuad, so that
                        // offsets and uvs match.
                        const Vector4f corners[4] = {Vector4f(-w, 0.0f, 0.0f, 0.0f),
                                                     Vector4f(-w, h, 0.0f, 0.0f), Vector4f(w, h, 0.0f, 0.0f),
                                                     Vector4f(w, 0.0f, 0.0f, 0.0f)};
                        const Vector3f normal = heightmap.GetInterpolatedNormal(nx, nz);
                        for (uint32_t j = 0; j < nv; ++j)
                        {
                            positions[v + j] = position;
                            tangents[v + j] = corners[j % 4];
                            normals[v + j] = normal;
                        }
                    }
                    else
                    {
                        // A turn about the up axis: the quaternion (0, sin(a/2), 0, cos(a/2)) as its
                        // matrix terms, applied to each vertex directly (no 4x4 matrix per object).
                        const float angle = m_Random.NextFloat() * 6.2831855f;
                        // The half-angle forms give the cosine and sine of the full angle: a
                        // quarter turn has qy = qw = 0.7071, hence 0 and 1, and takes a corner at
                        // +x to -z.
                        const float qy = std::sin(angle / 2.0f), qw = std::cos(angle / 2.0f);
                        const float cosA = 1.0f - 2.0f * qy * qy, sinA = 2.0f * qy * qw;
                        const float width = proto.minWidth * (1.0f - t) + proto.maxWidth * t;
                        const float height = proto.minHeight * (1.0f - t) + proto.maxHeight * t;
                        const bool lit = renderMode == kDetailMeshLit;
                        const Vector3f ground =
                            lit ? Vector3f(0.0f, 1.0f, 0.0f) : heightmap.GetInterpolatedNormal(nx, nz);
                        for (uint32_t j = 0; j < nv; ++j)
                        {
                            const Vector3f& corner = proto.vertices[j];
                            const float cx = corner.x * width, cz = corner.z * width;
                            positions[v + j] =
                                Vector3f(position.x + cosA * cx + sinA * cz, position.y + corner.y * height,
                                         position.z - sinA * cx + cosA * cz);
                            // Lit meshes turn their own normals with the vertices; the grass mode
                            // takes the ground's normal for the whole object.
                            if (lit && hasNormals)
                            {
                                const Vector3f& n = proto.normals[j];
                                normals[v + j] =
                                    Vector3f(cosA * n.x + sinA * n.z, n.y, -sinA * n.x + cosA * n.z);
                            }
                            else
                                normals[v + j] = ground;
                        }
                    }
                    for (uint32_t j = 0; j < nv; ++j)
                    {
                        uvs[v + j] = proto.uvs[j];
                        uvs2[v + j] = Vector2f(nx, nz);
                        colors[v + j] = Tint(proto.colors[j], tint);
                    }
                    // Prototype triangles count from 0, so they are shifted by the vertices
                    // already written; v may advance only afterwards.
                    for (uint32_t j = 0; j < ni; ++j)
                        indices[i + j] = uint16_t(proto.triangles[j] + v);
                    v += nv;
                    i += ni;
                }
            }
    }

    const uint32_t channels = billboard ? 0x3Fu : 0x1Fu;
    mesh->Clear(true);
    // Takes v rather than V, because near the vertex cap the placement may end below the counted
    // total.
    mesh->SetVertexFormat(v, channels);
    mesh->SetVertices(positions.data(), v);
    mesh->SetNormals(normals.data(), v);
    mesh->SetColors32(colors.data(), v);
    mesh->SetUV(0, uvs.data(), v);
    mesh->SetUV(1, uvs2.data(), v);
    if (billboard)
        mesh->SetTangents(tangents.data(), v);
    mesh->SetSubMeshCount(1);
    mesh->SetSubMeshIndices(0, indices.data(), i, 0, kSubMeshIndices16Bit);
    mesh->SetChannelsDirty(channels, true);
    mesh->RecalculateBounds();
    if (billboard)
    {
        // The shader expands the billboards from their ground point: the bounds must hold them.
        AABB bounds = mesh->GetLocalAABB();
        // For a height of 2 and a half-width of 1, the box gains 2 on each horizontal side, while
        // 1 of extent and 1 of centre in y keep its bottom in place and raise its top by 2.
        const float grow = std::max(maxHalfWidth, maxHeight);
        bounds.m_Extent += Vector3f(grow, maxHeight / 2.0f, grow);
        bounds.m_Center.y += maxHeight / 2.0f;
        mesh->SetBounds(bounds);
    }
    return mesh;
}
