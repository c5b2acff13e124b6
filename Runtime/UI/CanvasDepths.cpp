// The depth of each render entry: one more than the deepest earlier entry whose rect
// overlaps it. Two forms: every pair compared, and a uniform grid over the rects that gives
// the same depths, each entry compared only with the earlier entries sharing a cell.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/UI/CanvasBatchBuilder.h"

namespace UI
{
namespace
{
// The most cells along one side.
constexpr int32_t kMaxGridSide = 64;

bool RectsApart(const Rectf& i, const Rectf& j)
{
    return i.x + i.width < j.x || j.x + j.width < i.x || i.y + i.height < j.y || j.y + j.height < i.y;
}

// A rect whose edges are not all finite: NaN edges overlap everything on their axis, so
// such rects are compared with every other one.
bool IsWild(const Rectf& r)
{
    return !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.x + r.width) ||
           !std::isfinite(r.y + r.height);
}

struct GridAxis
{
    float origin = 0.0f;
    float inverseCell = 0.0f;
    int32_t cells = 1;

    // Monotone in v, so two closed intervals that meet share a cell.
    int32_t Cell(float v) const
    {
        const float at = (v - origin) * inverseCell;
        if (!(at > 0.0f))
            return 0;
        return at >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int32_t>(at);
    }
};

GridAxis MakeAxis(float low, float high, int32_t cells)
{
    GridAxis axis;
    axis.origin = low;
    const float span = high - low;
    if (span > 0.0f && std::isfinite(span))
    {
        axis.cells = cells;
        axis.inverseCell = static_cast<float>(cells) / span;
    }
    return axis;
}

struct CellRange
{
    int32_t x0, x1, y0, y1;
};

// Every entry sorted into the cells it covers, as one array per cell in entry order.
class DepthGrid
{
public:
    DepthGrid(const CanvasRenderEntry* entries, int32_t count) : m_Entries(entries), m_Count(count) {}

    void Build()
    {
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int32_t i = 0; i < m_Count; ++i)
        {
            const Rectf& r = m_Entries[i].rect;
            if (IsWild(r))
                continue;
            minX = std::min(minX, r.x);
            minY = std::min(minY, r.y);
            maxX = std::max(maxX, r.x + r.width);
            maxY = std::max(maxY, r.y + r.height);
        }
        const int32_t side =
            std::clamp(static_cast<int32_t>(std::sqrt(static_cast<float>(m_Count))), 1, kMaxGridSide);
        m_X = MakeAxis(minX, maxX, side);
        m_Y = MakeAxis(minY, maxY, side);
        m_CellStart.resize_initialized(static_cast<size_t>(m_X.cells * m_Y.cells) + 1, 0);
        ForEachCell([this](int32_t cell, int32_t) { ++m_CellStart[cell + 1]; });
        for (size_t c = 1; c < m_CellStart.size(); ++c)
            m_CellStart[c] += m_CellStart[c - 1];
        m_CellEntries.resize_uninitialized(m_CellStart.back());
        dynamic_array<int32_t> fill(kMemTempAlloc);
        fill.assign(m_CellStart.begin(), m_CellStart.end() - 1);
        ForEachCell([this, &fill](int32_t cell, int32_t entry) { m_CellEntries[fill[cell]++] = entry; });
    }

    CellRange RangeOf(const Rectf& r) const
    {
        return CellRange{m_X.Cell(r.x), m_X.Cell(r.x + r.width), m_Y.Cell(r.y), m_Y.Cell(r.y + r.height)};
    }
    // The entries of a cell before `before`, in entry order.
    template <class Visit> void VisitEarlier(int32_t cell, int32_t before, Visit visit) const
    {
        for (int32_t k = m_CellStart[cell]; k < m_CellStart[cell + 1] && m_CellEntries[k] < before; ++k)
            visit(m_CellEntries[k]);
    }
    int32_t Columns() const { return m_X.cells; }

private:
    template <class Add> void ForEachCell(Add add) const
    {
        for (int32_t i = 0; i < m_Count; ++i)
        {
            const Rectf& r = m_Entries[i].rect;
            if (IsWild(r))
                continue;
            const CellRange range = RangeOf(r);
            for (int32_t y = range.y0; y <= range.y1; ++y)
                for (int32_t x = range.x0; x <= range.x1; ++x)
                    add(y * m_X.cells + x, i);
        }
    }

    const CanvasRenderEntry* m_Entries;
    int32_t m_Count;
    GridAxis m_X, m_Y;
    dynamic_array<int32_t> m_CellStart{kMemTempAlloc};
    dynamic_array<int32_t> m_CellEntries{kMemTempAlloc};
};
} // namespace

void ComputeCanvasDepths(const CanvasRenderEntry* entries, int32_t count, int32_t* depths)
{
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t depth = 0;
        for (int32_t j = 0; j < i; ++j)
            if (!RectsApart(entries[i].rect, entries[j].rect))
                depth = std::max(depth, depths[j] + 1);
        depths[i] = depth;
    }
}

void ComputeCanvasDepthsGrid(const CanvasRenderEntry* entries, int32_t count, int32_t* depths)
{
    DepthGrid grid(entries, count);
    grid.Build();
    dynamic_array<int32_t> wild(kMemTempAlloc);
    // The entry that last visited each entry: one visited through several cells counts once.
    dynamic_array<int32_t> visitedBy(static_cast<size_t>(count), -1, kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        const Rectf& rect = entries[i].rect;
        int32_t depth = 0;
        const auto consider = [&](int32_t j)
        {
            if (visitedBy[j] == i)
                return;
            visitedBy[j] = i;
            if (!RectsApart(rect, entries[j].rect))
                depth = std::max(depth, depths[j] + 1);
        };
        if (IsWild(rect))
        {
            for (int32_t j = 0; j < i; ++j)
                consider(j);
            wild.push_back(i);
        }
        else
        {
            for (const int32_t j : wild)
                consider(j);
            const CellRange range = grid.RangeOf(rect);
            for (int32_t y = range.y0; y <= range.y1; ++y)
                for (int32_t x = range.x0; x <= range.x1; ++x)
                    grid.VisitEarlier(y * grid.Columns() + x, i, consider);
        }
        depths[i] = depth;
    }
}
} // namespace UI
