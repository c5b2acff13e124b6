// The tree cull side by side with its peer, as a ratio: the walk over the spatial tree of
// 10,000 trees on a 2000-unit terrain (tree distance 500, billboards from 50) against a bare
// classification of every tree by horizontal distance and frustum. A camera flying a circle
// turns every frame; a steady camera must rewrite no leaf order (the counter printed).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Terrain/TreeCulling.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

struct Forest
{
    std::vector<TreeInstance> trees;
    AABB bounds = AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(2.0f, 5.0f, 2.0f));
    TreeSet set;
    Forest()
    {
        std::mt19937 random(1);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        trees.resize(10000);
        for (TreeInstance& tree : trees)
        {
            tree.position = Vector3f(unit(random), 0.0f, unit(random));
            tree.widthScale = tree.heightScale = 1.0f;
        }
        set.instances = trees.data();
        set.instanceCount = int32_t(trees.size());
        set.prototypeBounds = &bounds;
        set.prototypeCount = 1;
        set.terrainSize = Vector3f(2000.0f, 100.0f, 2000.0f);
    }
};

TreeCullView ViewAt(int frame)
{
    TreeCullView view;
    const float angle = float(frame) * 0.01f;
    view.position = Vector3f(1000.0f + 600.0f * std::cos(angle), 30.0f, 1000.0f + 600.0f * std::sin(angle));
    Matrix4x4f projection, worldToCamera, flip;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    worldToCamera.SetTRInverse(view.position, EulerToQuaternion(Vector3f(0.1f, -angle, 0.0f)));
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    ExtractProjectionPlanes(projection * flip * worldToCamera, view.planes);
    return view;
}

// Every tree's distance, then the frustum for those in the billboard band.
size_t BareClassification(const TreeSet& set, const TreeDistances& d, const TreeCullView& view)
{
    size_t drawn = 0;
    for (int32_t i = 0; i < set.instanceCount; ++i)
    {
        const float t2 = SqrHorizontalDistance(view.position, set.WorldPosition(i));
        if (t2 >= d.sqrTreeDistance)
            continue;
        if (t2 < d.sqrFadeEndDistance || IntersectAABBFrustum(set.WorldBox(i), view.planes))
            ++drawn;
    }
    return drawn;
}

void BM_TreeCullRatio(benchmark::State& state)
{
    Forest forest;
    auto root = BuildTreeBinaryTree(forest.set);
    const TreeDistances d = ComputeTreeDistances(50.0f, 500.0f, 5.0f, true);
    TreeCullResult result;
    std::vector<TreeBinaryTree*> previous;
    double cullTime = 0.0, bareTime = 0.0;
    size_t sink = 0;
    int frame = 0;
    for (auto _ : state)
    {
        const TreeCullView view = ViewAt(frame++);
        auto begin = std::chrono::steady_clock::now();
        sink += BareClassification(forest.set, d, view);
        bareTime += Seconds(begin);
        begin = std::chrono::steady_clock::now();
        CullTrees(*root, forest.set, forest.trees.data(), d, view, previous, result);
        previous = result.visibleLeaves;
        cullTime += Seconds(begin);
        sink += result.nearTrees.size() + result.billboards.size();
    }
    benchmark::DoNotOptimize(sink);

    // A steady camera: after the first frame, no leaf changes order.
    int32_t rewrites = 0;
    const TreeCullView steady = ViewAt(0);
    for (int i = 0; i < 10; ++i)
    {
        CullTrees(*root, forest.set, forest.trees.data(), d, steady, previous, result);
        previous = result.visibleLeaves;
        if (i > 0)
            rewrites += int32_t(result.reorderedLeaves.size() + result.newLeaves.size());
    }
    const double ratio = bareTime > 0.0 ? cullTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    state.counters["steadyLeafRewrites"] = rewrites;
    std::fprintf(
        stderr,
        "tree cull of 10k trees / bare classification: %.3f (goal <= 0.25); steady leaf rewrites %d\n", ratio,
        rewrites);
}
BENCHMARK(BM_TreeCullRatio)->Unit(benchmark::kMicrosecond);
} // namespace
