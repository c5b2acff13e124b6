/*
 * Turns the alpha of an image into simplified polygons, and on request into a triangle mesh.
 * Generate drives the work: a bitmap of pixel corners is walked one boundary at a time, and each
 * finished boundary has its interior inverted in the working copy so that holes, and islands
 * inside them, turn up as later starts. Each boundary becomes an OutlinePath, which is
 * straightened, pushed away from the opaque side, then reduced by collapsing its cheapest
 * vertices. GetPath, Tessellate and GetBoundingRect read the stored paths, so they give results
 * only after Generate.
 */
#include "Runtime/Graphics/Meshes/SpriteOutline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/Tessellation/PolygonTessellator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/SpriteTracerHooks.h"

namespace
{
// The largest side traced: the cell grid then still fits 32-bit cell coordinates with room,
// and a bad size cannot ask for an absurd allocation.
constexpr int32_t kMaxOutlineSide = 16384;
// Largest difference per axis at which two tessellated corners count as the same vertex; CellOf
// derives its cell size from it.
constexpr float kCornerTolerance = 1e-5f;

// Neighbour codes 0..7, clockwise with y down, starting west.
constexpr int32_t kDirX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The order matters: codes that differ by one modulo 8 are 45 degrees apart, which the bend test
// in StraightenAndOffset and the clockwise search in FindNextBoundaryCell both depend on.
constexpr int32_t kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int32_t Sign(float v)
{
    return (v > 0.0f) - (v < 0.0f);
}

// Gives -1 for a zero step or one longer than a neighbour, and callers take that as no direction.
int32_t DirectionCode(int32_t dx, int32_t dy)
{
    for (int32_t code = 0; code < 8; ++code)
        if (kDirX[code] == dx && kDirY[code] == dy)
            return code;
    return -1;
}

float Cross(float ux, float uy, float vx, float vy)
{
    return ux * vy - uy * vx;
}

bool NearZeroUlps(float v, uint32_t ulps)
{
    // With the sign bit masked off, the bits of a float read as an integer count the representable
    // steps from zero. Both zeros pass, and with ulps at 10 only the ten smallest magnitudes above
    // them do.
    return (std::bit_cast<uint32_t>(v) & 0x7FFFFFFFu) <= ulps;
}

bool NearOneUlps(float v, uint32_t ulps)
{
    // Neighbouring positive floats have neighbouring integer patterns, so the difference counts
    // representable steps from 1. It is taken in 64 bits because the pattern of a negative v could
    // overflow a 32-bit subtraction.
    const int64_t a = std::bit_cast<int32_t>(v);
    const int64_t b = std::bit_cast<int32_t>(1.0f);
    return std::llabs(a - b) <= static_cast<int64_t>(ulps);
}

bool PointNearSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b, float tolerance)
{
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float lengthSquared = abx * abx + aby * aby;
    // A segment of zero length keeps t at 0, so the distance is then measured to a. Clamping t
    // makes points beyond either end measure to that end, not to the infinite line.
    float t = 0.0f;
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared, 0.0f, 1.0f);
    const float dx = p.x - (a.x + t * abx);
    const float dy = p.y - (a.y + t * aby);
    return std::sqrt(dx * dx + dy * dy) <= tolerance;
}

// The point where the edge (a, b) meets the vertical line x = bound or the horizontal line
// y = bound, on the edge's line y = y1 + s (x - x1).
OutlinePoint ClipEdgeIntersection(const OutlinePoint& a, const OutlinePoint& b, bool vertical, float bound)
{
    // ClipAgainstEdge asks only for edges with one end inside and one outside. A vertical bound
    // therefore implies b.x differs from a.x, and a horizontal bound implies s is not zero, so
    // neither division below breaks down.
    const double s = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    OutlinePoint out = a;
    if (vertical)
    {
        out.x = bound;
        out.y = static_cast<float>(a.y + s * (bound - static_cast<double>(a.x)));
    }
    else
    {
        out.y = bound;
        // A vertical edge makes s infinite, and its x is then simply a.x. Otherwise the line is
        // solved for x: from (0,0) to (4,2) with bound 1, s is 0.5 and x is 2.
        out.x = std::isfinite(s) ? static_cast<float>((bound - (a.y - s * a.x)) / s) : a.x;
    }
    return out;
}

// One Sutherland-Hodgman pass: keeps the side where (x or y) compared to bound holds.
void ClipAgainstEdge(OutlinePoints& points, bool vertical, float bound, bool keepAbove)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const auto inside = [&](const OutlinePoint& p)
    {
        const float v = vertical ? p.x : p.y;
        return keepAbove ? v >= bound : v <= bound;
    };
    OutlinePoints out(kMemTempAlloc);
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& cur = points[i];
        const OutlinePoint& next = points[(i + 1) % n];
        // Each edge emits its end point, preceded by the crossing when it enters. A polygon fully
        // inside comes back with the same points but starting from its second one, and a polygon
        // fully outside comes back empty. Points on the bound count as inside.
        if (inside(next))
        {
            if (!inside(cur))
                out.push_back(ClipEdgeIntersection(cur, next, vertical, bound));
            out.push_back(next);
        }
        else if (inside(cur))
            out.push_back(ClipEdgeIntersection(cur, next, vertical, bound));
    }
    points = out;
}

void ComputeCityBlockDistances(const dynamic_array<uint8_t>& set, int32_t w, int32_t h,
                               dynamic_array<int32_t>& distance)
{
    distance.resize_uninitialized(set.size());
    const auto at = [w](int32_t x, int32_t y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + x; };
    // The value w + h stands for unreached, being larger than the greatest distance in the grid,
    // (w - 1) + (h - 1).
    for (size_t i = 0; i < set.size(); ++i)
        distance[i] = set[i] != 0 ? 0 : w + h;
    // The first sweep carries distances down and right, the second up and left, and together they
    // cover every direction. With only the centre of a 3 x 3 grid set, the first gives the lower
    // right corner 2, while the upper left gets its 2 only in the second.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            int32_t& d = distance[at(x, y)];
            if (y > 0)
                d = std::min(d, distance[at(x, y - 1)] + 1);
            if (x > 0)
                d = std::min(d, distance[at(x - 1, y)] + 1);
        }
    for (int32_t y = h - 1; y >= 0; --y)
        for (int32_t x = w - 1; x >= 0; --x)
        {
            int32_t& d = distance[at(x, y)];
            if (y + 1 < h)
                d = std::min(d, distance[at(x, y + 1)] + 1);
            if (x + 1 < w)
                d = std::min(d, distance[at(x + 1, y)] + 1);
        }
}
} // namespace

// ---- OutlineBitmap

void OutlineBitmap::Resize(int32_t width, int32_t height)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    const int64_t cells = static_cast<int64_t>(m_Width) * m_Height;
    m_Bits.clear();
    // Rounds up to whole 32-bit words: 5 x 7 is 35 cells, hence 2 words. The array is emptied
    // first so that no old bits survive a resize.
    m_Bits.resize_initialized(static_cast<size_t>((cells + 31) / 32), 0u);
}

// Marks pixels whose alpha exceeds the tolerance, grows the marked area by the extrusion, then
// stores the corners of the marked pixels instead of the pixels. Outline coordinates are thus
// pixel edges, running from 0 to width and 0 to height.
void OutlineBitmap::Build(const ColorRGBA32* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                          int32_t extrude)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    dynamic_array<uint8_t> set(kMemTempAlloc);
    set.resize_initialized(count, 0);
    // Alpha is the top byte of the packed colour and has to be strictly greater, so a tolerance of
    // 0 drops only fully transparent pixels.
    for (size_t i = 0; i < count; ++i)
        set[i] = static_cast<int32_t>(pixels[i].rgba >> 24) > alphaTolerance ? 1 : 0;
    if (extrude != 0)
    {
        dynamic_array<int32_t> distance(kMemTempAlloc);
        ComputeCityBlockDistances(set, width, height, distance);
        for (size_t i = 0; i < count; ++i)
            set[i] = distance[i] <= extrude ? 1 : 0;
    }
    // One more cell per axis than there are pixels, for the far corners. Marked pixels at x = 0
    // and x = 2 set corners 0, 1, 2 and 3, so a gap one pixel wide closes and is not traced.
    Resize(width + 1, height + 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            if (set[static_cast<size_t>(y) * static_cast<size_t>(width) + x] == 0)
                continue;
            Set(x, y);
            Set(x + 1, y);
            Set(x, y + 1);
            Set(x + 1, y + 1);
        }
}

// Cells outside the grid read as unset, which lets the boundary walk probe past the border without
// tests of its own.
bool OutlineBitmap::Get(int32_t x, int32_t y) const
{
    if (!Inside(x, y))
        return false;
    const int64_t i = Index(x, y);
    return ((m_Bits[i >> 5] >> (i & 31)) & 1u) != 0;
}

void OutlineBitmap::Set(int32_t x, int32_t y)
{
    if (!Inside(x, y))
        return;
    const int64_t i = Index(x, y);
    m_Bits[i >> 5] |= 1u << (i & 31);
}

void OutlineBitmap::Toggle(int32_t x, int32_t y)
{
    if (!Inside(x, y))
        return;
    const int64_t i = Index(x, y);
    m_Bits[i >> 5] ^= 1u << (i & 31);
}

void OutlineBitmap::Clear(int32_t x, int32_t y)
{
    if (!Inside(x, y))
        return;
    const int64_t i = Index(x, y);
    m_Bits[i >> 5] &= ~(1u << (i & 31));
}

int64_t OutlineBitmap::FindFirstSet(int64_t from) const
{
    const int64_t cells = static_cast<int64_t>(m_Width) * m_Height;
    if (from < 0)
        from = 0;
    if (from >= cells)
        return -1;
    size_t word = static_cast<size_t>(from >> 5);
    // Hides the bits below the starting cell in its word: from 35 means word 1 with its lowest
    // three bits masked. Later words are taken whole.
    uint32_t bits = m_Bits[word] & (~0u << (from & 31));
    while (bits == 0)
    {
        if (++word >= m_Bits.size())
            return -1;
        bits = m_Bits[word];
    }
    const int64_t found = static_cast<int64_t>(word) * 32 + std::countr_zero(bits);
    // The last word can hold bits past the final cell, and a hit there counts as none.
    return found < cells ? found : -1;
}

// ---- OutlinePath

const OutlinePoint& OutlinePath::At(int32_t k) const
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // At(-1) with five points gives -1, then 4. The path must not be empty, since n is the
    // divisor.
    return m_Points[((k % n) + n) % n];
}

OutlinePoint& OutlinePath::At(int32_t k)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    return m_Points[((k % n) + n) % n];
}

void OutlinePath::Build(const OutlinePoints& points, int32_t width, int32_t height, char sign, float area,
                        float pushDistance)
{
    m_Width = width;
    m_Height = height;
    m_Sign = sign;
    m_Area = area;
    m_Points = points;
    // Bounds are taken after the push so that they describe the moved points, and the copy is made
    // last because Simplify restarts from it each time.
    StraightenAndOffset(pushDistance);
    ComputeBounds();
    m_SavedPoints = m_Points;
}

// Cuts the pixel staircase into runs that could each be a straight line, lets SplitRun keep the
// vertices each run needs, then moves the kept vertices along their normals. Paths under three
// points are left as they are, without the push.
void OutlinePath::StraightenAndOffset(float pushDistance)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (n < 3)
        return;
    dynamic_array<int32_t> breaks(kMemTempAlloc);
    breaks.push_back(0);
    uint32_t used = 0;
    int32_t first = -1;
    for (int32_t c = 0; c < n; ++c)
    {
        const OutlinePoint& a = m_Points[c];
        const OutlinePoint& b = m_Points[(c + 1) % n];
        const int32_t dir = DirectionCode(Sign(b.x - a.x), Sign(b.y - a.y));
        if (dir < 0)
            continue;
        if (first >= 0)
        {
            // A run may mix its first direction with one adjacent direction, as a digital straight
            // line does. A direction further away ends it, and so does a third distinct one: east,
            // then south-east, then north-east breaks at the last.
            const bool bends = dir != first && dir != (first + 7) % 8 && dir != (first + 1) % 8;
            if (!bends)
                used |= 1u << dir;
            if (bends || std::popcount(used) >= 3)
            {
                breaks.push_back(c);
                first = -1;
            }
        }
        // The edge that ended a run also opens the next, so its direction is recorded again here.
        if (first < 0)
        {
            first = dir;
            used = 1u << dir;
        }
    }
    dynamic_array<int32_t> kept(kMemTempAlloc);
    // The last run wraps round to the first break. Each call adds its end but not its start, so a
    // shared break is kept once.
    for (size_t k = 0; k < breaks.size(); ++k)
        SplitRun(breaks[k], breaks[(k + 1) % breaks.size()], kept);
    OutlinePoints straightened(kMemTempAlloc);
    for (const int32_t index : kept)
        straightened.push_back(m_Points[index]);
    m_Points = straightened;
    // Normals for the whole path are computed before anything moves, because each depends on the
    // positions of both neighbours.
    for (int32_t k = 0; k < static_cast<int32_t>(m_Points.size()); ++k)
        ComputeNormal(k);
    for (OutlinePoint& p : m_Points)
    {
        p.x += pushDistance * p.normalX;
        p.y += pushDistance * p.normalY;
    }
}

// Recursively keeps the vertex farthest from the chord between the run's ends until the rest lie
// close enough to it. Only i1 is added, as i0 comes from the preceding run; equal or adjacent ends
// have nothing between them to test.
void OutlinePath::SplitRun(int32_t i0, int32_t i1, dynamic_array<int32_t>& kept) const
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (i1 == i0 || i1 == (i0 + 1) % n)
    {
        kept.push_back(i1);
        return;
    }
    const OutlinePoint& a = m_Points[i0];
    const OutlinePoint& b = m_Points[i1];
    int32_t best = i0;
    float bestH = -1.0f;
    for (int32_t q = i0;; q = (q + 1) % n)
    {
        const OutlinePoint& p = m_Points[q];
        const float h = std::fabs(Cross(p.x - a.x, p.y - a.y, b.x - a.x, b.y - a.y));
        if (h > bestH)
        {
            bestH = h;
            best = q;
        }
        if (q == i1)
            break;
    }
    // The cross product divided by the longer side of the chord is the offset along the other
    // axis, so this splits above half a pixel. For a chord from (0,0) to (4,1) the limit is 2:
    // point (1,1) gives 3 and splits, point (2,1) gives 2 and is dropped. Both ends give 0, so a
    // split falls strictly between them and the recursion ends.
    if (bestH > 0.5f * std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))
    {
        SplitRun(i0, best, kept);
        SplitRun(best, i1, kept);
    }
    else
        kept.push_back(i1);
}

void OutlinePath::ComputeBounds()
{
    if (m_Points.empty())
    {
        std::fill(std::begin(m_Bounds), std::end(m_Bounds), 0.0f);
        return;
    }
    float minX = m_Points[0].x, minY = m_Points[0].y, maxX = minX, maxY = minY;
    for (const OutlinePoint& p : m_Points)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const float w = static_cast<float>(m_Width);
    const float h = static_cast<float>(m_Height);
    // Stored as minimum x, minimum y, maximum x, maximum y and held to the image, since the push
    // can carry points past its border.
    m_Bounds[0] = std::clamp(minX, 0.0f, w);
    m_Bounds[1] = std::clamp(minY, 0.0f, h);
    m_Bounds[2] = std::clamp(maxX, 0.0f, w);
    m_Bounds[3] = std::clamp(maxY, 0.0f, h);
}

// Averages the unit perpendiculars of the two edges at k and normalises the sum. The winding set
// by TraceNextPath makes it point away from the opaque side: out of a '+' path and into a hole. In
// the square (0,0), (4,0), (4,4), (0,4), the corner (4,0) gets about (0.71, -0.71), up and to the
// right with y down.
void OutlinePath::ComputeNormal(int32_t k)
{
    OutlinePoint& v = At(k);
    const OutlinePoint& prev = At(k - 1);
    const OutlinePoint& next = At(k + 1);
    float nx = 0.0f;
    float ny = 0.0f;
    const auto add = [&](float x, float y)
    {
        const float length = std::sqrt(x * x + y * y);
        // Very short edges are left out instead of being divided by almost nothing. If nothing
        // remains, or two edges cancel, the normal is zero and the vertex does not move.
        if (length > 1e-5f)
        {
            nx += -y / length;
            ny += x / length;
        }
    };
    add(prev.x - v.x, prev.y - v.y);
    add(v.x - next.x, v.y - next.y);
    const float length = std::sqrt(nx * nx + ny * ny);
    if (length > 1e-5f)
    {
        v.normalX = nx / length;
        v.normalY = ny / length;
    }
    else
        v.normalX = v.normalY = 0.0f;
}

void OutlinePath::ComputeTurnSign(int32_t k)
{
    OutlinePoint& v = At(k);
    const OutlinePoint& p = At(k - 1);
    const OutlinePoint& q = At(k + 1);
    // Cross product of the chord p to q with p to v. It is negative when v sticks out on the side
    // the normals point to, as at a square's corner, giving -1; a notch gives 1. If the three are
    // collinear, the chord's direction decides, so the result is never 0.
    const float c = (v.x - p.x) * (p.y - q.y) + (v.y - p.y) * (q.x - p.x);
    const float tie = p.y - q.y != 0.0f ? p.y - q.y : q.x - p.x;
    v.turnSign = c > 0.0f || (c == 0.0f && tie < 0.0f) ? 1 : -1;
}

void OutlinePath::ComputeNotchCost(int32_t k)
{
    OutlinePoint& v = At(k);
    const OutlinePoint& p = At(k - 1);
    const OutlinePoint& q = At(k + 1);
    // Twice the area of the triangle p, v, q, which is what filling the notch adds: (0,0), (2,1),
    // (4,0) costs 4. A negative result means v may not be removed this way, and -1 records that.
    const float c = (v.y - p.y) * (q.x - p.x) - (p.x - v.x) * (p.y - q.y);
    v.cost = c >= 0.0f ? c : -1.0f;
    v.slide = 0.0f;
}

// Prices the removal of a protruding vertex. Both neighbours slide along their normals by the same
// distance t until the line between them runs through v, so cutting the corner does not cut into
// the shape. The cost starts at -1, and each early return leaves the vertex unavailable.
void OutlinePath::ComputeCornerCost(int32_t k)
{
    OutlinePoint& v = At(k);
    const OutlinePoint& p = At(k - 1);
    const OutlinePoint& q = At(k + 1);
    const OutlinePoint& p2 = At(k - 2);
    const OutlinePoint& q2 = At(k + 2);
    v.cost = -1.0f;
    v.slide = 0.0f;
    const float dot = p.normalX * q.normalX + p.normalY * q.normalY;
    // Refuses neighbours whose normals are perpendicular, further apart than that, or practically
    // parallel. A zero normal gives a dot product of 0 and is refused too.
    if (dot < 0.0f || NearZeroUlps(dot, 10) || NearOneUlps(dot, 10))
        return;
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float wx = v.x - p.x, wy = v.y - p.y;
    // Writing the collinearity of v with the moved neighbours as a cross product gives a t^2 - b t
    // + c = 0. With p (-2,1), v (0,0), q (2,1) and normals (-0.6,-0.8) and (0.6,-0.8), a is -0.96,
    // b is 2 and c is 4; the roots are about -3.33 and 1.25, so both neighbours move 1.25 and
    // reach y = 0.
    const float a = Cross(q.normalX, q.normalY, p.normalX, p.normalY);
    const float b =
        Cross(q.normalX - p.normalX, q.normalY - p.normalY, wx, wy) - Cross(dx, dy, p.normalX, p.normalY);
    const float c = -Cross(dx, dy, wx, wy);
    float t = 0.0f;
    // Without a quadratic term the equation is linear, and if b vanishes as well there is no t to
    // solve for.
    if (std::fabs(a) < 1e-5f)
    {
        if (std::fabs(b) <= 1e-5f)
            return;
        t = c / b;
    }
    else
    {
        const float discriminant = b * b - 4.0f * a * c;
        if (discriminant < 0.0f)
            return;
        const float root = std::sqrt(discriminant);
        const float t1 = (b + root) / (2.0f * a);
        const float t2 = (b - root) / (2.0f * a);
        // Of two positive roots the nearer needs the smaller move; otherwise the larger is the
        // only one that can be usable.
        t = t1 > 0.0f && t2 > 0.0f ? std::min(t1, t2) : std::max(t1, t2);
    }
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(t >= 0.0f))
        return;
    const float px = p.x + t * p.normalX, py = p.y + t * p.normalY;
    const float qx = q.x + t * q.normalX, qy = q.y + t * q.normalY;
    // Adds four signed, doubled triangle areas lying between the old boundary p2, p, v, q, q2 and
    // the new one through the moved neighbours, in the same unit as the notch cost so the two can
    // be compared. A negative sum makes FindCheapestVertex pass over the vertex.
    float cost = (v.x - px) * (p.y - py) - (px - p.x) * (py - v.y);
    cost += (px - p2.x) * (p.y - p2.y) - (p2.x - p.x) * (p2.y - py);
    cost += (q.y - v.y) * (qx - v.x) - (v.x - q.x) * (v.y - qy);
    cost += (q.y - qy) * (q2.x - qx) - (qx - q.x) * (qy - q2.y);
    v.cost = cost;
    v.slide = t;
}

int32_t OutlinePath::FindCheapestVertex() const
{
    int32_t best = -1;
    float bestCost = 0.0f;
    for (int32_t k = 0; k < static_cast<int32_t>(m_Points.size()); ++k)
    {
        const OutlinePoint& p = m_Points[k];
        // Leaves out vertices marked -1 and also NaN costs.
        if (!(p.cost >= 0.0f))
            continue;
        // The error inherited from earlier removals counts too, which spreads the collapses along
        // the path instead of eating away at one place. On a tie the lowest index wins.
        const float total = p.cost + p.error;
        if (best < 0 || total < bestCost)
        {
            best = k;
            bestCost = total;
        }
    }
    return best;
}

bool OutlinePath::SegmentCrossesPath(const Vector2f& s0, const Vector2f& s1) const
{
    const size_t n = m_Points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2f e0(m_Points[i].x, m_Points[i].y);
        const Vector2f e1(m_Points[(i + 1) % n].x, m_Points[(i + 1) % n].y);
        // Edges that share an end with the segment meet it there by construction, so they are not
        // counted as crossings.
        if (e0 == s0 || e1 == s1 || e0 == s1 || e1 == s0)
            continue;
        const double den = (static_cast<double>(s1.x) - s0.x) * (static_cast<double>(e1.y) - e0.y) -
                           (static_cast<double>(s1.y) - s0.y) * (static_cast<double>(e1.x) - e0.x);
        if (std::fabs(den) < 1e-5)
            continue;
        const double ua = ((static_cast<double>(s0.y) - e0.y) * (static_cast<double>(e1.x) - e0.x) -
                           (static_cast<double>(s0.x) - e0.x) * (static_cast<double>(e1.y) - e0.y)) /
                          den;
        const double ub = ((static_cast<double>(s1.x) - s0.x) * (static_cast<double>(s0.y) - e0.y) -
                           (static_cast<double>(s1.y) - s0.y) * (static_cast<double>(s0.x) - e0.x)) /
                          den;
        // Both parameters include their ends, so merely touching an edge counts as crossing it.
        // Near-parallel pairs were passed over above, since dividing by their denominator would be
        // meaningless.
        if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0)
            return true;
    }
    return false;
}

// Removes the cheapest vertex whose removal does not make the path cross itself, and queues the
// affected vertices for rescoring. It returns false below five points or when no candidate
// remains. Five is the least at which k - 2 to k + 2 are different vertices.
bool OutlinePath::CollapseCheapestVertex()
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (n < 5)
        return false;
    // Each refusal sets a cost to -1, so a vertex is tried once per call and n attempts cover the
    // path.
    for (int32_t attempt = 0; attempt < n; ++attempt)
    {
        const int32_t k = FindCheapestVertex();
        if (k < 0)
            return false;
        OutlinePoint& v = m_Points[k];
        OutlinePoint& p = At(k - 1);
        OutlinePoint& q = At(k + 1);
        if (v.turnSign == -1)
        {
            const Vector2f p2(At(k - 2).x, At(k - 2).y);
            const Vector2f q2(At(k + 2).x, At(k + 2).y);
            const Vector2f pMoved(p.x + v.slide * p.normalX, p.y + v.slide * p.normalY);
            const Vector2f qMoved(q.x + v.slide * q.normalX, q.y + v.slide * q.normalY);
            // The three new edges are tested while p and q still stand at their old positions, so
            // a refusal has nothing to undo.
            if (SegmentCrossesPath(p2, pMoved) || SegmentCrossesPath(pMoved, qMoved) ||
                SegmentCrossesPath(qMoved, q2))
            {
                v.cost = -1.0f;
                continue;
            }
            p.x = pMoved.x;
            p.y = pMoved.y;
            q.x = qMoved.x;
            q.y = qMoved.y;
            // Both neighbours move, which also changes the edges of the vertices two steps away,
            // so four entries are rescored.
            for (const int32_t offset : {-2, -1, 1, 2})
                m_RefreshList.push_back(((k + offset) % n + n) % n);
        }
        else
        {
            if (SegmentCrossesPath(Vector2f(p.x, p.y), Vector2f(q.x, q.y)))
            {
                v.cost = -1.0f;
                continue;
            }
            // Filling a notch moves nothing; only the two vertices that gain a new neighbour are
            // rescored.
            for (const int32_t offset : {-1, 1})
                m_RefreshList.push_back(((k + offset) % n + n) % n);
        }
        // Must precede the erase, which shifts the elements these references point into.
        p.error += v.cost;
        q.error += v.cost;
        m_Points.erase(m_Points.begin() + k);
        // Queued indices were taken before the removal, so those past k drop by one: for k = 2 of
        // 6, the entries 0, 1, 3, 4 become 0, 1, 2, 3.
        for (int32_t& entry : m_RefreshList)
            if (entry > k)
                --entry;
        return true;
    }
    return false;
}

void OutlinePath::ClipToBounds()
{
    ClipAgainstEdge(m_Points, true, m_Bounds[0], true);
    ClipAgainstEdge(m_Points, true, m_Bounds[2], false);
    ClipAgainstEdge(m_Points, false, m_Bounds[1], true);
    ClipAgainstEdge(m_Points, false, m_Bounds[3], false);
}

// Starts again from the saved points, so it can be called repeatedly with different reductions
// without the losses adding up. Paths under five points are not reduced.
void OutlinePath::Simplify(float reduction)
{
    m_Points = m_SavedPoints;
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (n >= 5)
    {
        const float r = std::clamp(reduction, 0.0f, 1.0f);
        // Number of vertices to aim for: 20 points with a reduction of 0.25 give 15.
        const int32_t target = static_cast<int32_t>(static_cast<float>(n) * (1.0f - r));
        const int32_t budget = std::max(target, 5);
        m_RefreshList.clear();
        for (int32_t k = 0; k < n; ++k)
            m_RefreshList.push_back(k);
        for (;;)
        {
            // Normals and turn signs of the queued vertices come first in a pass of their own,
            // because the corner cost reads the normals of both neighbours.
            for (const int32_t k : m_RefreshList)
            {
                ComputeNormal(k);
                ComputeTurnSign(k);
            }
            for (const int32_t k : m_RefreshList)
            {
                if (m_Points[k].turnSign < 1)
                    ComputeCornerCost(k);
                else
                    ComputeNotchCost(k);
            }
            m_RefreshList.clear();
            const int32_t m = static_cast<int32_t>(m_Points.size());
            // m is the count before the collapse, so when no collapse fails the path ends one
            // below the budget: a budget of 15 leaves 14.
            if (!CollapseCheapestVertex() || m <= budget)
                break;
        }
        m_RefreshList.clear();
    }
    // Sliding neighbours can carry an outer path past the bounds taken in Build, so it is cut back
    // to them. Hole paths are left unclipped.
    if (m_Sign == '+')
        ClipToBounds();
}

// ---- Corner index

int64_t OutlineCornerIndex::CellOf(float v)
{
    // Cells twice the tolerance wide: two corners within it lie in the same or adjacent cells
    // even after the division rounds.
    return static_cast<int64_t>(std::floor(static_cast<double>(v) / (2.0 * kCornerTolerance)));
}

uint64_t OutlineCornerIndex::CellKey(int64_t cx, int64_t cy)
{
    // Different cells may produce the same key. That costs only extra comparisons, as FindOrAdd
    // checks the real coordinates of each entry.
    return (static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(cy);
}

uint32_t OutlineCornerIndex::FindOrAdd(const Vector2f& corner)
{
    // Infinity and NaN cannot be converted to a cell number, so such a corner is appended without
    // being merged or indexed.
    if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
    {
        m_Vertices.push_back(corner);
        return static_cast<uint32_t>(m_Vertices.size() - 1);
    }
    const int64_t cx = CellOf(corner.x);
    const int64_t cy = CellOf(corner.y);
    uint32_t best = std::numeric_limits<uint32_t>::max();
    // A match can lie across a cell border, so the eight surrounding cells are searched as well.
    // The lowest matching index is kept, as a scan of the indexed vertices in order would find it.
    for (int64_t y = cy - 1; y <= cy + 1; ++y)
        for (int64_t x = cx - 1; x <= cx + 1; ++x)
        {
            const auto found = m_Cells.find(CellKey(x, y));
            if (found == m_Cells.end())
                continue;
            for (const uint32_t index : found->second)
            {
                // Indices within a cell increase, since they are appended as vertices are added,
                // so nothing further along can improve on the best.
                if (index >= best)
                    break;
                const Vector2f& v = m_Vertices[index];
                if (std::fabs(v.x - corner.x) <= kCornerTolerance &&
                    std::fabs(v.y - corner.y) <= kCornerTolerance)
                {
                    best = index;
                    break;
                }
            }
        }
    if (best != std::numeric_limits<uint32_t>::max())
        return best;
    m_Vertices.push_back(corner);
    const uint32_t added = static_cast<uint32_t>(m_Vertices.size() - 1);
    auto& cell = m_Cells.try_emplace(CellKey(cx, cy), kMemTempAlloc).first->second;
    cell.push_back(added);
    return added;
}

// ---- SpriteOutline

void SpriteOutline::BeginTrace(const ColorRGBA32* pixels, int32_t width, int32_t height,
                               int32_t alphaTolerance, int32_t extrude)
{
    m_Reference.Build(pixels, width, height, alphaTolerance, extrude);
    // The walk changes only the working copy; the reference keeps the original state and decides
    // whether a start is solid or a hole.
    m_Working = m_Reference;
    m_TraceCursor = 0;
}

// Searches the neighbours of cur clockwise, beginning just after the cell it came from. That cell
// is tried last, at i = 8, so a spur one cell wide is walked back along; an isolated cell yields
// false.
bool SpriteOutline::FindNextBoundaryCell(const Cell& prev, const Cell& cur, Cell& next) const
{
    const int32_t back = DirectionCode(prev.x - cur.x, prev.y - cur.y);
    if (back < 0)
        return false;
    for (int32_t i = 1; i <= 8; ++i)
    {
        const int32_t code = (back + i) % 8;
        const Cell candidate{cur.x + kDirX[code], cur.y + kDirY[code]};
        if (m_Working.Get(candidate.x, candidate.y))
        {
            next = candidate;
            return true;
        }
    }
    return false;
}

// Flips the cells enclosed by a path, using parity: each crossing of a row toggles the cells
// between it and the column x0, and cells outside are toggled an even number of times. Crossings
// at 2 and 6 with x0 = 0 toggle 0 to 1 and 0 to 5, leaving 2 to 5 flipped.
void SpriteOutline::InvertPathInterior(const OutlinePoints& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const int32_t x0 = static_cast<int32_t>(points[0].x);
    float yPrev = points[n - 1].y;
    size_t i = 0;
    while (i < n)
    {
        OutlinePoint cur = points[i];
        ++i;
        size_t j = i;
        while (j < n && points[j].y == cur.y)
        {
            // Successive points on one row count as a single crossing. After a move down the
            // rightmost of them represents it, after a move up the leftmost.
            if ((points[j].x > cur.x && yPrev < cur.y) || (points[j].x < cur.x && yPrev > cur.y))
            {
                cur = points[j];
                i = j + 1;
                j = i;
            }
            else
                ++j;
        }
        const int32_t row = static_cast<int32_t>(cur.y);
        const int32_t cx = static_cast<int32_t>(cur.x);
        const int32_t from = std::min(cx, x0);
        const int32_t to = std::max(cx, x0);
        // A path that returns to the row it came from only touches this row, and toggling for it
        // would upset the parity.
        const bool turnsBack = j < n && yPrev != cur.y && points[j].y == yPrev;
        if (!turnsBack)
            for (int32_t k = from; k < to; ++k)
                m_Working.Toggle(k, row);
        yPrev = cur.y;
        i = j;
    }
    // The outline's own cells are cleared last. This also clears the start, so the next search
    // moves on.
    for (const OutlinePoint& p : points)
        m_Working.Clear(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
}

bool SpriteOutline::TraceNextPath(TracedOutline& path)
{
    const int32_t width = m_Working.GetWidth();
    // A walk of a finite grid revisits a state within this many steps; the cap keeps a bitmap
    // the walk cannot close from looping.
    const int64_t maxSteps = 8 * static_cast<int64_t>(width) * m_Working.GetHeight() + 8;
    for (;;)
    {
        const int64_t first = m_Working.FindFirstSet(m_TraceCursor);
        if (first < 0)
        {
            m_TraceCursor = static_cast<int64_t>(width) * m_Working.GetHeight();
            return false;
        }
        m_TraceCursor = first;
        const Cell start{static_cast<int32_t>(first % width), static_cast<int32_t>(first / width)};
        // Set in the reference means solid, hence an outer path; a cell set only by inversion
        // belongs to a hole.
        path.sign = m_Reference.Get(start.x, start.y) ? '+' : '-';
        path.points.clear();
        // The walk pretends to have entered the start from the west. For x = 0 that cell is
        // outside the grid, which reads as unset.
        Cell prev{start.x - 1, start.y};
        Cell cur = start;
        double area = 0.0;
        for (int64_t step = 0; step < maxSteps; ++step)
        {
            OutlinePoint point;
            point.x = static_cast<float>(cur.x);
            point.y = static_cast<float>(cur.y);
            path.points.push_back(point);
            Cell next;
            if (!FindNextBoundaryCell(prev, cur, next))
                break;
            // One term of the shoelace sum; it comes out positive for a path that runs clockwise
            // with y down.
            area += (static_cast<double>(cur.x) * next.y - static_cast<double>(cur.y) * next.x) / 2.0;
            if (next.x == start.x && next.y == start.y)
                break;
            prev = cur;
            cur = next;
        }
        // Done before the size test, since a boundary that is dropped must also leave the working
        // bitmap or it would be found again.
        InvertPathInterior(path.points);
        // A lone pixel encloses an area of 1 between its corners and is dropped; a block of 2 x 2
        // pixels encloses 4 and stays.
        if (std::fabs(area) < 4.0)
            continue;
        // Outer paths end with a positive sum and holes with a negative one. ComputeNormal needs
        // this to point away from the solid side, and it makes holes cancel their surroundings
        // under the non-zero winding rule.
        if ((path.sign == '+' && area < 0.0) || (path.sign == '-' && area > 0.0))
            std::reverse(path.points.begin(), path.points.end());
        path.area = static_cast<float>(std::fabs(area));
        return true;
    }
}

void SpriteOutline::Generate(const ColorRGBA32* pixels, int32_t width, int32_t height, float reduction,
                             int32_t alphaTolerance, bool keepHoles, int32_t extrude)
{
    m_Paths.clear();
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kMaxOutlineSide || height > kMaxOutlineSide)
    {
        ErrorString(Format("Sprite outline: cannot trace a %d x %d image", width, height));
        return;
    }
    // A negative extrusion becomes 0. The size check above has to come first, because the bitmaps
    // are allocated from these dimensions.
    BeginTrace(pixels, width, height, alphaTolerance, std::clamp(extrude, 0, kMaxOutlineSide));
    const bool automatic = reduction < 0.0f;
    float signedAreaSum = 0.0f;
    TracedOutline traced;
    while (TraceNextPath(traced))
    {
        // Holes are dropped if not wanted, and in automatic mode also below a quarter of the
        // image: 1024 for 64 x 64. A dropped hole has already been inverted, so islands inside it
        // are still traced.
        if (traced.sign == '-' &&
            (!keepHoles ||
             (automatic && traced.area < static_cast<float>(width) * static_cast<float>(height) / 4.0f)))
            continue;
        OutlinePath& path = m_Paths.emplace_back();
        path.Build(traced.points, width, height, traced.sign, traced.area, 1.0f);
        signedAreaSum += traced.sign == '+' ? traced.area : -traced.area;
    }
    // The automatic value depends on the vertex counts of the built paths, so it is computed
    // before Simplify alters them.
    if (automatic)
        reduction = ComputeAutoReduction(m_Paths, signedAreaSum);
    for (OutlinePath& path : m_Paths)
    {
        path.Simplify(reduction);
        for (OutlinePoint& p : path.GetPoints())
        {
            // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
    }
}

OutlinePoints SpriteOutline::GetPath(int32_t index) const
{
    OutlinePoints points(kMemTempAlloc);
    if (index < 0 || index >= GetPathCount())
        return points;
    points = m_Paths[index].GetPoints();
    // Rounding can put neighbours on one line; they are removed from the returned copy, not from
    // the stored path.
    RemoveNearCollinearPoints(points);
    return points;
}

// Feeds the cleaned paths to the tessellator and merges equal corners into shared vertices.
// Without paths the outputs keep their contents; after a failed tessellation they are empty.
void SpriteOutline::Tessellate(dynamic_array<Vector2f>& vertices, dynamic_array<uint32_t>& indices) const
{
    if (m_Paths.empty())
        return;
    vertices.clear();
    indices.clear();
    PolygonTessellator tessellator;
    dynamic_array<Vector2f> contour(kMemTempAlloc);
    for (int32_t i = 0; i < GetPathCount(); ++i)
    {
        const OutlinePoints points = GetPath(i);
        contour.clear();
        for (const OutlinePoint& p : points)
            contour.push_back(Vector2f(p.x, p.y));
        if (!contour.empty())
            tessellator.AddContour(contour.data(), static_cast<int32_t>(contour.size()));
    }
    if (!tessellator.Tessellate(TessWindingRule::kNonZero))
    {
        ErrorString("Sprite outline: the outline could not be triangulated");
        return;
    }
    const dynamic_array<Vector2f>& corners = tessellator.GetVertices();
    OutlineCornerIndex index(vertices);
    for (const int32_t element : tessellator.GetElements())
        indices.push_back(index.FindOrAdd(corners[element]));
    // Rounding waits until all corners are merged, because the index compares against the
    // unrounded positions. Corners that only coincide after rounding stay separate vertices.
    for (Vector2f& v : vertices)
    {
        v.x = std::floor(v.x + 0.5f);
        v.y = std::floor(v.y + 0.5f);
    }
}

// Joins the bounds that Build stored, so the rectangle does not depend on the reduction. Without
// paths it returns false and leaves rect alone.
bool SpriteOutline::GetBoundingRect(Rectf& rect) const
{
    if (m_Paths.empty())
        return false;
    float minX = m_Paths[0].GetBounds()[0], minY = m_Paths[0].GetBounds()[1];
    float maxX = m_Paths[0].GetBounds()[2], maxY = m_Paths[0].GetBounds()[3];
    for (const OutlinePath& path : m_Paths)
    {
        const float* b = path.GetBounds();
        minX = std::min(minX, b[0]);
        minY = std::min(minY, b[1]);
        maxX = std::max(maxX, b[2]);
        maxY = std::max(maxY, b[3]);
    }
    rect = Rectf{minX, minY, maxX - minX, maxY - minY};
    return true;
}

// Derives one reduction for all paths from the signed area per unit of budget, so a larger area
// for the same budget keeps more vertices. It has to see the paths before they are simplified.
float ComputeAutoReduction(const core::vector<OutlinePath>& paths, float signedAreaSum)
{
    float budgetSum = 0.0f;
    for (const OutlinePath& path : paths)
        budgetSum += path.GetSign() == '+' ? static_cast<float>(path.GetPoints().size()) - 2.0f : 2.0f;
    // No budget to share (only degenerate paths): keep every vertex.
    if (!(budgetSum > 0.0f))
        return 0.0f;
    const float d = std::bit_cast<float>(0x39D55555u) * signedAreaSum / budgetSum;
    return std::clamp(1.0f - d, 0.0f, 1.0f);
}

void RemoveNearCollinearPoints(OutlinePoints& points)
{
    constexpr float kTolerance = 1e-4f;
    for (size_t i = 1; i + 1 < points.size();)
    {
        // After a removal i stays put, so the next point is tested against the same predecessor.
        // Of (0,0), (2,0), (4,0), (4,4), the second goes and the third then stays.
        if (PointNearSegment(points[i], points[i - 1], points[i + 1], kTolerance))
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // The loop leaves out both ends, whose neighbours lie across the seam. The last point is
    // tested after the first may have gone, so it uses the current first point.
    if (points.size() >= 3 && PointNearSegment(points[0], points.back(), points[1], kTolerance))
        points.erase(points.begin());
    if (points.size() >= 3 &&
        PointNearSegment(points.back(), points[points.size() - 2], points[0], kTolerance))
        points.pop_back();
}

void TraceSpriteOutline(const SpriteTraceInput& input, SpriteTraceResult& result)
{
    SpriteOutline outline;
    // The input's tolerance is passed as the reduction, so a negative value selects the automatic
    // one.
    outline.Generate(input.pixels, input.width, input.height, input.tolerance, input.alphaTolerance,
                     input.holeDetection, input.extrude);
    for (int32_t i = 0; i < outline.GetPathCount(); ++i)
    {
        Polygon2D::Path path(kMemDynamicArray);
        for (const OutlinePoint& p : outline.GetPath(i))
            path.push_back(Vector2f(p.x, p.y));
        // Paths are appended without clearing the result, so a caller that reuses one gets the new
        // paths after the old.
        result.paths.push_back(path);
    }
    if (input.triangulate)
        outline.Tessellate(result.points, result.indices);
    // An image that was refused or has no outline leaves hasBounds false and bounds unwritten.
    result.hasBounds = outline.GetBoundingRect(result.bounds);
}
