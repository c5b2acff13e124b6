/*
 * Draws textures as flat rectangles, stretched whole or as nine slices whose borders keep their
 * pixel size. The free functions draw once with a material, the shared built-in one when none is
 * given, and write the texture into that material's property sheet. A GUITexture element keeps a
 * sheet of its own instead, rebuilt by UpdatePropertySheet when its texture, texture size or mip
 * limit changes, and draws it with the shared shader. Both routes fill a chunk of the device's
 * dynamic buffer, commit it, then draw it once for each pass that can be set.
 */
#include "Runtime/Graphics/Fonts/GUITexture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Loading/BuiltinResources.h"

IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

namespace
{
// Position, colour and the first texture coordinates.
constexpr uint32_t kGUITextureChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr uint32_t kHiddenAndDontSave = 13;

// Main thread; forgotten by CleanupGUITextureMaterial.
Material* s_Material = nullptr;
// Taken from the material, so the two pointers are set together and forgotten together.
Shader* s_Shader = nullptr;

FastPropertyName MainTexName()
{
    static const FastPropertyName name = InternPropertyName("_MainTex");
    return name;
}

float Snap(float value)
{
    return std::floor(value + 0.5f);
}

// The factor of the data within the storage at mip level `limit`; 1 when the storage there
// is below one pixel.
float DataFactor(int32_t data, int32_t storage, int32_t limit)
{
    // Both sizes are shifted to the mip level: data 100 in storage 128 gives 0.78125 at limit 0,
    // 12 / 16 = 0.75 at limit 3, and 1 at limit 8, where the storage shifts to 0.
    const int32_t divisor = storage >> limit;
    return divisor < 1 ? 1.0f : static_cast<float>(data >> limit) / static_cast<float>(divisor);
}

int32_t MipLimitOf(const Texture& texture)
{
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

// The grid's inner lines: a zero-sized texture keeps them on the outer ones.
float InnerCoordinate(float from, int32_t border, int32_t size, float direction)
{
    // The division is done in float, so nothing is cut to whole numbers. A border of 8 on a
    // 64-pixel texture gives 0.125 from 0, and 0.875 from 1 with direction -1.
    return size != 0 ? from + direction * static_cast<float>(border) / static_cast<float>(size) : from;
}
} // namespace

// Two triangles for each of the nine cells of a 4 by 4 vertex grid. The cell that starts at vertex
// i uses i, i + 4, i + 1 and i + 1, i + 4, i + 5, so both drawing routines must write their
// vertices at 4 * row + column.
const uint16_t kNineSliceIndices[54] = {0, 4,  1, 1, 4,  5,  1, 5,  2,  2,  5,  6,  2,  6,  3,  3,  6,  7,
                                        4, 8,  5, 5, 8,  9,  5, 9,  6,  6,  9,  10, 6,  10, 7,  7,  10, 11,
                                        8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};

Material* GetGUITextureMaterial()
{
    if (s_Material == nullptr)
    {
        Object* found = GetBuiltinResourceTable().GetResource(ClassID::Shader, "Internal-GUITexture.shader");
        s_Material = Material::CreateMaterial(static_cast<Shader*>(found), kHiddenAndDontSave);
        s_Shader = s_Material->GetShader();
    }
    return s_Material;
}

Shader* GetGUITextureShader()
{
    GetGUITextureMaterial();
    return s_Shader;
}

// Forgets the pointers without destroying the objects; the next use creates the material again.
void CleanupGUITextureMaterial()
{
    s_Material = nullptr;
    s_Shader = nullptr;
}

// The given data size only decides whether the power-of-two rule applies; the factors come from
// the texture's own current sizes. When the rule does not apply, otherwiseUnscaled picks a scale
// of 1 in place of the texture's UV scale.
void SetGUITextureProperty(ShaderKit::PropertySheet& sheet, Texture& texture, int32_t dataWidth,
                           int32_t dataHeight, bool otherwiseUnscaled)
{
    const FastPropertyName name = MainTexName();
    sheet.SetTextureWithScale(name, &texture);
    ShaderKit::PropertySheet::TextureProperty* property = sheet.FindTextureProperty(name);
    if (property == nullptr || property->scaleOffsetValue == nullptr)
        return;
    const bool powerOfTwo =
        IsPowerOfTwo(static_cast<uint32_t>(dataWidth)) && IsPowerOfTwo(static_cast<uint32_t>(dataHeight));
    const Vector2f uvScale = texture.GetUVScale();
    // The picture may fill only part of its storage here, so coordinates 0 to 1 are shrunk to the
    // used part: data 100 in storage 128 with UV scale 1 gives 0.78125. The texture environment
    // and the stored scale get the same values.
    if (texture.GetDimension() == kTexDim2D && !powerOfTwo && !texture.CanUseNonPowerOfTwo())
    {
        const int32_t limit = MipLimitOf(texture);
        const float sx = DataFactor(texture.GetDataWidth(), texture.GetGLWidth(), limit) * uvScale.x;
        const float sy = DataFactor(texture.GetDataHeight(), texture.GetGLHeight(), limit) * uvScale.y;
        property->texEnv->SetRawTextureID(texture.GetTextureID(), sx, sy);
        *property->scaleOffsetValue = Vector4f(sx, sy, 0.0f, 0.0f);
        return;
    }
    *property->scaleOffsetValue =
        otherwiseUnscaled ? Vector4f(1.0f, 1.0f, 0.0f, 0.0f) : Vector4f(uvScale.x, uvScale.y, 0.0f, 0.0f);
}

// The source rectangle is in texture coordinates, the borders in pixels of both screen and
// texture. A material passed in keeps the texture in its own sheet after the call.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    Material* material)
{
    Material* shared = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Edges are snapped rather than the size, so rectangles that share an edge still meet: x 10.4
    // with width 5.2 runs from 10 to 16.
    const float x0 = Snap(screenRect.x);
    const float x1 = Snap(screenRect.x + screenRect.width);
    const float y0 = Snap(screenRect.y);
    const float y1 = Snap(screenRect.y + screenRect.height);
    const float u0 = sourceRect.x;
    const float u1 = sourceRect.x + sourceRect.width;
    const float v0 = sourceRect.y;
    const float v1 = sourceRect.y + sourceRect.height;
    const int32_t tw = texture->GetDataWidth();
    const int32_t th = texture->GetDataHeight();
    const bool sliced = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    const uint32_t vertexCount = sliced ? 16 : 4;
    const uint32_t indexCount = sliced ? 54 : 6;

    DynamicVBO& buffer = device->GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!buffer.AcquireChunk(kGUITextureChannels, vertexCount, indexCount, kDrawIndexedTriangles,
                             &vertexMemory, &indexMemory))
        return;
    auto* vertices = static_cast<GUITextureVertex*>(vertexMemory);
    auto* indices = static_cast<uint16_t*>(indexMemory);
    if (!sliced)
    {
        // The greater y takes v0, the reverse of DrawNineSlice, which pairs the lower y with v 0,
        // so vertex code cannot be moved between the two unchanged.
        vertices[0] = {x0, y1, 0.0f, color, u0, v0};
        vertices[1] = {x1, y1, 0.0f, color, u1, v0};
        vertices[2] = {x0, y0, 0.0f, color, u0, v1};
        vertices[3] = {x1, y0, 0.0f, color, u1, v1};
        constexpr uint16_t kQuad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(std::begin(kQuad), std::end(kQuad), indices);
    }
    else
    {
        // A rectangle from 10 to 110 with borders of 8 gives columns at 10, 18, 102 and 110, so
        // only the middle column stretches with the width.
        const float xs[4] = {x0, x0 + static_cast<float>(leftBorder), x1 - static_cast<float>(rightBorder),
                             x1};
        const float us[4] = {u0, InnerCoordinate(u0, leftBorder, tw, 1.0f),
                             InnerCoordinate(u1, rightBorder, tw, -1.0f), u1};
        const float ys[4] = {y1, y1 - static_cast<float>(bottomBorder), y0 + static_cast<float>(topBorder),
                             y0};
        const float vs[4] = {v0, InnerCoordinate(v0, bottomBorder, th, 1.0f),
                             InnerCoordinate(v1, topBorder, th, -1.0f), v1};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                vertices[4 * row + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
        std::copy(std::begin(kNineSliceIndices), std::end(kNineSliceIndices), indices);
    }
    buffer.CommitChunk(vertexCount, indexCount);

    Material& drawn = material != nullptr ? *material : *shared;
    ShaderKit::PropertySheet* sheet = drawn.EnsurePropertySheet();
    // The material outlives this call, so cached pass data is dropped before the new texture is
    // set and the passes are applied.
    drawn.ClearCachedPassData();
    if (sheet != nullptr)
        SetGUITextureProperty(*sheet, *texture, tw, th);
    const int32_t passes = drawn.GetPassCount();
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexChannelMap* channels = drawn.SetPass(pass))
            buffer.DrawLastChunk(*channels);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf{0, 0, 1, 1}, 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf{0, 0, 1, 1}, leftBorder, rightBorder, topBorder, bottomBorder,
                   color, material);
}

GUITexture::GUITexture(MemoryLabel label)
    : GUIElement(label), m_CachedMipLimit(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    if (m_Sheet != nullptr)
        m_Sheet->ReleaseWithLabel(kMemShader);
}

void GUITexture::Reset()
{
    GUIElement::Reset();
    m_Color = ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f};
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf{0, 0, 0, 0};
}

void GUITexture::PostLoad(int32_t mode)
{
    GUIElement::PostLoad(mode);
    UpdatePropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    Object* object = InstanceIDToObject(m_Texture.GetInstanceID());
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Texture))
        return nullptr;
    return static_cast<Texture*>(object);
}

void GUITexture::SetTexture(Texture* texture)
{
    // The cached sizes must be stored before the rebuild, which reads them. With null they become
    // 0, and the rebuild returns early with the old sheet still in place.
    m_Texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    m_CachedWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    m_CachedHeight = texture != nullptr ? texture->GetDataHeight() : 0;
    m_CachedMipLimit = texture != nullptr ? MipLimitOf(*texture) : Texture::GetMasterTextureLimit();
    UpdatePropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    UpdatePropertySheet();
}

// No rebuild is needed: borders enter only through the vertices written at each draw.
void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::UpdatePropertySheet()
{
    Shader* shader = GetGUITextureShader();
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    // The old sheet is released just before the member is replaced. Without a shader the member
    // becomes null, which DrawNineSlice takes as nothing to draw.
    if (m_Sheet != nullptr)
        m_Sheet->ReleaseWithLabel(kMemShader);
    m_Sheet = shader != nullptr ? shader->MakeProperties() : nullptr;
    if (m_Sheet != nullptr)
        SetGUITextureProperty(*m_Sheet, *texture, m_CachedWidth, m_CachedHeight, true);
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    const Vector3f scale = transform.GetWorldScale();
    const float width = cameraRect.width;
    const float height = cameraRect.height;
    Rectf rect;
    rect.x = m_PixelInset.x + width * (position.x - scale.x * 0.5f);
    rect.width = width * (position.x + scale.x * 0.5f) + m_PixelInset.x + m_PixelInset.width - rect.x;
    rect.y = m_PixelInset.y + height * (position.y - scale.y * 0.5f);
    rect.height = height * (position.y + scale.y * 0.5f) + m_PixelInset.y + m_PixelInset.height - rect.y;
    return rect;
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = GetTexture();
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr || device == nullptr)
        return;
    const int32_t mipLimit = MipLimitOf(*texture);
    // Catches a texture that was resized, or a changed mip limit, since the last rebuild.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        mipLimit != m_CachedMipLimit)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipLimit = mipLimit;
        UpdatePropertySheet();
    }
    const DeviceMVPMatricesState saved(*device);
    // The origin is 0, 0 because GetScreenRect leaves out the camera rectangle's own x and y.
    LoadPixelMatrix(Rectf{0, 0, cameraRect.width, cameraRect.height}, *device, true, false);
    DrawNineSlice(GetScreenRect(cameraRect), *texture);
}

void GUITexture::DrawNineSlice(const Rectf& rect, Texture& texture)
{
    // An element whose texture came after its last rebuild has no sheet yet: nothing to
    // draw with.
    Shader* shader = GetGUITextureShader();
    if (m_Sheet == nullptr || shader == nullptr)
        return;
    const float x0 = Snap(rect.x);
    const float x1 = Snap(rect.x + rect.width);
    const float y0 = Snap(rect.y);
    const float y1 = Snap(rect.y + rect.height);
    const int32_t tw = texture.GetDataWidth();
    const int32_t th = texture.GetDataHeight();
    const ColorRGBA32 color = ToColorRGBA32(m_Color);
    DynamicVBO& buffer = GetGfxDevice()->GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    // The full grid is used even with zero borders: the outer cells then collapse to no width or
    // height and the middle cell shows the whole texture.
    if (!buffer.AcquireChunk(kGUITextureChannels, 16, 54, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
        return;
    const float xs[4] = {x0, x0 + static_cast<float>(m_LeftBorder), x1 - static_cast<float>(m_RightBorder),
                         x1};
    const float us[4] = {0.0f, InnerCoordinate(0.0f, m_LeftBorder, tw, 1.0f),
                         InnerCoordinate(1.0f, m_RightBorder, tw, -1.0f), 1.0f};
    const float ys[4] = {y0, y0 + static_cast<float>(m_BottomBorder), y1 - static_cast<float>(m_TopBorder),
                         y1};
    const float vs[4] = {0.0f, InnerCoordinate(0.0f, m_BottomBorder, th, 1.0f),
                         InnerCoordinate(1.0f, m_TopBorder, th, -1.0f), 1.0f};
    auto* vertices = static_cast<GUITextureVertex*>(vertexMemory);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = {xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    std::copy(std::begin(kNineSliceIndices), std::end(kNineSliceIndices),
              static_cast<uint16_t*>(indexMemory));
    // Committed before the shader form is tested, so the acquired chunk is closed on that return
    // too.
    buffer.CommitChunk(16, 54);
    const ShaderKit::RuntimeShader* form = shader->GetParsedForm();
    if (form == nullptr || form->GetSubShaderCount() == 0)
        return;
    const int32_t passes = form->GetSubShader(form->GetActiveSubShaderIndex()).GetPassCount();
    // The passes read the element's own sheet, not the shared material's, so elements with
    // different textures do not overwrite each other. A pass that yields no channels is skipped.
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexChannelMap* channels = shader->SetPass(0, pass, 0, *m_Sheet))
            buffer.DrawLastChunk(*channels);
}
