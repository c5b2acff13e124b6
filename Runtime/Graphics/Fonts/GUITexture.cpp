#include "Runtime/Graphics/Fonts/GUITexture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Position, colour and the first texture coordinates.
constexpr uint32_t kGUITextureChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr uint32_t kHiddenAndDontSave = 13;

// Main thread; forgotten by CleanupGUITextureMaterial.
Material* s_Material = nullptr;
Shader* s_Shader = nullptr;

FastPropertyName MainTexName()
{
    static const FastPropertyName name = []
    {
        FastPropertyName interned;
        interned.Init("_MainTex");
        return interned;
    }();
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
    const int32_t divisor = storage >> limit;
    return divisor < 1 ? 1.0f : static_cast<float>(data >> limit) / static_cast<float>(divisor);
}

// The grid's inner lines: a zero-sized texture keeps them on the outer ones.
float InnerCoordinate(float from, int32_t border, int32_t size, float direction)
{
    return size != 0 ? from + direction * static_cast<float>(border) / static_cast<float>(size) : from;
}
} // namespace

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

void CleanupGUITextureMaterial()
{
    s_Material = nullptr;
    s_Shader = nullptr;
}

void SetGUITextureProperty(ShaderKit::PropertySheet& sheet, Texture& texture, int32_t dataWidth,
                           int32_t dataHeight)
{
    const FastPropertyName name = MainTexName();
    sheet.SetTextureWithScale(name, &texture);
    ShaderKit::PropertySheet::TextureProperty* property = sheet.FindTextureProperty(name);
    if (property == nullptr || property->scaleOffsetValue == nullptr)
        return;
    const bool powerOfTwo =
        IsPowerOfTwo(static_cast<uint32_t>(dataWidth)) && IsPowerOfTwo(static_cast<uint32_t>(dataHeight));
    const Vector2f uvScale = texture.GetUVScale();
    if (texture.GetDimension() == kTexDim2D && !powerOfTwo && !texture.CanUseNonPowerOfTwo())
    {
        const int32_t limit = texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
        const float sx = DataFactor(texture.GetDataWidth(), texture.GetGLWidth(), limit) * uvScale.x;
        const float sy = DataFactor(texture.GetDataHeight(), texture.GetGLHeight(), limit) * uvScale.y;
        property->texEnv->SetRawTextureID(texture.GetTextureID(), sx, sy);
        *property->scaleOffsetValue = Vector4f(sx, sy, 0.0f, 0.0f);
        return;
    }
    *property->scaleOffsetValue = Vector4f(uvScale.x, uvScale.y, 0.0f, 0.0f);
}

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
        vertices[0] = {x0, y1, 0.0f, color, u0, v0};
        vertices[1] = {x1, y1, 0.0f, color, u1, v0};
        vertices[2] = {x0, y0, 0.0f, color, u0, v1};
        vertices[3] = {x1, y0, 0.0f, color, u1, v1};
        constexpr uint16_t kQuad[6] = {0, 2, 1, 1, 2, 3};
        std::copy(std::begin(kQuad), std::end(kQuad), indices);
    }
    else
    {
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
