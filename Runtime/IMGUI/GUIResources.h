#pragma once

// The engine-owned resources the immediate-mode GUI draws with, each made on first use and
// kept for the process: the clip texture that masks drawing to the clip region (16 x 16 alpha,
// opaque inside a one-texel transparent ring, in the global sheet as "_GUIClipTexture" with
// its texture matrix "_GUIClipTextureMatrix"), the blit, blend and text materials of the
// built-in GUI shaders, the default font and the built-in skins. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"

class Font;
class Material;
class MonoBehaviour;
class Object;
class Texture;
class Texture2D;
struct GUIStyle;

// Writes the pixel (x, y) of a width x height texture at `pixel`.
using TexturePixelFunction = void (*)(Texture2D& texture, uint8_t* pixel, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
// A new texture (hide flags 13) of one image filled pixel by pixel, row 0 first; apply mode 1
// also makes its mip maps, 0 makes none.
Texture2D* CreateTextureWithFunction(int32_t width, int32_t height, int32_t format,
                                     TexturePixelFunction function, int32_t applyMode);

// Makes the clip texture once and puts it in the global sheet.
void InitializeGUIClipTexture();
Texture2D* GetGUIClipTexture();

// Each makes its material from its built-in shader (hide flags 13) on first use, with the
// clip texture: "Internal-GUITextureBlit.shader", "Internal-GUITextureClip.shader",
// "Internal-GUITextureClipText.shader".
// Null while the built-in resource tables do not exist.
Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
Material* GetGUITextMaterial();

// With a font, it becomes the default font; with null, the built-in "Arial.ttf" (none when the
// resources have no such font).
void SetDefaultFont(const Font* font);
// The style's font if it resolves, else the default font, else LoadDefaultFont.
Font* GetStyleFont(const GUIStyle& style);
// The built-in "Arial.ttf", looked up until found; without it "Couldn't load default font or
// font material!" is logged and null returned.
Font* LoadDefaultFont();

// Skin slot 0 is the built-in "GameSkin/GameSkin.guiskin", loaded when the slot does not
// resolve; slots 1 and 2 are never filled and other indices give null.
Object* GetBuiltinSkin(int32_t index);
Object* GetDefaultSkin();

// A nine-slice image for the style drawing: the whole texture with the borders truncated to
// whole pixels, the colour packed, the blend material.
void DrawStyleTexture(const Rectf& rect, Texture* texture, float leftBorder, float rightBorder,
                      float topBorder, float bottomBorder, const ColorRGBAf& color);

// Forgets every cached resource without destroying it (engine shutdown, tests).
void ForgetGUIResources();
