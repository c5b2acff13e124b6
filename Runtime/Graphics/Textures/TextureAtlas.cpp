/*
 * Packs several 2D textures into one atlas texture and reports where each landed as a fraction of
 * the atlas. PackTexturesIntoAtlas removes nulls and duplicates and hands the rest to PackAtlas,
 * which chooses sizes and a format, searches for a layout and only then initialises the atlas and
 * copies the pixels. The layout is a binary tree of AtlasNode rectangles, rebuilt for each attempt
 * while the atlas grows or the textures shrink. AtlasLayout carries the sizes, order, leaves and
 * kind between these steps. The kind decides between copying whole DXT blocks and blitting pixels.
 */
#include "Runtime/Graphics/Textures/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// The atlas format, which starts as DXT1 and can rise to DXT5 or drop to uncompressed. Once
// uncompressed it stays so, since one texture whose blocks cannot be copied rules out block copies
// for the whole atlas.
enum AtlasKind
{
    kAtlasUncompressed = 0,
    kAtlasDXT1 = 1,
    kAtlasDXT5 = 2,
};

constexpr int kMinAtlasSize = 8;
// Textures with a side below kMinShrinkSide keep their size, so shrinking alone might never make
// them fit; this cap ends the search.
constexpr int kMaxShrinkRounds = 100;
// Sides below this are never shrunk.
constexpr int kMinShrinkSide = 5;

struct PackingSize
{
    int width;
    int height;
};

// The packing of distinct textures into an atlas: the sizes they are packed at, the atlas's
// size, format and mip maps, and each texture's leaf.
struct AtlasLayout
{
    // Both arrays are indexed by texture, while order holds the texture indices in packing
    // sequence.
    explicit AtlasLayout(int count) : sizes(kMemTempAlloc), order(kMemTempAlloc), leaves(kMemTempAlloc)
    {
        sizes.resize_initialized(static_cast<uint32_t>(count));
        leaves.resize_initialized(static_cast<uint32_t>(count), nullptr);
    }

    dynamic_array<PackingSize> sizes;
    dynamic_array<int> order;
    // These point into the tree under root, so they are valid only until PlaceAll rebuilds it and
    // no longer than the layout itself.
    dynamic_array<const AtlasNode*> leaves;
    AtlasNode root;
    int width = 0;
    int height = 0;
    int kind = kAtlasDXT1;
    bool mipMaps = false;
};

int64_t Area(const PackingSize& size)
{
    // Computed in 64 bits, as Pack adds up the areas of all textures.
    return int64_t{size.width} * size.height;
}

// Halves a side above the maximum until it fits.
int FitSide(int side, int maxSize)
{
    // Halving can land well below the maximum: 3000 with a maximum of 1024 becomes 1500 and then
    // 750.
    while (side > maxSize)
        side /= 2;
    return side;
}

void ChooseSizesAndKind(AtlasLayout& layout, Texture2D* const* textures, int count, int maxSize)
{
    bool someWithMips = false, someWithout = false;
    for (int i = 0; i < count; ++i)
    {
        const Texture2D& texture = *textures[i];
        PackingSize& size = layout.sizes[static_cast<uint32_t>(i)];
        size.width = FitSide(texture.GetDataWidth(), maxSize);
        size.height = FitSide(texture.GetDataHeight(), maxSize);
        // A texture packed at another size has to be scaled, which copying DXT blocks cannot do,
        // so it forces an uncompressed atlas.
        const bool shrunk = size.width != texture.GetDataWidth() || size.height != texture.GetDataHeight();
        const TextureFormat format = texture.GetTextureFormat();
        if ((format != kTexFormatDXT1 && format != kTexFormatDXT5) || shrunk)
            layout.kind = kAtlasUncompressed;
        else if (format == kTexFormatDXT5 && layout.kind == kAtlasDXT1)
            layout.kind = kAtlasDXT5;
        (texture.HasMipMap() ? someWithMips : someWithout) = true;
    }
    layout.mipMaps = someWithMips;
    // Textures with and without mip maps together also force an uncompressed atlas. It gets mip
    // maps as soon as one texture has them.
    if (someWithMips && someWithout)
        layout.kind = kAtlasUncompressed;
}

void SortByDecreasingArea(AtlasLayout& layout, int count)
{
    for (int i = 0; i < count; ++i)
        layout.order.push_back(i);
    // Large textures go first, while big free rectangles remain, and small ones fill what is left.
    // The order among equal areas is not fixed, because std::sort is not stable.
    std::sort(layout.order.begin(), layout.order.end(),
              [&](int a, int b) {
                  return Area(layout.sizes[static_cast<uint32_t>(a)]) >
                         Area(layout.sizes[static_cast<uint32_t>(b)]);
              });
}

bool PlaceAll(AtlasLayout& layout, int padding)
{
    // Each attempt starts from an empty tree, as the atlas or texture sizes have changed since the
    // last one. This frees the old nodes, so leaves is meaningful only after a call that returned
    // true.
    layout.root = AtlasNode();
    layout.root.rect = Rectf{0.0f, 0.0f, static_cast<float>(layout.width), static_cast<float>(layout.height)};
    for (const int i : layout.order)
    {
        const PackingSize& size = layout.sizes[static_cast<uint32_t>(i)];
        // An atlas of DXT blocks needs positions on multiples of 4, so alignment is asked for
        // unless the kind is uncompressed.
        const AtlasNode* leaf =
            layout.root.Insert(size.width, size.height, padding, layout.kind != kAtlasUncompressed);
        if (leaf == nullptr)
            return false;
        layout.leaves[static_cast<uint32_t>(i)] = leaf;
    }
    return true;
}

// Places every texture, growing the atlas side by side up to the maximum and then shrinking
// the textures; false after the last shrink round.
bool Pack(AtlasLayout& layout, int maxSize, int padding)
{
    int64_t area = 0;
    for (const PackingSize& size : layout.sizes)
        area += Area(size);
    // Sides start at 1 at least, and never pass the maximum: a maximum that is not a power of
    // two, or an area of 0, still ends.
    const auto side = [maxSize](int64_t value)
    {
        const auto power =
            static_cast<int64_t>(NextPowerOfTwo(static_cast<uint32_t>(std::min<int64_t>(value, maxSize))));
        return static_cast<int>(std::clamp<int64_t>(power, 1, maxSize));
    };
    // The first guess is roughly square and holds the total area if the maximum allows. Three 256
    // x 256 textures cover 196608 pixels: the root is 443, so the width is 512, and 196608 / 512 =
    // 384 gives a height of 512. Padding is not counted, so the first attempt may still fail.
    layout.width = side(static_cast<int64_t>(std::sqrt(static_cast<double>(area))));
    layout.height = side(area / layout.width);

    for (int shrinkRounds = 0;;)
    {
        if (PlaceAll(layout, padding))
            return true;
        const bool wideAtMax = layout.width == maxSize, highAtMax = layout.height == maxSize;
        if (wideAtMax && highAtMax)
        {
            if (shrinkRounds++ == kMaxShrinkRounds)
                return false;
            // Each round takes both sides to three quarters, rounded down: 100 becomes 75, then
            // 56. A texture with either side under the limit is left alone, so a 4 x 1000 strip
            // never shrinks.
            for (PackingSize& size : layout.sizes)
            {
                if (size.width >= kMinShrinkSide && size.height >= kMinShrinkSide)
                    size = PackingSize{size.width * 3 / 4, size.height * 3 / 4};
            }
            // Resized textures no longer match their source blocks. The next attempts therefore
            // also run without the alignment to 4.
            layout.kind = kAtlasUncompressed;
        }
        else if (wideAtMax || (!highAtMax && layout.width >= layout.height))
            layout.height = std::min(layout.height * 2, maxSize);
        else
            layout.width = std::min(layout.width * 2, maxSize);
    }
}

void ReportRectangles(const AtlasLayout& layout, int count, Rectf* rects)
{
    const auto w = static_cast<float>(layout.width), h = static_cast<float>(layout.height);
    for (int i = 0; i < count; ++i)
    {
        const Rectf& leaf = layout.leaves[static_cast<uint32_t>(i)]->rect;
        const PackingSize& size = layout.sizes[static_cast<uint32_t>(i)];
        const float x0 = leaf.x / w, y0 = leaf.y / h;
        // The extent is the packed texture size, not the leaf's, so padding and spare space stay
        // outside the rectangle. A 64-pixel-wide texture at x = 64 in a 256-pixel atlas gets x
        // 0.25 and width 0.25.
        rects[i] = Rectf{x0, y0, (leaf.x + static_cast<float>(size.width)) / w - x0,
                         (leaf.y + static_cast<float>(size.height)) / h - y0};
    }
}

// Copies a DXT texture's levels block by block into a DXT atlas (DXT1 blocks into a DXT5
// atlas get an opaque alpha half).
void CopyCompressedTexture(Texture2D& atlas, const Texture2D& texture, const AtlasNode& leaf)
{
    const TextureFormat atlasFormat = atlas.GetTextureFormat(), format = texture.GetTextureFormat();
    // A 4 x 4 block takes 8 bytes in DXT1 and 16 in DXT5.
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
    const uint8_t* source = texture.GetRawImageData();
    uint8_t* destination = atlas.GetRawImageData();
    int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
    int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
    auto x = static_cast<int>(leaf.rect.x), y = static_cast<int>(leaf.rect.y);
    auto leafWidth = static_cast<int>(leaf.rect.width), leafHeight = static_cast<int>(leaf.rect.height);
    for (int level = 0; level < levels; ++level)
    {
        // A level whose blocks would pass the atlas's edge is not copied.
        const auto blocks = [](int pixels) { return (pixels + 3) / 4; };
        if (x / 4 + blocks(sourceWidth) > blocks(atlasWidth) ||
            y / 4 + blocks(sourceHeight) > blocks(atlasHeight))
            return;
        // Pixel positions become block positions by dividing by 4. In a DXT1 atlas 256 pixels
        // wide, x = 64 and y = 32 give block 8 * 64 + 16 = 528, at byte 4224 of the level.
        uint8_t* block =
            destination + (size_t(y / 4) * size_t(blocks(atlasWidth)) + size_t(x / 4)) * blockBytes;
        // The formats differ only for a DXT1 texture in a DXT5 atlas, because a single DXT5
        // texture already raises the kind above DXT1.
        if (format == atlasFormat)
            CopyCompressedImageBlocks(format, source, sourceWidth, sourceHeight, block, atlasWidth,
                                      atlasHeight, false);
        else
            ExpandDXT1BlocksToDXT5(source, sourceWidth, sourceHeight, block, atlasWidth);
        // Both pointers move past the current level before the sides are halved, as the step
        // depends on this level's size. The sides then stop at 4, the size of one block.
        source += CalculateImageSize(sourceWidth, sourceHeight, format);
        destination += CalculateImageSize(atlasWidth, atlasHeight, atlasFormat);
        sourceWidth = std::max(sourceWidth / 2, 4);
        sourceHeight = std::max(sourceHeight / 2, 4);
        atlasWidth = std::max(atlasWidth / 2, 4);
        atlasHeight = std::max(atlasHeight / 2, 4);
        // At the next level this leaf would be narrower or lower than one block and would share it
        // with a neighbour.
        if (leafWidth < 8 || leafHeight < 8)
            return;
        x /= 2, y /= 2, leafWidth /= 2, leafHeight /= 2;
        // A position off the block grid cannot be written by whole blocks. With x = 12, level 0 is
        // copied, then x becomes 6 and the copy ends.
        if (x % 4 != 0 || y % 4 != 0)
            return;
    }
}

// Copies (and scales, for a shrunk texture) each level into the atlas's level; a texture
// without a readable level is extracted through an RGBA32 buffer, cleared first so that
// one that cannot be extracted leaves (0, 0, 0, 0).
void CopyUncompressedTexture(Texture2D& atlas, Texture2D& texture, const AtlasNode& leaf, PackingSize size,
                             int padding, ImageBuffer& extracted)
{
    const int levels = std::min(atlas.CountDataMipmaps(), texture.CountDataMipmaps());
    // The padding is taken off the leaf and the result capped at the packed size, so the margin
    // between neighbours is not drawn over.
    int copyWidth = std::min(std::max(static_cast<int>(leaf.rect.width) - padding, 1), size.width);
    int copyHeight = std::min(std::max(static_cast<int>(leaf.rect.height) - padding, 1), size.height);
    auto x = static_cast<int>(leaf.rect.x), y = static_cast<int>(leaf.rect.y);
    int sourceWidth = size.width, sourceHeight = size.height;
    for (int level = 0; level < levels; ++level)
    {
        ImageReference atlasLevel;
        atlas.GetImageReference(&atlasLevel, 0, level);
        // The copy goes through a clipped view of the atlas level, positioned at this texture's
        // corner.
        const ImageReference destination = atlasLevel.ClipImage(x, y, copyWidth, copyHeight);
        ImageReference source;
        if (!texture.GetImageReference(&source, 0, level))
        {
            // Sized for the current level, so the extracted image matches what this level should
            // hold. PackAtlas passes the same buffer for every texture.
            extracted.SetSize(sourceWidth, sourceHeight, kTexFormatRGBA32, false);
            extracted.ClearImage(ColorRGBA32{0}, 3);
            texture.ExtractImage(extracted, 0);
            source = extracted;
        }
        // A texture 1000 wide that was packed at 750 differs here and takes the scaling blit; one
        // packed at its own size is copied directly.
        const bool sameSize = copyWidth == source.GetWidth() && copyHeight == source.GetHeight();
        BlitImage(destination, source, sameSize ? 0 : 2);
        sourceWidth = std::max(1, sourceWidth / 2);
        sourceHeight = std::max(1, sourceHeight / 2);
        copyWidth /= 2, copyHeight /= 2, x /= 2, y /= 2;
    }
}
} // namespace

// Finds room for one texture in the subtree and returns its leaf, or null when nothing fits. A
// node is either split, with both children set, or a leaf that is free or used. A free leaf that
// is too roomy is cut in two and the search goes on in the first part.
AtlasNode* AtlasNode::Insert(int width, int height, int padding, bool alignTo4)
{
    // Children are created in pairs, so testing the first is enough. Its space is tried before the
    // second's.
    if (child[0] != nullptr)
    {
        if (AtlasNode* placed = child[0]->Insert(width, height, padding, alignTo4))
            return placed;
        return child[1]->Insert(width, height, padding, alignTo4);
    }
    const auto w = static_cast<float>(width), h = static_cast<float>(height),
               pad = static_cast<float>(padding);
    // The half pixel absorbs rounding in the float rectangles.
    if (used || rect.width - pad + 0.5f < w || rect.height - pad + 0.5f < h)
        return nullptr;
    const float dw = rect.width - w, dh = rect.height - h;
    // The leaf is taken whole when the space left over is at most twice the padding both ways or,
    // with alignment, less than one block both ways. Cutting off such slivers would gain nothing.
    if ((dw <= 2.0f * pad && dh <= 2.0f * pad) || (alignTo4 && dw < 4.0f && dh < 4.0f))
    {
        used = true;
        return this;
    }
    child[0] = std::make_unique<AtlasNode>();
    child[1] = std::make_unique<AtlasNode>();
    const auto split = [alignTo4](float extent)
    {
        const auto whole = static_cast<int>(extent);
        // Rounding up puts the second part on a block boundary: 66 becomes 68, and the two pixels
        // between stay unused.
        return static_cast<float>(alignTo4 ? (whole + 3) & ~3 : whole);
    };
    // The cut goes across the direction with more space left. Placing 64 x 64 with padding 2 in a
    // free 256 x 256 leaf without alignment first cuts off a strip 256 x 66, then a 66 x 66 leaf
    // from that strip, which is taken. Rectangles of 190 x 66 and 256 x 190 stay free.
    if (dw > dh)
    {
        const float s = split(w + pad);
        child[0]->rect = Rectf{rect.x, rect.y, w + pad, rect.height};
        child[1]->rect = Rectf{rect.x + s, rect.y, rect.x + rect.width - (rect.x + s), rect.height};
    }
    else
    {
        const float s = split(h + pad);
        child[0]->rect = Rectf{rect.x, rect.y, rect.width, h + pad};
        child[1]->rect = Rectf{rect.x, rect.y + s, rect.width, rect.y + rect.height - (rect.y + s)};
    }
    return child[0]->Insert(width, height, padding, alignTo4);
}

bool PackAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects,
               int padding, int initFlags)
{
    maxSize = std::max(maxSize, kMinAtlasSize);
    AtlasLayout layout(count);
    ChooseSizesAndKind(layout, textures, count, maxSize);
    SortByDecreasingArea(layout, count);
    // The layout is settled before the atlas is touched, so when no packing is found its old
    // contents remain.
    if (!Pack(layout, maxSize, padding))
        return false;
    ReportRectangles(layout, count, rects);

    const TextureFormat format = layout.kind == kAtlasDXT1   ? kTexFormatDXT1
                                 : layout.kind == kAtlasDXT5 ? kTexFormatDXT5
                                                             : kTexFormatARGB32;
    // Kept on request while the atlas is initialised, then freed: nothing else owns it.
    uint8_t* previous = (initFlags & kTextureInitKeepPreviousData) != 0 ? atlas.GetRawImageData() : nullptr;
    if (!atlas.InitTexture(layout.width, layout.height, format,
                           initFlags | (layout.mipMaps ? kTextureInitMipMaps : 0), 1))
        return false;
    if (previous != atlas.GetRawImageData())
        atlas.DeallocateImageData(previous);
    if (atlas.GetRawImageData() == nullptr)
        return false;
    // Padding, free space and levels that are not copied read as zero instead of leftover memory.
    std::memset(atlas.GetRawImageData(), 0, static_cast<size_t>(atlas.GetImageDataSize()));

    ImageBuffer extracted;
    for (const int i : layout.order)
    {
        Texture2D& texture = *textures[i];
        const AtlasNode& leaf = *layout.leaves[static_cast<uint32_t>(i)];
        if (layout.kind == kAtlasUncompressed)
        {
            CopyUncompressedTexture(atlas, texture, leaf, layout.sizes[static_cast<uint32_t>(i)], padding,
                                    extracted);
            continue;
        }
        // Block copies need the raw pixels and have no extraction to fall back on. The texture is
        // reported and skipped, but keeps its rectangle over the zeroed area, and the others are
        // still packed.
        if (texture.GetRawImageData() == nullptr)
        {
            ErrorStringObject(
                Format("Could not read texture data for texture '%s'. Make sure that Read/Write access "
                       "is enabled in the texture importer advanced settings\n",
                       texture.GetName())
                    .c_str(),
                texture.GetInstanceID());
            continue;
        }
        CopyCompressedTexture(atlas, texture, leaf);
    }
    return true;
}

bool PackTexturesIntoAtlas(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures,
                           Rectf* rects, int padding, bool upload, bool makeNoLongerReadable)
{
    const int maxSize = std::min(maxAtlasSize, GetGraphicsCaps().maxTextureSize);
    // Distinct textures in input order, and each entry's index among them (-1 for null).
    dynamic_array<Texture2D*> distinct(kMemTempAlloc);
    // For the input A, null, B, A the distinct list is A, B and this holds 0, -1, 1, 0, so both
    // uses of A share one place in the atlas.
    dynamic_array<int> entryOf(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        if (texture == nullptr)
        {
            rects[i] = Rectf{};
            entryOf.push_back(-1);
            continue;
        }
        const auto found = std::find(distinct.begin(), distinct.end(), texture);
        // For a new texture the search ends at distinct.end(), so the difference is the index it
        // gets when it is appended next.
        entryOf.push_back(static_cast<int>(found - distinct.begin()));
        if (found == distinct.end())
            distinct.push_back(texture);
    }
    // Results go to a separate array first, so a failed packing leaves the caller's rectangles
    // alone except for the null entries already reset.
    dynamic_array<Rectf> distinctRects(distinct.size(), kMemTempAlloc);
    // With only null entries, packing is skipped and the call still succeeds; the upload steps
    // below run as usual.
    if (!distinct.empty() &&
        !PackAtlas(atlas, maxSize, static_cast<int>(distinct.size()), distinct.data(), distinctRects.data(),
                   padding, upload ? 0 : kTextureInitKeepPreviousData))
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (entryOf[static_cast<uint32_t>(i)] >= 0)
            rects[i] = distinctRects[static_cast<uint32_t>(entryOf[static_cast<uint32_t>(i)])];
    }

    if (upload)
    {
        // A compressed atlas keeps the levels copied block by block; otherwise the chain is
        // rebuilt from the finished atlas.
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        // Kept on the device, as Texture2D::Apply does: its pixels exist nowhere else.
        if (makeNoLongerReadable)
            atlas.MakeNoLongerReadable();
        atlas.PostLoad(kPostLoadCreatedFromCode);
    }
    return true;
}
