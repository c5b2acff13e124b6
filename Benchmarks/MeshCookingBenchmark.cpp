// Cooking a mesh of 10,082 triangles (a 71 x 71 grid of quads) into a triangle-mesh
// collision mesh (extraction, vertex merge, the stream, the bounding-volume tree) against
// building Bullet's tree directly over the same vertices and 16-bit indices, side by side;
// and the memory stream's typed stores of that mesh into a stream of its size against
// appending the same words to a dynamic array reserved to it. Each prints its ratio (goals: 1.5 and 2).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/PhysicsBenchmarkRuntime.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"

namespace
{
// Times two pairs of jobs over one shared grid mesh and reports each pair as a ratio. GetGrid
// builds the physics runtime and the grid on its first call, and both benchmarks fetch it before
// their loops so that setup stays out of the timings. Each iteration runs the reference job and
// then the engine's job, summing their times separately, so slow drift in machine speed falls on
// both sides of the ratio.
constexpr int kQuadsPerSide = 71;
// 71 quads need 72 vertices a side: 5,184 in all, so the highest index, 5,183, fits in 16 bits.
constexpr int kVerticesPerSide = kQuadsPerSide + 1;

struct GridMesh
{
    GridMesh()
    {
        // Vertices go row by row, x fastest, so vertex (x, z) has index z * 72 + x, which the quad
        // loop relies on. Heights step between 0 and 0.4, which keeps the grid from being flat.
        for (int z = 0; z < kVerticesPerSide; ++z)
            for (int x = 0; x < kVerticesPerSide; ++x)
                points.push_back(Vector3f(float(x), float((x * 7 + z * 3) % 5) * 0.1f, float(z)));
        for (int z = 0; z < kQuadsPerSide; ++z)
            for (int x = 0; x < kQuadsPerSide; ++x)
            {
                // The first quad has a = 0, b = 1, c = 72, d = 73 and gives triangles (0, 72, 1)
                // and (1, 72, 73), which share the edge b-c and wind the same way.
                const uint16_t a = uint16_t(z * kVerticesPerSide + x), b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + kVerticesPerSide), d = uint16_t(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        // The mesh setter is given 32-bit indices, while the 16-bit originals stay in the grid for
        // Bullet and the store test.
        std::vector<uint32_t> wide(indices.begin(), indices.end());
        mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
        mesh->SetVertices(points.data(), uint32_t(points.size()));
        mesh->SetSubMeshIndices(0, wide.data(), uint32_t(wide.size()), kPrimitiveTriangles, 0);
    }

    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    Mesh* mesh = nullptr;
};

GridMesh& GetGrid()
{
    // Must stay ahead of the grid: statics are built in order, and the grid's constructor already
    // creates a Mesh.
    static PhysicsBenchmarkRuntime runtime(&kMeshesSubsystem);
    static GridMesh grid;
    return grid;
}

// Bullet's tree built directly: the peer of the engine's cooking.
void BuildTreeDirectly(const GridMesh& grid)
{
    btIndexedMesh part;
    part.m_numTriangles = int(grid.indices.size() / 3);
    // Bullet keeps these pointers rather than copying, so the grid must outlive the tree. The
    // strides are in bytes: three 16-bit indices make 6, three floats make 12.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(grid.indices.data());
    part.m_triangleIndexStride = 6;
    part.m_numVertices = int(grid.points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(grid.points.data());
    part.m_vertexStride = 12;
    part.m_indexType = PHY_SHORT;
    btTriangleIndexVertexArray array;
    // The type is passed again because addIndexedMesh overwrites the part's own with its argument,
    // which defaults to 32-bit integers.
    array.addIndexedMesh(part, PHY_SHORT);
    // The flags ask for quantized bounds and for the tree to be built in this constructor, which
    // is the work being timed.
    btBvhTriangleMeshShape tree(&array, true, true);
    benchmark::DoNotOptimize(&tree);
}

void CookThroughTheEngine(const GridMesh& grid)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    PhysicsShape* shape = CookNativeMesh(*grid.mesh, kPhysicsTriangleMeshShape, identity, 0);
    benchmark::DoNotOptimize(shape);
    // Releasing falls inside the timed span, as the destruction of Bullet's tree does on the other
    // side.
    ReleaseKitMesh(kPhysicsTriangleMeshShape, shape);
}

void BM_CookTriangleMeshRatio(benchmark::State& state)
{
    const GridMesh& grid = GetGrid();
    double engine = 0.0, direct = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        BuildTreeDirectly(grid);
        direct += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        CookThroughTheEngine(grid);
        engine += SecondsSince(start);
    }
    const double ratio = direct > 0.0 ? engine / direct : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "cooking 10,082 triangles / building the tree directly: %.3f (direct %.0f us)\n",
                 ratio, direct * 1e6 / double(state.iterations()));
}

// The store is copied in, but the lambdas capture by reference, so writes still reach the caller's
// buffer. It receives floats first, then uint16_t values, and picks the width from the argument's
// type.
template <class Store> void StoreMesh(const GridMesh& grid, Store store)
{
    for (const Vector3f& point : grid.points)
    {
        store(point.x);
        store(point.y);
        store(point.z);
    }
    for (uint16_t index : grid.indices)
        store(index);
}

void BM_StreamStoresRatio(benchmark::State& state)
{
    const GridMesh& grid = GetGrid();
    // 5,184 * 12 + 30,246 * 2 = 122,700 bytes.
    const size_t bytes = grid.points.size() * 12 + grid.indices.size() * 2;
    constexpr int kBlock = 20;
    double streamTime = 0.0, arrayTime = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            dynamic_array<uint8_t> array(kMemTempAlloc);
            // With the full size reserved, no append reallocates, so growth does not enter the
            // comparison.
            array.reserve(bytes);
            StoreMesh(grid,
                      [&](auto value)
                      {
                          // The old size is the offset of the new value, so it must be read before
                          // the resize.
                          const size_t at = array.size();
                          array.resize_uninitialized(at + sizeof(value));
                          std::memcpy(array.data() + at, &value, sizeof(value));
                      });
            benchmark::DoNotOptimize(array.data());
        }
        arrayTime += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i)
        {
            // Sized as the array is reserved: one byte more, as a store must stay below the
            // capacity.
            MemoryStream stream(uint32_t(bytes + 1));
            StoreMesh(grid,
                      [&](auto value)
                      {
                          // Resolved at compile time for each type: 4-byte values are the floats,
                          // 2-byte ones the indices.
                          if constexpr (sizeof(value) == 4)
                              stream.storeFloat(value);
                          else
                              stream.storeWord(value);
                      });
            benchmark::DoNotOptimize(stream.GetData());
        }
        streamTime += SecondsSince(start);
    }
    const double ratio = arrayTime > 0.0 ? streamTime / arrayTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "memory stream stores / reserved array appends: %.3f\n", ratio);
}
} // namespace

// The time shown by the library covers both sides of an iteration together; the comparison itself
// is in the ratio counter.
BENCHMARK(BM_CookTriangleMeshRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamStoresRatio)->Unit(benchmark::kMicrosecond);
