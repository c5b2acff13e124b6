#pragma once

// Sprite outlines: the alpha channel of a sprite's pixels traced into a few closed polygons
// around the opaque pixels ('+' paths round regions, '-' paths round holes), simplified to a
// vertex budget without self-crossings, and optionally triangulated. Pure computation on the
// caller's pixels: a SpriteOutline lives on the caller's stack for one generation, on any
// thread. The sprites reach it through SpriteTracerHooks (installed by InstallMeshClasses).

#include <cstdint>
#include <unordered_map>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

struct SpriteTraceInput;
struct SpriteTraceResult;

// One bit per cell, row-major, 32 cells a word. Cells outside the bitmap read 0 and ignore
// writes.
class OutlineBitmap
{
public:
    void Resize(int32_t width, int32_t height);
    // The cell grid of the opaque pixels: pixels whose alpha is above alphaTolerance, grown by
    // a city-block distance of extrude, each setting the four cells at its corners, so the grid
    // is (width + 1) x (height + 1).
    void Build(const ColorRGBA32* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
               int32_t extrude);

    bool Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y);
    void Toggle(int32_t x, int32_t y);
    void Clear(int32_t x, int32_t y);
    // The first set cell at or after row-major index `from`, or -1.
    int64_t FindFirstSet(int64_t from) const;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

private:
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int64_t Index(int32_t x, int32_t y) const { return static_cast<int64_t>(y) * m_Width + x; }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    dynamic_array<uint32_t> m_Bits{kMemTempAlloc};
};

struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
    // +1 a notch, -1 a corner bulging away from the opaque side.
    int32_t turnSign = 0;
    // Cost collected from collapsed neighbours.
    float error = 0.0f;
    // Cost of collapsing this vertex; negative: not collapsible.
    float cost = -1.0f;
    // For a corner, how far its neighbours move along their normals when it collapses.
    float slide = 0.0f;
};
static_assert(sizeof(OutlinePoint) == 32);

using OutlinePoints = dynamic_array<OutlinePoint>;

class OutlinePath
{
public:
    void Build(const OutlinePoints& points, int32_t width, int32_t height, char sign, float area,
               float pushDistance);
    // Collapses vertices by least cost down to a budget set by reduction (0..1, negative as
    // 0), then clips a '+' path to its bounds.
    void Simplify(float reduction);

    const OutlinePoints& GetPoints() const { return m_Points; }
    OutlinePoints& GetPoints() { return m_Points; }
    char GetSign() const { return m_Sign; }
    float GetArea() const { return m_Area; }
    // min x, min y, max x, max y, clamped to the image.
    const float* GetBounds() const { return m_Bounds; }

private:
    void StraightenAndOffset(float pushDistance);
    void SplitRun(int32_t i0, int32_t i1, dynamic_array<int32_t>& kept) const;
    void ComputeBounds();
    void ComputeNormal(int32_t k);
    void ComputeTurnSign(int32_t k);
    void ComputeNotchCost(int32_t k);
    void ComputeCornerCost(int32_t k);
    int32_t FindCheapestVertex() const;
    bool CollapseCheapestVertex();
    bool SegmentCrossesPath(const Vector2f& s0, const Vector2f& s1) const;
    void ClipToBounds();
    const OutlinePoint& At(int32_t k) const;
    OutlinePoint& At(int32_t k);

    OutlinePoints m_Points{kMemTempAlloc};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    char m_Sign = '+';
    float m_Area = 0.0f;
    float m_Bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    OutlinePoints m_SavedPoints{kMemTempAlloc};
    dynamic_array<int32_t> m_RefreshList{kMemTempAlloc};
};

// A path as the tracer finds it: cells in walk order, '+' counter-clockwise in the y-down
// image (positive signed area), '-' the other way.
struct TracedOutline
{
    char sign = '+';
    float area = 0.0f;
    OutlinePoints points{kMemTempAlloc};
};

// The corner index of a tessellated outline: corners within 1e-5 of each other in x and in
// y share the lowest-indexed vertex that matches, found through a grid hash.
class OutlineCornerIndex
{
public:
    explicit OutlineCornerIndex(dynamic_array<Vector2f>& vertices) : m_Vertices(vertices) {}
    uint32_t FindOrAdd(const Vector2f& corner);

private:
    static uint64_t CellKey(int64_t cx, int64_t cy);
    static int64_t CellOf(float v);

    dynamic_array<Vector2f>& m_Vertices;
    std::unordered_map<uint64_t, dynamic_array<uint32_t>> m_Cells;
};

class SpriteOutline
{
public:
    // pixels: width x height RGBA32, rows in buffer order. reduction 0..1, or negative for a
    // budget derived from area and complexity. A pixel is opaque when its alpha is above
    // alphaTolerance. Bad sizes or no pixels log an error and leave no paths.
    void Generate(const ColorRGBA32* pixels, int32_t width, int32_t height, float reduction,
                  int32_t alphaTolerance, bool keepHoles, int32_t extrude);

    int32_t GetPathCount() const { return static_cast<int32_t>(m_Paths.size()); }
    // The path with its near-collinear points removed.
    OutlinePoints GetPath(int32_t index) const;
    const OutlinePath& GetRawPath(int32_t index) const { return m_Paths[index]; }
    // Triangles of every path under the nonzero rule, corners shared and snapped to whole
    // pixels. Without paths both outputs are left as they are.
    void Tessellate(dynamic_array<Vector2f>& vertices, dynamic_array<uint32_t>& indices) const;
    // False without paths; else (min x, min y, width, height) of all paths' bounds.
    bool GetBoundingRect(Rectf& rect) const;

    // Tracing on its own, for Generate and tests: Begin sets up both bitmaps; each call of
    // TraceNextPath finds the next path from where the previous search stopped (cells before
    // it are all clear), or false when none is left. ResetTraceCursor makes the next search
    // start over from the first cell.
    void BeginTrace(const ColorRGBA32* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                    int32_t extrude);
    bool TraceNextPath(TracedOutline& path);
    void ResetTraceCursor() { m_TraceCursor = 0; }
    const OutlineBitmap& GetWorkingBitmap() const { return m_Working; }

private:
    struct Cell
    {
        int32_t x;
        int32_t y;
    };
    bool FindNextBoundaryCell(const Cell& prev, const Cell& cur, Cell& next) const;
    void InvertPathInterior(const OutlinePoints& points);

    core::vector<OutlinePath> m_Paths;
    OutlineBitmap m_Reference;
    OutlineBitmap m_Working;
    int64_t m_TraceCursor = 0;
};

// The reduction an automatic setting stands for, over the kept paths and their signed area
// sum (regions minus holes).
float ComputeAutoReduction(const core::vector<OutlinePath>& paths, float signedAreaSum);
// Removes every point within 1e-4 of the segment between its neighbours.
void RemoveNearCollinearPoints(OutlinePoints& points);

// SpriteTracerHooks' entry: traces input into result in region pixels.
void TraceSpriteOutline(const SpriteTraceInput& input, SpriteTraceResult& result);
