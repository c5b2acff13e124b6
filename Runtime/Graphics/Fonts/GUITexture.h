#pragma once

// Screen-space texture drawing: DrawGUITexture, the immediate routine that draws a texture
// into a pixel rectangle of the current matrices (optionally nine-sliced, with a source
// rectangle, a vertex colour and a material), used by the immediate-mode GUI and the scripts'
// Graphics.DrawTexture; and the shared material of the built-in shader
// "Internal-GUITexture.shader" it draws with when given none. Vertices are 24 bytes
// (position, colour, first texture coordinates) in the device's dynamic buffer, indexed
// triangles. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Material;
class Shader;
class Texture;

namespace ShaderKit
{
class PropertySheet;
}

// The shared material (made on first need with hide flags 13, kept until
// CleanupGUITextureMaterial) and its shader; the material is never null, its shader is when
// the built-in shader is missing.
Material* GetGUITextureMaterial();
Shader* GetGUITextureShader();
// Forgets both without destroying them (the class clean-up at shutdown).
void CleanupGUITextureMaterial();

// Sets the sheet's "_MainTex" to the texture with its scale and offset: a 2D texture whose
// size (dataWidth x dataHeight) is not a power of two and that cannot be sampled so gets the
// factors of its data within its storage, times its UV scale; any other texture its UV
// scale.
void SetGUITextureProperty(ShaderKit::PropertySheet& sheet, Texture& texture, int32_t dataWidth,
                           int32_t dataHeight);

// y grows upward in the rectangle's pixel space; the vertices at the larger y take the
// source rectangle's lower v. Borders are in texture pixels. Without a texture it logs
// "DrawGUITexture: texture is null" and draws nothing; a refused buffer chunk draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    Material* material);
// The whole texture, without and with borders.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material);

// The 54 indices of a 4 x 4 vertex grid (vertex 4 * row + column), two triangles a cell.
extern const uint16_t kNineSliceIndices[54];

// One vertex of the screen-space textured meshes.
struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24);
