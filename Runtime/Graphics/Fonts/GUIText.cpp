/*
 * Lays out a string with a shared text-mesh generator and draws it, or measures it for hit tests.
 * Both take the same path: resolve the font with the default font as fallback, get a generator for
 * the current settings, ask it for the anchor offset, then place the block in whole pixels or in
 * viewport fractions. The default font's ID is one static shared by all elements. The placement
 * formulas stand in both RenderGUIElement and GetScreenRect, so a change to one must be carried to
 * the other.
 */
#include "Runtime/Graphics/Fonts/GUIText.h"

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Loading/BuiltinResources.h"

IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace
{
// The default font of every element: found by the first lookup that finds it, kept until
// ForgetDefaultFont; a lookup that finds nothing leaves it empty. Main thread.
int32_t s_DefaultFont = 0;

// The class must match exactly, so an object of a derived class gives null, as does an ID with no
// object behind it.
template <class T> T* ResolveAs(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->GetClassID() == classID ? static_cast<T*>(object) : nullptr;
}

// Resolved from the ID at each use, so a default font that has been destroyed gives null and
// callers look it up again.
Font* CachedDefaultFont()
{
    return ResolveAs<Font>(s_DefaultFont, ClassID::Font);
}

Material* MaterialOf(const Font& font)
{
    return ResolveAs<Material>(font.GetDefaultMaterial().GetInstanceID(), ClassID::Material);
}

float RoundToPixel(float value)
{
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(value + 0.5f);
}

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, 0.0f));
    return matrix;
}

Matrix4x4f Scaling(float x, float y)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, 1.0f));
    return matrix;
}
} // namespace

void GUIText::Reset()
{
    GUIElement::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0, 0);
}

void GUIText::ForgetDefaultFont()
{
    s_DefaultFont = 0;
}

// Font and material fall back separately: an own font without a usable material is kept and takes
// the default font's material, and an own material without a font is kept with the default font.
// When the lookup of the default fails, both come back null, even if one of them was the element's
// own.
void GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = ResolveAs<Font>(m_Font.GetInstanceID(), ClassID::Font);
    material = ResolveAs<Material>(m_Material.GetInstanceID(), ClassID::Material);
    if (font != nullptr && material == nullptr)
        material = MaterialOf(*font);
    if (font != nullptr && material != nullptr)
        return;
    Font* fallback = CachedDefaultFont();
    if (fallback == nullptr)
    {
        fallback = static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
        s_DefaultFont = fallback != nullptr ? fallback->GetInstanceID() : 0;
        if (fallback == nullptr)
        {
            LogString("Couldn't load default font!");
            font = nullptr;
            material = nullptr;
            return;
        }
        if (MaterialOf(*fallback) == nullptr)
        {
            LogString("Couldn't load default font material!");
            font = nullptr;
            material = nullptr;
            return;
        }
    }
    if (font == nullptr)
        font = fallback;
    // May still be null when a cached default font has no material, so the draw tests both
    // pointers.
    if (material == nullptr)
        material = MaterialOf(*fallback);
}

// Unlike GetFontAndMaterial, needs no material and logs nothing on failure.
Font* GUIText::GetFont()
{
    if (Font* own = ResolveAs<Font>(m_Font.GetInstanceID(), ClassID::Font))
        return own;
    if (Font* cached = CachedDefaultFont())
        return cached;
    Font* found = static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
    s_DefaultFont = found != nullptr ? found->GetInstanceID() : 0;
    return found;
}

Material* GUIText::GetMaterial()
{
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetFont(const Font* font)
{
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

void GUIText::SetMaterial(const Material* material)
{
    m_Material.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

TextMeshGenerator* GUIText::GetGenerator(Font& font) const
{
    // The one allocation of a draw: the text's UTF-16 copy.
    const UTF16String text(m_Text);
    return GetTextMeshGenerator(text, &font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing,
                                m_RichText, m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
}

// Drawing and measuring both take their offset from here, so a changed rectangle moves the text
// and its hit area together.
Vector2f GUIText::GetAnchorOffset(const TextMeshGenerator& generator) const
{
    const float w = generator.GetTextWidth();
    const float h = generator.GetTextHeight();
    return generator.GetRectAnchorOffset(Rectf{0, 0, -w, 2.0f * h});
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    GfxDevice* device = GetGfxDevice();
    if (font == nullptr || material == nullptr || device == nullptr)
        return;
    TextMeshGenerator* generator = GetGenerator(*font);
    const Mesh* mesh = generator != nullptr ? generator->GetMesh() : nullptr;
    if (mesh == nullptr || mesh->GetIndexBuffer().empty())
        return;
    // Taken before projection and view are replaced, and kept in scope until the last pass is
    // drawn.
    const DeviceMVPMatricesState saved(*device);
    const float w = generator->GetTextWidth();
    Vector2f offset = GetAnchorOffset(*generator);
    // Alignment 1 moves the block by half its width and 2 by all of it; other values add nothing.
    // A width of 101 gives 50.5, rounded to 51 in pixel-correct mode.
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? RoundToPixel(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        offset.x += w;
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf{0, 0, cameraRect.width, cameraRect.height}, *device, true, false);
        const float x0 = RoundToPixel(position.x * cameraRect.width + m_PixelOffset.x);
        const float y0 = RoundToPixel(position.y * cameraRect.height + m_PixelOffset.y);
        // Read from right to left: offset, flip of y, move to the origin. With origin (400, 300)
        // and offset (-20, 10), the generator's point (0, 0) lands on (380, 310).
        view = Translation(x0, y0) * Scaling(1.0f, -1.0f) * Translation(offset.x, -offset.y);
    }
    else
    {
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device->SetProjectionMatrix(projection);
        const Vector3f scale = transform.GetWorldScale();
        // World scale 1 and a font pixel scale of 0.1 give 0.005 of the viewport per generator
        // unit, so 40 units span a fifth of it. The y factor is negative for the same flip as
        // above.
        const float sx = scale.x * font->GetPixelScale() * 0.05f;
        const float sy = scale.y * font->GetPixelScale() * -0.05f;
        view = Translation(position.x + offset.x * sx, position.y - offset.y * sy) * Scaling(sx, sy);
    }
    device->SetViewMatrix(view);
    const int32_t passes = material->GetPassCount();
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexChannelMap* channels = material->SetPass(pass))
            generator->Render(*channels);
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf{0, 0, 0, 0};
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    TextMeshGenerator* generator = font != nullptr ? GetGenerator(*font) : nullptr;
    if (generator == nullptr)
        return Rectf{0, 0, 0, 0};
    const Vector2f offset = GetAnchorOffset(*generator);
    const float w = generator->GetTextWidth();
    const float h = generator->GetTextHeight();
    const Rectf& window = GetRenderManager()->GetWindowRect();
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    Rectf rect;
    if (m_PixelCorrect)
    {
        const float x0 = RoundToPixel(window.width * position.x + m_PixelOffset.x);
        const float y0 = RoundToPixel(window.height * position.y + m_PixelOffset.y);
        rect = Rectf{x0 + offset.x, y0 + offset.y, w, -h};
    }
    else
    {
        const Vector3f scale = transform.GetWorldScale();
        const float sx = scale.x * font->GetPixelScale() * 0.05f;
        const float sy = scale.y * font->GetPixelScale() * -0.05f;
        rect =
            Rectf{window.width * (position.x + offset.x * sx), window.height * (position.y - offset.y * sy),
                  window.width * w * sx, window.height * h * sy};
    }
    // The height comes out negative for text that is not mirrored, and a hit test on such a
    // rectangle finds nothing, so it is turned over: y 310 and height -20 become y 290 and height
    // 20.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}
