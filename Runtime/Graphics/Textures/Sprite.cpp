/*
 * Builds a sprite's mesh from a pixel rectangle and a pivot, and derives its texture coordinates,
 * bounds and padding. Initialize stores rectangle, offset, scale and texture first, because the
 * mesh builders read them from the members; it then tries TraceMesh and falls back to
 * BuildRectangleMesh. Both builders write positions relative to the pivot, plus a uvTransform that
 * leads from a position back to a texture pixel. Neither fills the texture coordinates:
 * uvsOutdated is set, and UpdateUVs, run from PostLoad, computes them once the texture resolves.
 * GenerateOutline uses the same trace but collects paths and leaves the mesh alone.
 */
#include "Runtime/Graphics/Textures/Sprite.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/SpriteTracerHooks.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
// Tight meshes are only traced for rectangles at least this large.
constexpr float kMinTightMeshSide = 32.0f;
// TraceMesh clamps the extrusion to 1..32, so a sprite whose own value is 0 is still traced with
// 1, and 100 becomes 32.
constexpr int32_t kMaxExtrusion = 32;
// With at most 65535 points the highest index is 65534, which still fits the mesh's uint16_t
// indices.
constexpr size_t kMaxSpriteVertices = 65535;
// Gives the flat mesh a box 0.2 units deep, so its bounds are never without volume along z.
constexpr float kBoundsHalfDepth = 0.1f;
} // namespace

// Stored vertices keep their position only; the texture coordinates are computed again after
// loading.
VEXEL_VALUE_SERIALIZE_TRAITS(SpriteVertex, "SpriteVertex", 12)
{
    transfer.Transfer(data.pos, "pos");
}

// The order of these calls is the stored layout, so moving one changes how existing data is read.
template <class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    TRANSFER(texture);
    TRANSFER(vertices);
    TRANSFER(indices);
    // An odd number of 16-bit indices ends off a four-byte boundary, so the stream is padded
    // before the floats that follow.
    transfer.Align();
    TRANSFER(textureRect);
    TRANSFER(textureRectOffset);
    TRANSFER(settingsRaw);
    TRANSFER(uvTransform);
    // The vertices just read carry positions only, so their coordinates have to be computed again.
    if constexpr (TransferFunction::IsReading())
        uvsOutdated = true;
}

Sprite::Sprite(MemoryLabel label) : NamedObject(label) {}

Sprite::~Sprite()
{
    // Takes the first node afresh on each turn instead of holding an iterator, so a callback may
    // unlink other users without upsetting the loop.
    while (!m_Users.empty())
    {
        ListNode<SpriteUserLink>& node = *m_Users.begin();
        // Unlinked before the callback runs, which leaves the callback free to destroy its link or
        // join another sprite. Joining this one again would keep the loop from ending.
        node.RemoveFromList();
        SpriteUserLink& link = *node.GetOwner();
        link.callback(link.user, kSpriteUserDeleted);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Sprite)

template <class TransferFunction> void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Rect);
    TRANSFER(m_Offset);
    TRANSFER(m_Border);
    TRANSFER(m_PixelsToUnits);
    TRANSFER(m_Extrude);
    TRANSFER(m_RD);
    transfer.Align();
}

void Sprite::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    UpdateUVs();
}

Texture2D* Sprite::ResolveTexture() const
{
    // A dereference, which loads a texture still in its file: a renderer's reference loads
    // the sprite before its texture, and the sprite's post-load step, the one computation of
    // its texture coordinates, must see the texture.
    Object* object = InstanceIDToObject(m_RD.texture.GetInstanceID());
    // The ID may name nothing or an object of another class; both count as no texture, and the
    // check must come before the cast.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Texture2D))
        return nullptr;
    return static_cast<Texture2D*>(object);
}

// Does nothing unless the coordinates are marked outdated. When the texture does not resolve, the
// mark stays set so that a later call can try again.
void Sprite::UpdateUVs()
{
    if (!m_RD.uvsOutdated)
        return;
    if ((m_RD.settingsRaw & kSpriteUVsFromTransform) == 0)
    {
        // Without the transform bit the vertices keep the coordinates they hold; the mark is
        // cleared so the question is not asked again.
        m_RD.uvsOutdated = false;
        return;
    }
    const Texture2D* texture = ResolveTexture();
    if (texture == nullptr)
        return;
    const int32_t dataWidth = texture->GetDataWidth();
    const int32_t dataHeight = texture->GetDataHeight();
    // The data size is the divisor for a texture that is not 2D, has power-of-two sides or may be
    // used at other sizes. A 2D texture failing all three, say 100 x 64 without that support, is
    // divided by its device size.
    const bool dataSize =
        texture->GetDimension() != kTexDim2D ||
        (IsPowerOfTwo(static_cast<uint32_t>(dataWidth)) && IsPowerOfTwo(static_cast<uint32_t>(dataHeight))) ||
        texture->CanUseNonPowerOfTwo();
    const float width = static_cast<float>(dataSize ? dataWidth : texture->GetGLWidth());
    const float height = static_cast<float>(dataSize ? dataHeight : texture->GetGLHeight());
    // For a 64 x 64 rectangle at (128, 0) with a centred pivot and 100 pixels per unit, t is (100,
    // 160, 100, 32). The left edge at -0.32 gives pixel 128, so u is 0.5 on a texture 256 wide.
    const Vector4f& t = m_RD.uvTransform;
    for (SpriteVertex& vertex : m_RD.vertices)
        vertex.uv = Vector2f((t.x * vertex.pos.x + t.y) / width, (t.z * vertex.pos.y + t.w) / height);
    m_RD.uvsOutdated = false;
}

bool Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, int32_t meshType, const Vector4f& border)
{
    // A zero or negative scale would put every vertex at infinity or mirror the mesh.
    if (!(pixelsToUnits > 0.0f))
    {
        // The negated comparison also brings NaN here, which a test for <= 0 would let through.
        ErrorStringObject("Sprite pixels per unit must be greater than 0", GetInstanceID());
        return false;
    }
    m_Rect = rect;
    // The way from the rectangle's centre to the pivot in pixels: width 64 with pivot.x 0.25 gives
    // 16 - 32 = -16, and a pivot of 0.5 gives 0.
    m_Offset = Vector2f((rect.x + rect.width * pivot.x) - (rect.x + rect.width * 0.5f),
                        (rect.y + rect.height * pivot.y) - (rect.y + rect.height * 0.5f));
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_RD.texture = PPtr<Texture2D>(texture != nullptr ? texture->GetInstanceID() : 0);
    m_RD.vertices.clear();
    m_RD.indices.clear();

    // TraceMesh stands last because it fills the mesh as a side effect and should run only when
    // the other conditions hold. If it returns false, the rectangle mesh takes over. A detail of
    // -1 leaves the simplification to the tracer.
    const bool tight = meshType == kSpriteMeshTight && rect.width >= kMinTightMeshSide &&
                       rect.height >= kMinTightMeshSide && texture != nullptr &&
                       texture->GetRawImageData() != nullptr &&
                       TraceMesh(-1.0f, 0, true, static_cast<int32_t>(extrude), true, nullptr);
    if (tight)
    {
        // The trace has already set textureRect and uvTransform along with the mesh.
        m_RD.settingsRaw |= kSpriteTightMesh;
    }
    else
    {
        BuildRectangleMesh();
        m_RD.textureRect = m_Rect;
        m_RD.settingsRaw &= ~kSpriteTightMesh;
    }
    m_RD.settingsRaw |= kSpriteUVsFromTransform;
    // Where the covered area starts inside the sprite's rectangle: (0, 0) for the rectangle mesh,
    // (5, 0) when the traced area begins five pixels from the left edge.
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
    m_RD.uvsOutdated = true;
    return true;
}

// Places the quad's corners around the pivot. A width of 100 at 100 pixels per unit spans
// -0.5..0.5 with a centred pivot, and 0..1 with the pivot on the left edge, where the offset is
// -50.
void Sprite::BuildRectangleMesh()
{
    const Rectf& r = m_Rect;
    const Vector2f& o = m_Offset;
    const float p = m_PixelsToUnits;
    // The inverse of the corner formulas below: scale times position plus the pivot's pixel
    // position. The two must change together or the texture shifts on the mesh.
    m_RD.uvTransform = Vector4f(p, r.width * 0.5f + r.x + o.x, p, o.y + (r.height * 0.5f + r.y));
    const float left = (-r.width / 2 - o.x) / p;
    const float right = (r.width / 2 - o.x) / p;
    const float top = (r.height / 2 - o.y) / p;
    const float bottom = (-r.height / 2 - o.y) / p;
    m_RD.vertices.clear();
    for (const Vector2f corner :
         {Vector2f(left, top), Vector2f(right, top), Vector2f(left, bottom), Vector2f(right, bottom)})
        m_RD.vertices.push_back(SpriteVertex{Vector3f(corner.x, corner.y, 0.0f), Vector2f()});
    m_RD.indices.clear();
    // The corners are numbered top left, top right, bottom left, bottom right. The triangles share
    // the diagonal 1-2 and both run clockwise with y pointing up.
    for (const uint16_t index : {0, 1, 2, 2, 1, 3})
        m_RD.indices.push_back(index);
}

// Copies the rectangle's pixels to a buffer of their own, hands them to the installed tracer and
// converts the result from region pixels to units around the pivot. The checks that can fail come
// before the first write to m_RD, which is what lets Initialize fall back to the rectangle.
bool Sprite::TraceMesh(float detail, int32_t alphaTolerance, bool holeDetection, int32_t extrude,
                       bool buildMesh, Polygon2D* paths)
{
    const Texture2D* texture = ResolveTexture();
    if (texture == nullptr)
        return false;
    // Looked up before the pixels are read, so without a tracer no copy is made and no read error
    // is logged.
    const auto trace = HookSlot<SpriteTracerHooks>::Get().traceSpriteOutline;
    if (trace == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    dynamic_array<ColorRGBA32> pixels(kMemTempAlloc);
    // If the size query fails the buffer stays empty, and the next check treats that like a failed
    // read.
    if (texture->GetPixels32Size(0, width, height))
        pixels.resize_uninitialized(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (pixels.empty() || !texture->GetPixels32(0, pixels.data(), static_cast<int32_t>(pixels.size())))
    {
        ErrorStringObject(
            "Sprite outline generation failed - could not read texture pixel data. Did you forget "
            "to make the texture readable?",
            GetInstanceID());
        return false;
    }

    // The region of the rectangle on the texture, clipped at all four edges: a rectangle
    // starting left of or below the texture would otherwise read before its pixels.
    const Rectf& r = m_Rect;
    // Rounding outwards keeps partly covered pixels: x 10.4 with width 20 covers 10 up to, not
    // including, 31. The lower limit x0 for the right edge makes a rectangle wholly left of the
    // texture an empty region, not a negative one.
    const int32_t x0 = std::clamp(static_cast<int32_t>(std::floor(r.x)), 0, width);
    const int32_t y0 = std::clamp(static_cast<int32_t>(std::floor(r.y)), 0, height);
    const int32_t x1 = std::clamp(static_cast<int32_t>(std::ceil(r.x + r.width)), x0,
                                  std::min(width, texture->GetDataWidth()));
    const int32_t y1 = std::clamp(static_cast<int32_t>(std::ceil(r.y + r.height)), y0,
                                  std::min(height, texture->GetDataHeight()));
    const int32_t regionWidth = x1 - x0;
    const int32_t regionHeight = y1 - y0;
    dynamic_array<ColorRGBA32> region(kMemTempAlloc);
    region.reserve(static_cast<size_t>(regionWidth) * static_cast<size_t>(regionHeight));
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            region.push_back(
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    // Drops the full-size copy before the trace, which needs the region only.
    pixels = dynamic_array<ColorRGBA32>(kMemTempAlloc);

    SpriteTraceInput input;
    input.pixels = region.data();
    input.width = regionWidth;
    input.height = regionHeight;
    // Detail is the share of points to keep, while the tracer wants the share to drop: 0.75
    // becomes 0.25 and anything above 1 becomes 0. Negative values pass through unchanged.
    input.tolerance = detail >= 0.0f ? 1.0f - std::min(detail, 1.0f) : detail;
    input.alphaTolerance = alphaTolerance;
    input.holeDetection = holeDetection;
    input.extrude = std::clamp(extrude, 1, kMaxExtrusion);
    input.triangulate = buildMesh;
    SpriteTraceResult result;
    // The input only points at the region's pixels, so that buffer must live until this call
    // returns.
    trace(input, result);

    // The pivot in region pixels (the rectangle's centre moved by the offset).
    const float p = m_PixelsToUnits;
    const float cx = r.x + r.width * 0.5f + m_Offset.x - static_cast<float>(x0);
    const float cy = r.y + r.height * 0.5f + m_Offset.y - static_cast<float>(y0);
    const auto toUnits = [&](const Vector2f& point)
    { return Vector2f((point.x - cx) / p, (point.y - cy) / p); };

    if (paths != nullptr)
    {
        for (const Polygon2D::Path& traced : result.paths)
        {
            Polygon2D::Path path(kMemDynamicArray);
            for (const Vector2f& point : traced)
                path.push_back(toUnits(point));
            // Appended, so paths the caller already holds stay in place.
            paths->GetPaths().push_back(path);
        }
    }
    // An outline request ends here with true. A mesh request without triangles ends with false and
    // the mesh untouched.
    if (!buildMesh || result.indices.empty())
        return !buildMesh;
    if (result.points.size() > kMaxSpriteVertices)
    {
        WarningStringObject("Sprite tight mesh has more than 65535 vertices; using a full rect mesh instead",
                            GetInstanceID());
        return false;
    }
    m_RD.vertices.clear();
    m_RD.indices.clear();
    // The triangulator's list reversed: the traced mesh's winding is the opposite of the
    // triangulator's.
    for (size_t i = result.indices.size(); i-- > 0;)
        m_RD.indices.push_back(static_cast<uint16_t>(result.indices[i]));
    // The order must be kept, because the indices refer to positions in this list.
    for (const Vector2f& point : result.points)
    {
        const Vector2f position = toUnits(point);
        m_RD.vertices.push_back(SpriteVertex{Vector3f(position.x, position.y, 0.0f), Vector2f()});
    }
    // Undoes toUnits and adds the region's corner back, so a position leads to a pixel of the
    // texture, not of the region.
    m_RD.uvTransform = Vector4f(p, cx + static_cast<float>(x0), p, cy + static_cast<float>(y0));
    // Without bounds the whole region counts as covered. Bounds starting at 5 in a region cut out
    // at 128 give a texture rectangle starting at 133.
    const Rectf covered = result.hasBounds ? result.bounds
                                           : Rectf{0.0f, 0.0f, static_cast<float>(regionWidth),
                                                   static_cast<float>(regionHeight)};
    m_RD.textureRect = Rectf{covered.x + static_cast<float>(x0), covered.y + static_cast<float>(y0),
                             covered.width, covered.height};
    return true;
}

void Sprite::GenerateOutline(float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& paths,
                             int32_t extrude)
{
    // The result is dropped, so a failed trace shows to the caller only as no added paths.
    TraceMesh(detail, alphaTolerance, holeDetection, extrude < 0 ? static_cast<int32_t>(m_Extrude) : extrude,
              false, &paths);
}

// Computed from the rectangle, not from the vertices, so a tight mesh reports the same box as the
// full quad.
AABB Sprite::GetBounds(float dx, float dy) const
{
    const float p = m_PixelsToUnits;
    const Vector3f min(dx + (-m_Rect.width / 2 - m_Offset.x) / p, dy + (-m_Rect.height / 2 - m_Offset.y) / p,
                       -kBoundsHalfDepth);
    const Vector3f max(dx + (m_Rect.width / 2 - m_Offset.x) / p, dy + (m_Rect.height / 2 - m_Offset.y) / p,
                       kBoundsHalfDepth);
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// Uses the area the mesh covers, which can be smaller than the sprite's rectangle. A textureRect
// of (64, 0, 64, 32) on a 256 x 128 texture gives (0.25, 0, 0.5, 0.25).
Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = ResolveTexture();
    if (texture == nullptr)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(texture->GetGLWidth());
    const float height = static_cast<float>(texture->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    return {tr.x / width, tr.y / height, (tr.x + tr.width) / width, (tr.y + tr.height) / height};
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = ResolveTexture();
    if (texture == nullptr)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(texture->GetDataWidth());
    const float height = static_cast<float>(texture->GetDataHeight());
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    // The first two components move the minimum corner (left, bottom) and the last two the maximum
    // corner (right, top).
    const Vector4f& b = m_Border;
    return {(tr.x + to.x + b.x) / width, (tr.y + to.y + b.y) / height, (tr.x + tr.width - b.z) / width,
            (tr.y + tr.height - b.w) / height};
}

// The margins left, bottom, right and top between rectangle and covered area, in pixels. A width
// of 64 covered from 5 over 50 pixels gives 5 on the left and 64 - 55 = 9 on the right; the
// rectangle mesh gives zeros.
Vector4f Sprite::GetPadding() const
{
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    return {to.x, to.y, m_Rect.width - (to.x + tr.width), m_Rect.height - (to.y + tr.height)};
}
