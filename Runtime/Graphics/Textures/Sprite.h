#pragma once

// A rectangle of an image texture turned into 2D geometry (class ID 213): the rectangle in
// pixels, the pivot's offset from its centre, a nine-slice border, a pixels-per-unit scale
// and the render data (the texture, a small mesh in world units relative to the pivot, the
// texture rectangle the mesh covers and the transform from positions to texture
// coordinates). The mesh is the whole rectangle or one traced around the texture's opaque
// pixels (SpriteTracerHooks.h). Renderers drawing the sprite link into its users list and
// are told when it goes. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/GfxDevice/VertexTransform.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

// A mesh vertex: the position is stored, the texture coordinate derived after loading.

enum SpriteSettingsBits : uint32_t
{
    kSpritePacked = 1u << 0,
    kSpritePackingMode = 1u << 1,
    kSpritePackingRotationShift = 2,
    kSpritePackingRotationMask = 0xFu << kSpritePackingRotationShift,
    // The mesh was traced around the opaque pixels.
    kSpriteTightMesh = 1u << 6,
    // The texture coordinates are derived from uvTransform after loading.
    kSpriteUVsFromTransform = 1u << 7,
};

struct SpriteRenderData
{
    DECLARE_SERIALIZE(SpriteRenderData)

    PPtr<Texture2D> texture;
    dynamic_array<SpriteVertex> vertices{kMemDynamicArray};
    dynamic_array<uint16_t> indices{kMemDynamicArray};
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw = 0;
    // u = (x * pos.x + y) / texture width, v = (z * pos.y + w) / texture height.
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f};
    bool uvsOutdated = true;
};

// A renderer's link into a sprite's users list: called with kSpriteUserDeleted when the
// sprite goes (the link is out of the list by then).
enum SpriteUserNotification : int32_t
{
    kSpriteUserDeleted = 0,
};

struct SpriteUserLink
{
    using Callback = void (*)(void* user, int32_t notification);

    SpriteUserLink(Callback inCallback, void* inUser) : callback(inCallback), user(inUser) {}

    Callback callback;
    void* user;
    ListNode<SpriteUserLink> node{this};
};

enum SpriteMeshType : int32_t
{
    kSpriteMeshFullRect = 0,
    kSpriteMeshTight = 1,
};

class Sprite : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Sprite;
    using Super = NamedObject;

    explicit Sprite(MemoryLabel label);
    // Tells the users, then empties the list.
    ~Sprite() override;

    // Stored as "Sprite".
    DECLARE_OBJECT_SERIALIZE(Sprite)
    int32_t GetClassID() const override { return ClassID::Sprite; }
    // Computes the texture coordinates once the texture resolves.
    void PostLoad(int32_t mode) override;

    // Fills a new sprite. A tight mesh is traced for kSpriteMeshTight on a rectangle of at
    // least 32 x 32 pixels whose texture keeps its pixels; otherwise, and when the traced
    // mesh has more points than 16-bit indices reach (with a warning), the rectangle mesh.
    // pixelsToUnits <= 0 is refused with an error, nothing changed.
    bool Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                    uint32_t extrude, int32_t meshType, const Vector4f& border);
    // Outline paths in world units for colliders; a negative extrude takes the sprite's own.
    void GenerateOutline(float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& paths,
                         int32_t extrude);

    // The rectangle quad's box moved by (dx, dy), z spanning -0.1 .. 0.1.
    AABB GetBounds(float dx = 0.0f, float dy = 0.0f) const;
    // (uMin, vMin, uMax, vMax) over the texture's device size; (0, 0, 1, 1) without texture.
    Vector4f GetOuterUV() const;
    // The same inside the border, over the texture's data size.
    Vector4f GetInnerUV() const;
    Vector4f GetPadding() const;
    Vector2f GetMinSize() const { return {m_Border.x + m_Border.z, m_Border.y + m_Border.w}; }
    // Position, colour and first texture coordinate always, plus the requested normal and
    // tangent bits.
    static uint32_t GetVertexChannels(uint32_t requested) { return 0x0Du | (requested & 0x22u); }

    const PPtr<Texture2D>& GetTexturePPtr() const { return m_RD.texture; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    bool IsPacked() const { return (m_RD.settingsRaw & kSpritePacked) != 0; }
    bool GetPackingMode() const { return (m_RD.settingsRaw & kSpritePackingMode) != 0; }
    uint32_t GetPackingRotation() const
    {
        return (m_RD.settingsRaw & kSpritePackingRotationMask) >> kSpritePackingRotationShift;
    }
    const Rectf& GetTextureRect() const { return m_RD.textureRect; }

    void AddUser(SpriteUserLink& link) { m_Users.push_back(link.node); }

private:
    Texture2D* ResolveTexture() const;
    void UpdateUVs();
    void BuildRectangleMesh();
    // Traces the rectangle; fills the mesh when asked (false, nothing changed, when the
    // traced mesh does not fit 16-bit indices), the paths when given. False also when the
    // pixels cannot be read (logged) or nothing traces the outline.
    bool TraceMesh(float detail, int32_t alphaTolerance, bool holeDetection, int32_t extrude, bool buildMesh,
                   Polygon2D* paths);

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    IntrusiveList<SpriteUserLink> m_Users;
};
