#pragma once

// A 2D shape made of paths of points, each path in order. The 2D polygon collider keeps its
// shape in one: set from scripts path by path, built as a regular polygon, or traced from a
// sprite's outline. A plain value; one thread at a time.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Sprite;

class Polygon2D
{
public:
    using Path = dynamic_array<Vector2f>;
    using Paths = core::vector<Path>;

    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();
    void Reset();

    // The paths become one path holding these points (under the physics label: the
    // collider's own shape).
    void SetOnePath(const Vector2f* points, uint32_t count);
    // New paths are empty; surplus paths are destroyed.
    void SetPathCount(uint32_t count);
    // Replaces the points of path `index`. Index 0 on a polygon without paths creates the
    // path first; any other index outside the paths logs an error and changes nothing.
    void SetPath(int32_t index, const Vector2f* points, uint32_t count);

    // Replaces the paths by the sprite's traced outline (detail, alpha tolerance and hole
    // detection go to the outline generator unchanged), then moves every point by offset.
    // Without an outline generator the polygon is left without paths.
    void GenerateFromSprite(Sprite& sprite, const Vector2f& offset, float detail, int32_t alphaTolerance,
                            bool holeDetection);

    uint32_t GetPathCount() const { return static_cast<uint32_t>(m_Paths.size()); }
    const Path& GetPath(uint32_t index) const { return m_Paths[index]; }
    Paths& GetPaths() { return m_Paths; }
    const Paths& GetPaths() const { return m_Paths; }

private:
    Paths m_Paths;
};

// The upward seam to the sprite subsystem. Owner: the sprites (InstallTextureClasses), whose
// tracing needs the outline tracer (SpriteTracerHooks.h). An empty entry: GenerateFromSprite
// leaves the polygon without paths.
struct SpriteOutlineHooks
{
    // Fills `paths` with the outline of the sprite's opaque pixels; `extrude` -1 takes the
    // sprite's own extrusion. On failure it logs and adds nothing.
    void (*generateSpriteOutline)(Sprite& sprite, float detail, int32_t alphaTolerance, bool holeDetection,
                                  Polygon2D& paths, int32_t extrude) = nullptr;
};
