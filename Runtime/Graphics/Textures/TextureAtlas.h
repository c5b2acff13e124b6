#pragma once

// Packing textures into one Texture2D (the atlas, the script's Texture2D.PackTextures): the
// atlas size is chosen from the textures' areas and grown up to a maximum, the textures are
// placed by a binary tree of free rectangles and shrunk when they do not fit, DXT data stays
// compressed when every texture allows it, and every mip level is copied. Each texture's
// place is reported in normalised coordinates. Main thread.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Math/Rect.h"

class Texture2D;

// Packs `count` textures (null entries get (0, 0, 0, 0); a repeated texture is placed once
// and reported at each of its entries) into the atlas, at most min(maxAtlasSize, the
// device's maximum texture size) per side, `padding` pixels apart. With upload the atlas's
// mip maps are rebuilt (uncompressed atlases) and it is uploaded; with makeNoLongerReadable
// too its pixels then go and it stays on the device. False, the atlas and the rectangles
// untouched, when the textures do not fit even at three quarters of their size a hundred
// times over.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures,
                           Rectf* rects, int padding, bool upload, bool makeNoLongerReadable);

// Packs distinct non-null textures into the atlas, which is re-initialised with `initFlags`
// (Texture2DInitFlags; the mip-map bit is added when a texture has mip maps).
bool PackAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
               int padding, int initFlags);

// A rectangle of the packing tree: an inner node has two children, a leaf is free or used.
struct AtlasNode
{
    std::unique_ptr<AtlasNode> child[2];
    Rectf rect;
    bool used = false;

    // The free leaf that takes a width x height rectangle with `padding` pixels on its right
    // and bottom, splitting leaves as needed (their second children start on multiples of 4
    // with alignTo4, for block-compressed copies); null when none does.
    AtlasNode* Insert(int width, int height, int padding, bool alignTo4);
};
