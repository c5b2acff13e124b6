// VexelEngine.Texture and VexelEngine.Texture2D: the size and filter mode every texture kind has, the
// creation of 2D textures from scripts, pixel access (single pixels, blocks of float colours,
// whole levels of 32-bit colours, raw data), image files in and out, screen reads and the
// upload after them. Managed colour and byte arrays are read and written in place.
// Calls that touch a 2D texture's pixels first require it readable: an unreadable texture
// keeps its pixels only on the device, so the call raises instead of reaching them.
// VexelEngine.Cubemap (a 2D texture of six faces, the face being the image), Texture3D (no
// readability rule) and SparseTexture (device-only, tile by tile) follow.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/TextureAtlas.h"
#include "Runtime/Graphics/Textures/TextureImageFiles.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Platform/ScreenReadAllowed.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
// Any texture kind; the kinds scripts read most (the 2D texture, the render texture) are
// taken before the derivation table, which the size getters would otherwise search per call.
Texture* TextureOf(ScriptingObjectPtr self)
{
    // Converted to the base class first, so that the class ID can be looked at before any cast to
    // a texture.
    Object* object = ScriptingObjectToNative<Object>(self);
    if (object != nullptr)
    {
        // Both comparisons are exact. A class that merely derives from one of the two has an ID of
        // its own and takes the general path below.
        const int32_t classID = object->GetClassIDFromFlags();
        if (classID == ClassID::Texture2D || classID == ClassID::RenderTexture)
            return static_cast<Texture*>(object);
    }
    // A null object, a texture of another kind and an object that is no texture all end here,
    // where the class is tested in full. The callers dereference the result untested, so this path
    // must raise and not return null.
    return ScriptingObjectOfClassOrRaise<Texture>(self);
}
// These shortcuts test the class alone. Calls that need the pixels in memory go through
// ReadableTexture2DOf instead, so choosing between the two decides whether an unreadable texture
// raises.
constexpr auto kTexture2DOf = &ScriptingObjectOfClassOrRaise<Texture2D>;
constexpr auto kCubemapOf = &ScriptingObjectOfClassOrRaise<Cubemap>;
constexpr auto kTexture3DOf = &ScriptingObjectOfClassOrRaise<Texture3D>;
constexpr auto kSparseTextureOf = &ScriptingObjectOfClassOrRaise<SparseTexture>;

// The 2D texture (or cubemap) behind `self` when scripts may reach its pixels; raises
// otherwise, before anything is changed.
template <class T = Texture2D> T& ReadableTexture2DOf(ScriptingObjectPtr self)
{
    // The class is tested before readability, so a wrong object is reported as such and
    // GetIsReadable runs on a real texture.
    T& texture = *ScriptingObjectOfClassOrRaise<T>(self);
    // The raise does not come back, so callers need no test of their own and can treat the
    // returned reference as readable.
    if (!texture.GetIsReadable())
        RaiseVexelException(
            "Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
            "You can make the texture readable in the Texture Import Settings.",
            texture.GetName());
    return texture;
}

// The native texture is made whole before it is bound: a refused size or format leaves no
// object behind and the managed object unbound.
void CreateTexture2D(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format,
                     MonoBoolean mipmap, MonoBoolean linear, intptr_t nativeTexture)
{
    // Nothing else refers to the new object until it is bound to self, so up to that point each
    // failing path has to delete it here.
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    // Reset comes before InitTexture and the colour space, so that the defaults it sets cannot
    // overwrite them.
    texture->Reset();
    // The size and format arrive straight from the script and are judged by InitTexture, whose
    // false is the refusal. The 1 is the image count: a 2D texture has one image where a cubemap
    // has six.
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format),
                              mipmap != 0 ? kTextureInitMipMaps : 0, 1, static_cast<uint32_t>(nativeTexture)))
    {
        // Deleted before the raise, because the raise leaves the function and nothing after it
        // would run.
        DeleteObject(texture);
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    }
    // Stored colour space 1 is sRGB, 0 linear.
    texture->SetStoredColorSpaceNoApply(linear != 0 ? 0 : 1);
    // From here on the script's object leads to the texture, which already has its storage and
    // colour space.
    Scripting::BindManagedWrapper(self, *texture);
    // Last, so that the post-load step sees the texture initialised, with its colour space set and
    // its wrapper bound.
    texture->PostLoad(kPostLoadCreatedAtRunTime);
}

// Element 0 of a managed array, null for an empty or null one.
template <class T> T* FirstElement(ScriptingArrayPtr array)
{
    // The length is tested first because an empty array has no element 0 to take the address of.
    // The pointer leads into the managed array itself, so writing through it changes what the
    // script sees.
    return GetScriptingArrayLength(array) != 0 ? ScriptingArrayElementAddress<T>(array, 0) : nullptr;
}

// Array lengths the texture takes as int32; a longer array counts as INT32_MAX, which no
// level or block of a texture reaches.
int32_t LengthOf(ScriptingArrayPtr array)
{
    // Compared as size_t before narrowing. A plain cast would turn 3000000000 elements into
    // -1294967296, while this gives 2147483647.
    const size_t length = GetScriptingArrayLength(array);
    return length > size_t{INT32_MAX} ? INT32_MAX : static_cast<int32_t>(length);
}

// Writes a block of float colours into one level of the texture's single image. Too short an array
// is logged and leaves the texture as it was, while an unreadable texture raises.
void SetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
               ScriptingArrayPtr colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    // Checked here, in 64 bits, so that a short array is never read past its end.
    const int64_t needed = int64_t{blockWidth} * blockHeight;
    // A null array counts as 0 elements, so it is refused below for any block that has an area.
    const int64_t given = static_cast<int64_t>(GetScriptingArrayLength(colors));
    // A 4 x 4 block needs 16 colours, so 15 are refused and 20 pass. The signs are tested as well
    // because two negative sides multiply to a positive count. Blocks without an area skip the
    // test and are left to the texture's own SetPixels.
    if (blockWidth > 0 && blockHeight > 0 && given < needed)
    {
        // The casts match %lld, since int64_t is plain long on some platforms.
        ErrorString(Format("SetPixels called with too few colors (%lld, needs %lld)",
                           static_cast<long long>(given), static_cast<long long>(needed))
                        .c_str());
        return;
    }
    // The length goes along with the pointer, capped by LengthOf, so the texture can check it too.
    // The final 0 is the image index.
    texture.SetPixels(x, y, blockWidth, blockHeight, LengthOf(colors), FirstElement<ColorRGBAf>(colors),
                      mipLevel, 0);
}

// Returns a new managed array with one float colour for each pixel of the block. The texture
// writes straight into that array, with no buffer in between.
ScriptingArrayPtr GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t blockWidth,
                            int32_t blockHeight, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    // The block's size is the array's: refused before anything is allocated when it is
    // negative or more elements than an array index reaches.
    const int64_t count = int64_t{blockWidth} * blockHeight;
    // Each side is tested by itself, as -2 x -3 would pass as a count of 6. A block of 50000 x
    // 50000 gives 2500000000, above 2147483647, and is refused; in 32 bits the product would have
    // overflowed. A side of 0 is accepted and gives an empty array.
    if (blockWidth < 0 || blockHeight < 0 || count > INT32_MAX)
    {
        ErrorString(
            Format("GetPixels called with an invalid block size (%d x %d)", blockWidth, blockHeight).c_str());
        // The refusal returns an empty array and not null, so a script can still read its length.
        return NewScriptingArray(GetScriptingManager().GetCommonClasses().color, 0);
    }
    // The element class has to have the layout of ColorRGBAf, because the texture fills the
    // elements as that type.
    ScriptingArrayPtr colors =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().color, static_cast<size_t>(count));
    // For an empty block the pointer is null, together with a width or height of 0.
    texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, FirstElement<ColorRGBAf>(colors), 0);
    return colors;
}

// Guards the 32-bit pixel calls. The level is an index below the texture's own count: with 4
// levels, 0 to 3 pass, while -1 and 4 are logged under the name given in call.
bool IsValidMipLevel(const Texture2D& texture, int32_t mipLevel, const char* call)
{
    const int32_t mipCount = texture.CountMipmaps();
    if (mipLevel >= 0 && mipLevel < mipCount)
        return true;
    ErrorString(Format("%s failed: invalid miplevel, must be between 0 and %d", call, mipCount).c_str());
    return false;
}

// Hands a whole level of 32-bit colours to the texture. An unreadable texture raises, while a bad
// level is logged and changes nothing.
void SetPixels32(ScriptingObjectPtr self, ScriptingArrayPtr colors, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    if (!IsValidMipLevel(texture, mipLevel, "SetPixels32"))
        return;
    // The array's length is not compared with the level here. It is passed on beside the pointer,
    // and a null or empty array arrives as a null pointer and 0.
    texture.SetPixels32(mipLevel, FirstElement<ColorRGBA32>(colors), LengthOf(colors));
}

// Returns a whole level as a new array. A bad level gives null here, where GetPixels answers a bad
// block with an empty array, so scripts have to tell the two apart.
ScriptingArrayPtr GetPixels32(ScriptingObjectPtr self, int32_t mipLevel)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    // Has to come before the shifts below, which are undefined for a negative level or one of 32
    // and more.
    if (!IsValidMipLevel(texture, mipLevel, "GetPixels32"))
        return nullptr;
    // Each side is halved by itself and kept at 1 or above. A 256 x 64 texture at level 7 gives 2
    // and 0, and the 0 becomes 1, so the array holds 2 colours.
    const int32_t width = std::max(1, texture.GetDataWidth() >> mipLevel);
    const int32_t height = std::max(1, texture.GetDataHeight() >> mipLevel);
    // Widened before multiplying, so that the product is not formed in 32 bits.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    ScriptingArrayPtr colors = NewScriptingArray(GetScriptingManager().GetCommonClasses().color32, count);
    texture.GetPixels32(mipLevel, FirstElement<ColorRGBA32>(colors), static_cast<int32_t>(count));
    return colors;
}

// False when the data is no image the texture can take: the texture then holds the error
// picture.
MonoBoolean LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr data)
{
    // Readability is not tested here, unlike in the calls that read or write single pixels.
    Texture2D& texture = *kTexture2DOf(self);
    // Read before the load, which receives the texture by non-const reference and may leave it in
    // another format.
    const TextureFormat format = texture.GetTextureFormat();
    // A texture that holds a DXT format asks for the loaded picture to be compressed as well; for
    // any other format the flag is false.
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    // A null or empty array is passed as a null pointer with a length of 0, and the loader's
    // result goes back to the script as it is.
    return LoadImageIntoTexture(texture, FirstElement<uint8_t>(data), GetScriptingArrayLength(data), compress,
                                false);
}

// Copies bytes over the texture's image data in memory as they are, with no conversion, so the
// script has to supply them in the texture's own format and layout. Nothing is uploaded by this
// call.
void LoadRawTextureData(ScriptingObjectPtr self, ScriptingArrayPtr data)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    const int64_t size = texture.GetImageDataSize();
    // Raises before the first byte is copied, so a short array leaves the pixels unchanged. With
    // an image data size of 64, an array of 63 bytes raises and one of 100 has its first 64
    // copied.
    if (static_cast<int64_t>(GetScriptingArrayLength(data)) < size)
        RaiseVexelException("LoadRawTextureData: not enough data provided (will result in overread).");
    // For an empty array the source pointer is null, and memcpy must not be given a null pointer
    // even for 0 bytes.
    if (size != 0)
        std::memcpy(texture.GetRawImageData(), FirstElement<uint8_t>(data), static_cast<size_t>(size));
}

// Copies a native buffer into a new managed byte array, which the script then owns independently
// of the buffer.
ScriptingArrayPtr BytesToArray(const dynamic_array<uint8_t>& bytes)
{
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().byteClass, bytes.size());
    // An empty buffer yields an array of length 0. The copy is skipped because FirstElement
    // returns null for it.
    if (!bytes.empty())
        std::memcpy(FirstElement<uint8_t>(array), bytes.data(), bytes.size());
    return array;
}

// Returns the encoded file as a managed array, or null when the encoder reports failure. An
// unreadable texture raises instead.
ScriptingArrayPtr EncodeToPNG(ScriptingObjectPtr self)
{
    const Texture2D& texture = ReadableTexture2DOf(self);
    // Temporary memory that is released when the call returns, so the bytes have to be copied into
    // a managed array first.
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    return texture.EncodeToPNG(buffer) ? BytesToArray(buffer) : nullptr;
}

// Works like EncodeToPNG, with a quality that is brought into range instead of refused.
ScriptingArrayPtr EncodeToJPG(ScriptingObjectPtr self, int32_t quality)
{
    const Texture2D& texture = ReadableTexture2DOf(self);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    // The encoder receives 0 to 100: a quality of 150 becomes 100 and -5 becomes 0.
    return texture.EncodeToJPG(buffer, std::clamp(quality, 0, 100)) ? BytesToArray(buffer) : nullptr;
}

// A rectangle edge as a whole pixel, truncated toward zero; false for a value no int32 holds
// (NaN and infinities included), which would make the cast undefined.
bool TruncatedPixel(float value, int32_t& pixel)
{
    // Written as a negated less-than because each comparison with NaN is false, so NaN is refused
    // too. The bound is 2 to the 31st, which a float holds exactly; the next float below it,
    // 2147483520, still fits. The test is symmetric, so -2147483648 is refused as well.
    if (!(std::fabs(value) < 2147483648.0f))
        return false;
    // 3.9 becomes 3 and -1.7 becomes -1. On the refusing path pixel keeps whatever it held.
    pixel = static_cast<int32_t>(value);
    return true;
}

// Copies a rectangle of the screen into the texture at destX, destY. The checks run from the
// texture to the permission to the rectangle, and the first one that fails decides whether the
// script sees an exception or a logged error.
void ReadPixels(ScriptingObjectPtr self, const Rectf& source, int32_t destX, int32_t destY,
                MonoBoolean recalculateMipMaps)
{
    Texture2D& texture = ReadableTexture2DOf(self);
    // Tested before the rectangle is looked at, so nothing reaches the device when screen reads
    // are barred.
    if (!GetScreenReadAllowed())
        RaiseSecurityException(
            "Reading from the screen is not allowed when you have used a downloaded texture "
            "without proper crossdomain.xml authorization");
    // Left without values here. The fields are used after all four conversions have succeeded,
    // since the first failure ends the call.
    RectInt pixels;
    // Each value is truncated by itself, so the far edge is not rounded: x 0.6 with width 10.8
    // reads 10 pixels from column 0, though the edge lay at 11.4.
    if (!TruncatedPixel(source.x, pixels.x) || !TruncatedPixel(source.y, pixels.y) ||
        !TruncatedPixel(source.width, pixels.width) || !TruncatedPixel(source.height, pixels.height))
    {
        ErrorStringObject("Trying to read pixels out of bounds", texture.GetInstanceID());
        return;
    }
    // Whether the source fits the screen and the target fits the texture is left to the texture.
    // The first 0 is the image index, and the device's projection flag goes along with the call.
    texture.ReadPixels(0, pixels.x, pixels.y, pixels.width, pixels.height, destX, destY,
                       GetGfxDevice()->GetInvertProjection(), recalculateMipMaps != 0);
}

// The atlas texture is converted first, so that a raise leaves no list to free; the list
// then lives on the stack of this call. Unreadable inputs are reported and packed as null.
ScriptingArrayPtr PackTextures(ScriptingObjectPtr self, ScriptingArrayPtr textures, int32_t padding,
                               int32_t maximumAtlasSize, MonoBoolean makeNoLongerReadable)
{
    // The atlas needs to be a 2D texture but is not tested for readability; that test is made on
    // the inputs.
    Texture2D& atlas = *kTexture2DOf(self);
    // A null array counts as 0, so the loop is skipped and the packer receives no inputs.
    const int32_t count = LengthOf(textures);
    dynamic_array<Texture2D*> inputs(static_cast<size_t>(count), kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        // A null element or one whose native object is gone gives null, and goes on to the packer
        // as a null input.
        Object* object = ScriptingObjectToNative<Object>(ScriptingArrayGetObjectElement(textures, i));
        Texture2D* texture = nullptr;
        // The exact ID is compared first, which spares the common case the search for derived
        // classes. An object of another class leaves texture null without a message.
        if (object != nullptr && (object->GetClassIDFromFlags() == ClassID::Texture2D ||
                                  IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Texture2D)))
            texture = static_cast<Texture2D*>(object);
        // One unreadable input is logged and dropped, and the remaining textures are still packed.
        if (texture != nullptr && !texture->GetIsReadable())
        {
            ErrorString("Texture atlas needs textures to have Readable flag set!");
            texture = nullptr;
        }
        // Written on each pass, null included, so that input i keeps the position it has in the
        // script's array.
        inputs[static_cast<size_t>(i)] = texture;
    }
    // Made before packing because the packer writes the rectangles directly into it, one slot for
    // each input.
    ScriptingArrayPtr rects =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().rect, static_cast<size_t>(count));
    const bool packed =
        PackTexturesIntoAtlas(atlas, maximumAtlasSize, count, inputs.data(), FirstElement<Rectf>(rects),
                              padding, true, makeNoLongerReadable != 0);
    // On failure the script gets null and the array of rectangles is left to the garbage
    // collector.
    return packed ? rects : nullptr;
}

// Defined above the tables that use them, because initialisation follows the order of definition
// within the file.
const ScriptingClassCalls kTexture("VexelEngine.Texture");
const ScriptingClassCalls kTexture2D("VexelEngine.Texture2D");

// The calls of the two classes that share this table. Texture entries accept any texture kind
// through TextureOf. Texture2D entries choose between kTexture2DOf and ReadableTexture2DOf,
// depending on whether the call insists on pixels held in memory.
const ScriptingInternalCall kTextureCalls[] = {
    kTexture.Call("Internal_GetWidth",
                  [](ScriptingObjectPtr self) { return TextureOf(self)->GetDataWidth(); }),
    kTexture.Call("Internal_GetHeight",
                  [](ScriptingObjectPtr self) { return TextureOf(self)->GetDataHeight(); }),
    kTexture.Call("get_filterMode", [](ScriptingObjectPtr self) { return TextureOf(self)->GetFilterMode(); }),
    kTexture.Call(
        "set_filterMode",
        [](ScriptingObjectPtr self, int32_t mode)
        {
            // Tested before self is converted, so a bad mode is logged and the texture is not
            // looked up at all. The range test relies on Nearest being the lowest mode and
            // Trilinear the highest.
            if (mode < kTexFilterNearest || mode > kTexFilterTrilinear)
            {
                ErrorString(
                    Format("Filter mode %d is not one of Point, Bilinear or Trilinear.", mode).c_str());
                return;
            }
            TextureOf(self)->SetFilterMode(mode);
        }),
    kTexture.Call("get_masterTextureLimit", [] { return Texture::GetMasterTextureLimit(); }),
    kTexture.Call("set_masterTextureLimit",
                  [](int32_t limit) { Texture::SetMasterTextureLimit(limit, true); }),
    kTexture.Call("get_anisotropicFiltering", [] { return Texture::GetAnisotropicFilteringMode(); }),
    kTexture.Call("set_anisotropicFiltering",
                  [](int32_t mode) { Texture::SetAnisotropicFilteringMode(mode); }),
    kTexture.Call("SetGlobalAnisotropicFilteringLimits", [](int32_t forcedMin, int32_t globalMax)
                  { Texture::SetGlobalAnisotropicFilteringLimits(forcedMin, globalMax); }),
    kTexture.Call("get_anisoLevel", [](ScriptingObjectPtr self) { return TextureOf(self)->GetAnisoLevel(); }),
    kTexture.Call("set_anisoLevel",
                  [](ScriptingObjectPtr self, int32_t level) { TextureOf(self)->SetAnisoLevel(level); }),
    kTexture.Call("get_wrapMode", [](ScriptingObjectPtr self) { return TextureOf(self)->GetWrapMode(); }),
    kTexture.Call("set_wrapMode",
                  [](ScriptingObjectPtr self, int32_t mode) { TextureOf(self)->SetWrapMode(mode); }),
    kTexture.Call("get_mipMapBias", [](ScriptingObjectPtr self) { return TextureOf(self)->GetMipMapBias(); }),
    kTexture.Call("set_mipMapBias",
                  [](ScriptingObjectPtr self, float bias) { TextureOf(self)->SetMipMapBias(bias); }),
    kTexture.Call("Internal_GetTexelSize",
                  [](ScriptingObjectPtr self, Vector2f* size) { *size = TextureOf(self)->GetTexelSize(); }),
    kTexture.Call("GetNativeTexturePtr", [](ScriptingObjectPtr self)
                  { return reinterpret_cast<intptr_t>(TextureOf(self)->GetNativeTexturePointer()); }),
    kTexture.Call("GetNativeTextureID", [](ScriptingObjectPtr self)
                  { return static_cast<int32_t>(TextureOf(self)->GetNativeTextureID()); }),
    kTexture2D.Call("UpdateExternalTexture",
                    [](ScriptingObjectPtr self, intptr_t nativeTexture)
                    {
                        // The engine's own texture ID stays the same and only the native texture
                        // registered under it changes, so the texture object itself can be const
                        // here.
                        const Texture2D& texture = *kTexture2DOf(self);
                        // Without a device there is nothing to register with, and the call does
                        // nothing.
                        if (GfxDevice* device = GetGfxDevice())
                            device->RegisterNativeTexture(
                                texture.GetTextureID(),
                                device->TextureNameFromNative(static_cast<uint32_t>(nativeTexture)));
                    }),
    kTexture2D.Call("Resize",
                    [](ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format,
                       MonoBoolean hasMipMap) -> MonoBoolean {
                        // Takes a new format and mip setting from the script, and does not ask for
                        // a readable texture.
                        return kTexture2DOf(self)->Resize(width, height, static_cast<TextureFormat>(format),
                                                          hasMipMap != 0);
                    }),
    kTexture2D.Call("Internal_ResizeWH",
                    [](ScriptingObjectPtr self, int32_t width, int32_t height) -> MonoBoolean
                    {
                        // Unlike Resize above, this one raises for an unreadable texture.
                        Texture2D& texture = ReadableTexture2DOf(self);
                        // The current format and mip setting are read as arguments, before the
                        // resize starts to change the texture.
                        return texture.Resize(width, height, texture.GetTextureFormat(), texture.HasMipMap());
                    }),
    kTexture2D.Call("INTERNAL_CALL_Compress", [](ScriptingObjectPtr self, MonoBoolean highQuality)
                    { kTexture2DOf(self)->Compress(highQuality != 0); }),
    kTexture2D.Call("PackTextures", &PackTextures),
    kTexture2D.Call("Internal_Create", &CreateTexture2D),
    kTexture2D.Call("INTERNAL_CALL_SetPixel",
                    [](ScriptingObjectPtr self, int32_t x, int32_t y, const ColorRGBAf& color)
                    { ReadableTexture2DOf(self).SetPixel(0, x, y, color); }),
    kTexture2D.Call("GetPixel", [](ScriptingObjectPtr self, int32_t x, int32_t y)
                    { return ReadableTexture2DOf(self).GetPixel(0, x, y); }),
    kTexture2D.Call("Apply",
                    [](ScriptingObjectPtr self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable)
                    { ReadableTexture2DOf(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0); }),
    kTexture2D.Call("get_mipmapCount",
                    [](ScriptingObjectPtr self) { return kTexture2DOf(self)->CountMipmaps(); }),
    kTexture2D.Call("get_format", [](ScriptingObjectPtr self)
                    { return static_cast<int32_t>(kTexture2DOf(self)->GetTextureFormat()); }),
    kTexture2D.Call("GetPixelBilinear", [](ScriptingObjectPtr self, float u, float v)
                    { return ReadableTexture2DOf(self).GetPixelBilinear(0, u, v); }),
    kTexture2D.Call("SetPixels", &SetPixels),
    kTexture2D.Call("GetPixels", &GetPixels),
    kTexture2D.Call("SetPixels32", &SetPixels32),
    kTexture2D.Call("GetPixels32", &GetPixels32),
    kTexture2D.Call("LoadImage", &LoadImage),
    kTexture2D.Call("LoadRawTextureData", &LoadRawTextureData),
    kTexture2D.Call("EncodeToPNG", &EncodeToPNG),
    kTexture2D.Call("EncodeToJPG", &EncodeToJPG),
    kTexture2D.Call("INTERNAL_CALL_ReadPixels", &ReadPixels),
};

// The side of a square level: the data size halved per level, at least 1. A level outside
// what a 32-bit size halves to is sized as level 0, the engine refusing it afterwards.
int32_t LevelSide(int32_t side, int32_t mipLevel)
{
    // A side of 100 is 12 at level 3, and at level 7 the shift gives 0, which becomes 1. Levels -1
    // and 40 both give 100, which keeps the shift within the range the language defines.
    return std::max(1, side >> (mipLevel >= 0 && mipLevel < 32 ? mipLevel : 0));
}

// The new texture of `classID` is made whole before it is bound: a refused size or format
// deletes it, so no unbound object stays registered, and raises.
template <class T, class Init> void CreateBoundTexture(ScriptingObjectPtr self, int32_t classID, Init init)
{
    // The cast is not checked, so classID has to name the class T; a mismatch would use the object
    // as the wrong type.
    auto* texture = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    // Reset runs before init for the same reason as in CreateTexture2D: defaults set afterwards
    // would undo the setup.
    texture->Reset();
    // init is called once, right here, and is not kept. That is why callers may pass lambdas that
    // capture their parameters by reference.
    if (!init(*texture))
    {
        DeleteObject(texture);
        RaiseVexelException("Failed to create texture because of invalid parameters.");
    }
    // Binding follows the successful init and precedes PostLoad, the same order as for a 2D
    // texture.
    Scripting::BindManagedWrapper(self, *texture);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
}

// Returns one face of one level as a new array of float colours.
ScriptingArrayPtr GetCubemapPixels(ScriptingObjectPtr self, int32_t face, int32_t mipLevel)
{
    Cubemap& cubemap = ReadableTexture2DOf<Cubemap>(self);
    // Faces are square, so the width alone gives the side. A face of 128 at level 2 has a side of
    // 32, and the array 1024 colours.
    const int32_t side = LevelSide(cubemap.GetDataWidth(), mipLevel);
    ScriptingArrayPtr colors = NewScriptingArray(GetScriptingManager().GetCommonClasses().color,
                                                 static_cast<size_t>(side) * static_cast<size_t>(side));
    // The level goes on as the script gave it. For one that LevelSide sized as level 0, the array
    // has level 0's size and the cubemap decides what to do with the request.
    cubemap.GetPixels(0, 0, side, side, mipLevel, FirstElement<ColorRGBAf>(colors), face);
    return colors;
}

// A face's level is written whole: an array shorter than the level is refused before any
// colour is read.
void SetCubemapPixels(ScriptingObjectPtr self, ScriptingArrayPtr colors, int32_t face, int32_t mipLevel)
{
    Cubemap& cubemap = ReadableTexture2DOf<Cubemap>(self);
    const int32_t side = LevelSide(cubemap.GetDataWidth(), mipLevel);
    // Multiplied in 64 bits, as in SetPixels.
    const int64_t needed = int64_t{side} * side;
    const int64_t given = static_cast<int64_t>(GetScriptingArrayLength(colors));
    // A face of 64 at level 1 has a side of 32 and needs 1024 colours, so 1023 are logged and the
    // face stays unchanged. A longer array is accepted. No test of signs is needed because the
    // side is at least 1.
    if (given < needed)
    {
        ErrorString(Format("SetPixels called with too few colors (%lld, needs %lld)",
                           static_cast<long long>(given), static_cast<long long>(needed))
                        .c_str());
        return;
    }
    cubemap.SetPixels(0, 0, side, side, LengthOf(colors), FirstElement<ColorRGBAf>(colors), mipLevel, face);
}

// Returns a whole level of a volume, all depth slices in one array.
ScriptingArrayPtr GetVolumePixels(ScriptingObjectPtr self, int32_t mipLevel)
{
    const Texture3D& texture = *kTexture3DOf(self);
    // Each axis is halved by itself: 32 x 32 x 8 at level 4 gives 2, 2 and 1, so 4 colours.
    const size_t count = static_cast<size_t>(LevelSide(texture.GetDataWidth(), mipLevel)) *
                         static_cast<size_t>(LevelSide(texture.GetDataHeight(), mipLevel)) *
                         static_cast<size_t>(LevelSide(texture.GetDataDepth(), mipLevel));
    ScriptingArrayPtr colors = NewScriptingArray(GetScriptingManager().GetCommonClasses().color, count);
    // The texture receives no length here, so the count above has to agree with what it writes for
    // the level.
    texture.GetPixels(FirstElement<ColorRGBAf>(colors), mipLevel);
    return colors;
}

// Only a device with sparse textures makes one; the refused object runs its post-load step
// and is deleted before the creation raises.
void CreateSparseTexture(ScriptingObjectPtr self, int32_t width, int32_t height, int32_t format,
                         int32_t mipCount, MonoBoolean linear)
{
    // The steps are those of CreateBoundTexture, written out because the refusing path and the
    // error text differ.
    auto* texture = static_cast<SparseTexture*>(
        CreateObjectOfClass(ClassID::SparseTexture, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseVexelException("Failed to create sparse texture because of invalid parameters.");
    texture->Reset();
    // The mip count is a number here, not a switch, and the linear flag is given to Create instead
    // of being stored afterwards.
    if (!texture->Create(width, height, static_cast<TextureFormat>(format), mipCount, linear != 0))
    {
        // Runs here before the deletion, while the successful path runs it after binding, so the
        // object gets its post-load step once either way.
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        DeleteObject(texture);
        RaiseVexelException("Failed to create sparse texture because of invalid parameters.");
    }
    Scripting::BindManagedWrapper(self, *texture);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
}

const ScriptingClassCalls kCubemap("VexelEngine.Cubemap");
const ScriptingClassCalls kTexture3D("VexelEngine.Texture3D");
const ScriptingClassCalls kSparseTexture("VexelEngine.SparseTexture");

// The calls of the three remaining classes. Cubemap pixel calls go through the same readability
// test as 2D textures, while volume and sparse textures are tested for their class alone.
const ScriptingInternalCall kVolumeTextureCalls[] = {
    kCubemap.Call("Internal_Create",
                  [](ScriptingObjectPtr self, int32_t size, int32_t format, MonoBoolean mipmap)
                  {
                      CreateBoundTexture<Cubemap>(self, ClassID::Cubemap,
                                                  [&](Cubemap& cubemap)
                                                  {
                                                      // The one size serves as width and height, so
                                                      // script-made faces are square, which LevelSide's
                                                      // callers rely on. The face count takes the place of
                                                      // the 2D texture's single image.
                                                      return cubemap.InitTexture(
                                                          size, size, static_cast<TextureFormat>(format),
                                                          mipmap != 0 ? kTextureInitMipMaps : 0,
                                                          Cubemap::kFaceCount);
                                                  });
                  }),
    kCubemap.Call("INTERNAL_CALL_SetPixel",
                  [](ScriptingObjectPtr self, int32_t face, int32_t x, int32_t y, const ColorRGBAf& color)
                  { ReadableTexture2DOf<Cubemap>(self).SetPixel(face, x, y, color); }),
    kCubemap.Call("GetPixel", [](ScriptingObjectPtr self, int32_t face, int32_t x, int32_t y)
                  { return ReadableTexture2DOf<Cubemap>(self).GetPixel(face, x, y); }),
    kCubemap.Call("GetPixels", &GetCubemapPixels),
    kCubemap.Call("SetPixels", &SetCubemapPixels),
    kCubemap.Call("Apply",
                  [](ScriptingObjectPtr self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable) {
                      ReadableTexture2DOf<Cubemap>(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
                  }),
    kCubemap.Call("get_format", [](ScriptingObjectPtr self)
                  { return static_cast<int32_t>(kCubemapOf(self)->GetTextureFormat()); }),
    kCubemap.Call("SmoothEdges",
                  [](ScriptingObjectPtr self, int32_t width) { kCubemapOf(self)->SmoothEdges(width); }),
    kTexture3D.Call("Internal_Create",
                    [](ScriptingObjectPtr self, int32_t width, int32_t height, int32_t depth, int32_t format,
                       MonoBoolean mipmap)
                    {
                        CreateBoundTexture<Texture3D>(
                            self, ClassID::Texture3D,
                            [&](Texture3D& texture) {
                                // The mip setting is a plain bool here, where the 2D and cubemap
                                // versions take flags.
                                return texture.InitTexture(width, height, depth,
                                                           static_cast<TextureFormat>(format), mipmap != 0);
                            });
                    }),
    kTexture3D.Call("get_depth", [](ScriptingObjectPtr self) { return kTexture3DOf(self)->GetDataDepth(); }),
    kTexture3D.Call("get_format", [](ScriptingObjectPtr self)
                    { return static_cast<int32_t>(kTexture3DOf(self)->GetTextureFormat()); }),
    kTexture3D.Call("GetPixels", &GetVolumePixels),
    kTexture3D.Call(
        "SetPixels", [](ScriptingObjectPtr self, ScriptingArrayPtr colors, int32_t mipLevel)
        { kTexture3DOf(self)->SetPixels(LengthOf(colors), FirstElement<ColorRGBAf>(colors), mipLevel); }),
    kTexture3D.Call("Apply", [](ScriptingObjectPtr self, MonoBoolean updateMipmaps)
                    { kTexture3DOf(self)->Apply(updateMipmaps != 0); }),
    kSparseTexture.Call("Internal_Create", &CreateSparseTexture),
    kSparseTexture.Call("get_tileWidth",
                        [](ScriptingObjectPtr self) { return kSparseTextureOf(self)->GetTileWidth(); }),
    kSparseTexture.Call("get_tileHeight",
                        [](ScriptingObjectPtr self) { return kSparseTextureOf(self)->GetTileHeight(); }),
    kSparseTexture.Call("get_isCreated",
                        [](ScriptingObjectPtr self) -> MonoBoolean
                        { return kSparseTextureOf(self)->IsCreated(); }),
    // A null array is an upload of no data, which the texture refuses or takes as it decides.
    kSparseTexture.Call(
        "UpdateTile",
        [](ScriptingObjectPtr self, int32_t tileX, int32_t tileY, int32_t mipLevel, ScriptingArrayPtr colors)
        {
            // The length counts colours here, four bytes each.
            kSparseTextureOf(self)->UpdateTile(tileX, tileY, mipLevel, FirstElement<ColorRGBA32>(colors),
                                               LengthOf(colors));
        }),
    kSparseTexture.Call(
        "UpdateTileRaw",
        [](ScriptingObjectPtr self, int32_t tileX, int32_t tileY, int32_t mipLevel, ScriptingArrayPtr bytes)
        {
            // The length counts bytes, as the data is passed on in raw form.
            kSparseTextureOf(self)->UpdateTileRaw(tileX, tileY, mipLevel, FirstElement<uint8_t>(bytes),
                                                  LengthOf(bytes));
        }),
    kSparseTexture.Call("UnloadTile",
                        [](ScriptingObjectPtr self, int32_t tileX, int32_t tileY, int32_t mipLevel)
                        { kSparseTextureOf(self)->UnloadTile(tileX, tileY, mipLevel); }),
};
} // namespace

// Has to run before scripts use any of the five texture classes, whose managed methods rely on
// these functions for their bodies.
void AddTextureInternalCalls()
{
    AddScriptingInternalCalls(kTextureCalls);
    // Cubemap, Texture3D and SparseTexture are registered by this second table alone, so without
    // it their calls would fail when first made.
    AddScriptingInternalCalls(kVolumeTextureCalls);
}
