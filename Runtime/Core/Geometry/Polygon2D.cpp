/*
 * Fills a 2D shape's list of point paths, either by copying the caller's points or by letting the
 * sprite subsystem trace an outline into it. The whole-shape setters clear the list before filling
 * it, while setting a single path replaces one entry, so the path count has to be set first for an
 * index above 0.
 */
#include "Runtime/Core/Geometry/Polygon2D.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    static constexpr Vector2f kSquare[] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    m_Paths.clear();
    m_Paths.emplace_back(kMemDynamicArray).assign(kSquare, kSquare + 4);
}

void Polygon2D::SetOnePath(const Vector2f* points, uint32_t count)
{
    m_Paths.clear();
    m_Paths.emplace_back(kMemPhysics).assign(points, points + count);
}

void Polygon2D::SetPathCount(uint32_t count)
{
    m_Paths.resize(count);
}

void Polygon2D::SetPath(int32_t index, const Vector2f* points, uint32_t count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back(kMemDynamicArray);
    if (index < 0 || static_cast<size_t>(index) >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    m_Paths[static_cast<size_t>(index)].assign(points, points + count);
}

void Polygon2D::GenerateFromSprite(Sprite& sprite, const Vector2f& offset, float detail,
                                   int32_t alphaTolerance, bool holeDetection)
{
    m_Paths.clear();
    if (const auto generate = HookSlot<SpriteOutlineHooks>::Get().generateSpriteOutline)
        generate(sprite, detail, alphaTolerance, holeDetection, *this, 0);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    // The generator writes straight into this object, so the shift must come after it; with no
    // generator the list is empty and nothing moves.
    for (Path& path : m_Paths)
    {
        for (Vector2f& point : path)
            point += offset;
    }
}
