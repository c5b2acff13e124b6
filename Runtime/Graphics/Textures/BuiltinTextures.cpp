/*
 * Makes the small built-in textures, most of them from fill functions, and hands them to the
 * device's texture slots. InitializeBuiltinTextures first makes the objects and records their
 * instance IDs, then fills the slots from those IDs, so the order is fixed; lookups resolve an ID
 * at each call instead of keeping a pointer. An ID of 0 marks a texture that was not made, and one
 * failed build does not stop the others. CleanupBuiltinTextures empties the slots, deletes the
 * objects and resets the IDs, after which the textures can be made again.
 */
#include "Runtime/Graphics/Textures/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/TextureBuilders.h"

namespace
{
constexpr uint32_t kBuiltinHideFlags = 13;
constexpr int32_t kWrapClamp = 1;
constexpr int32_t kFilterPoint = 0;

// Instance IDs of the made textures, 0 until made; main thread.
struct BuiltinTextureIDs
{
    int32_t white = 0, black = 0, red = 0, grey = 0, bump = 0, randomRotation = 0, greyRamp = 0, halo = 0,
            attenuation = 0, default2D = 0, default3D = 0, defaultCube = 0, ditherMask = 0;
    // A flag of its own, because an ID may rightly stay 0, as those of the 3D textures do on a
    // device without them.
    bool made = false;
};
BuiltinTextureIDs g_Textures;

int32_t IDOf(Texture* texture)
{
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

Texture* Resolve(int32_t instanceID)
{
    return static_cast<Texture*>(FindObjectInInstanceIDMap(instanceID));
}

// Writes four bytes, so it fits only four-byte formats; the colour is a template argument because
// the fill signature has no room for user data.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void FillConstant(uint8_t* texel, int32_t, int32_t, int32_t, int32_t)
{
    texel[0] = R;
    texel[1] = G;
    texel[2] = B;
    texel[3] = A;
}

// The texture generator: a xorshift-128 stream private to these textures, restarted from
// the same state whenever they are made, so every run makes the same texels.
Rand g_Generator;

// Maps -1..1 to 0..255 with rounding: -1 gives 0, 0 gives 128 and 1 gives 255. The clamp comes
// before the added 0.5, so the largest value, 255.5, still truncates to 255.
uint8_t RotationByte(float v)
{
    return static_cast<uint8_t>(std::min(std::max(v * 0.5f + 0.5f, 0.0f) * 255.0f, 255.0f) + 0.5f);
}

void FillRandomRotation(uint8_t* texel, int32_t, int32_t, int32_t, int32_t)
{
    // The low 23 bits as a fraction of a turn; the factor is the float one step above 2^-23.
    const float angle = static_cast<float>(g_Generator.Get() & 0x7FFFFFu) * 1.1920930e-7f * 6.2831855f;
    const float c = std::cos(angle), s = std::sin(angle);
    // The texel holds the 2x2 rotation matrix (c, -s, s, c); angle 0 gives the bytes 255, 128,
    // 128, 255.
    texel[0] = texel[3] = RotationByte(c);
    texel[1] = RotationByte(-s);
    texel[2] = RotationByte(s);
}

void FillGreyRamp(uint8_t* texel, int32_t x, int32_t, int32_t, int32_t)
{
    // memset keeps the low byte of x, which is x itself as long as the texture is at most 256
    // wide.
    std::memset(texel, x, 4);
}

void FillHalo(uint8_t* texel, int32_t x, int32_t y, int32_t, int32_t)
{
    const float dx = (static_cast<float>(x) - 32.0f) / 32.0f, dy = (static_cast<float>(y) - 32.0f) / 32.0f;
    // Falls with the squared distance from texel (32, 32): 255 there, 191 at (48, 32) and 0 from
    // 32 texels out. The min keeps the corners from going negative before the cast to an unsigned
    // byte.
    texel[0] = static_cast<uint8_t>((1.0f - std::min(dx * dx + dy * dy, 1.0f)) * 255.0f + 0.5f);
}

float AttenuationAt(int32_t x, int32_t width)
{
    // The last texel samples just below 1: 1023 / 1024 at width 1024.
    return LightAttenuation(static_cast<float>(x) / static_cast<float>(width));
}

void FillAttenuation16(uint8_t* texel, int32_t x, int32_t, int32_t width, int32_t)
{
    const uint16_t value = static_cast<uint16_t>(AttenuationAt(x, width) * 65535.0f + 0.5f);
    std::memcpy(texel, &value, sizeof(value));
}

void FillAttenuation8(uint8_t* texel, int32_t x, int32_t, int32_t width, int32_t)
{
    texel[0] = static_cast<uint8_t>(AttenuationAt(x, width) * 255.0f + 0.5f);
}

Texture2D* Clamped(Texture2D* texture)
{
    if (texture != nullptr)
    {
        texture->SetWrapMode(kWrapClamp);
        texture->ApplySettings();
    }
    return texture;
}

// The object has no texels yet: the caller initialises it and deletes it if that fails. `T` must
// match `classID`, as the cast is unchecked.
template <class T> T* NewHiddenObject(int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    if (object == nullptr)
        return nullptr;
    object->Reset();
    object->SetHideFlags(kBuiltinHideFlags);
    return object;
}

// A volume texture whose texels are given as colours, slices then rows then columns.
Texture3D* BuildTexture3D(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                          const std::vector<ColorRGBAf>& colors)
{
    auto* texture = NewHiddenObject<Texture3D>(ClassID::Texture3D);
    if (texture == nullptr)
        return nullptr;
    // SetPixels runs only after InitTexture succeeds; if either fails, the half-made object is
    // deleted here, since the caller sees only null.
    if (!texture->InitTexture(width, height, depth, format, false) ||
        !texture->SetPixels(static_cast<int32_t>(colors.size()), colors.data(), 0))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->Apply(false);
    return texture;
}

Texture3D* MakeDitherMask()
{
    // Slice i (and 15 - i, inverted) is opaque where the pattern is below i.
    static constexpr int kPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    std::vector<ColorRGBAf> texels(16 * 16);
    for (int slice = 0; slice < 8; ++slice)
    {
        for (int j = 0; j < 16; ++j)
        {
            // Slice i of the first half has i opaque texels and slice 15 - i has 16 - i: slice 0
            // is empty, 7 has 7, 8 has 9 and 15 is full.
            const float below = kPattern[j] < slice ? 1.0f : 0.0f;
            texels[slice * 16 + j] = ColorRGBAf{0.0f, 0.0f, 0.0f, below};
            texels[(15 - slice) * 16 + j] = ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f - below};
        }
    }
    Texture3D* texture = BuildTexture3D(4, 4, 16, kTexFormatAlpha8, texels);
    if (texture != nullptr)
    {
        // Linear filtering would blend the 0 and 1 alphas of neighbouring texels and slices into
        // values between.
        texture->SetFilterMode(kFilterPoint);
        texture->SetAnisoLevel(0);
        texture->ApplySettings();
    }
    return texture;
}

Cubemap* MakeDefaultCube()
{
    auto* cube = NewHiddenObject<Cubemap>(ClassID::Cubemap);
    if (cube == nullptr)
        return nullptr;
    if (!cube->InitTexture(1, 1, kTexFormatRGBA32, 0, 6))
    {
        DeleteObject(cube);
        return nullptr;
    }
    std::memset(cube->GetRawImageData(), 128, 6 * 4);
    cube->UpdateImageDataDontTouchMipmap();
    cube->SetWrapMode(kWrapClamp);
    cube->ApplySettings();
    return cube;
}

void MakeTextures()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    BuiltinTextureIDs& ids = g_Textures;
    ids.bump = IDOf(BuildTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 255, 127>, false));
    ids.white = IDOf(BuildTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<255, 255, 255, 255>, false));
    ids.black = IDOf(BuildTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<0, 0, 0, 0>, false));
    g_Generator.SetState(0, 1, 1812433254u, 1900727103u);
    ids.randomRotation = IDOf(BuildTexture2D(16, 16, kTexFormatRGBA32, &FillRandomRotation, false));
    ids.red = IDOf(BuildTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<255, 0, 0, 0>, true));
    ids.grey = IDOf(BuildTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 127, 127>, false));
    ids.greyRamp = IDOf(Clamped(BuildTexture2D(256, 2, kTexFormatRGBA32, &FillGreyRamp, false)));
    ids.halo = IDOf(Clamped(BuildTexture2D(64, 64, kTexFormatAlpha8, &FillHalo, false)));
    const bool wide = caps.supportsTextureFormat[kTexFormatAlpha16];
    // Format and fill function are chosen together, since one function writes two bytes per texel
    // and the other one.
    ids.attenuation = IDOf(Clamped(BuildTexture2D(1024, 1, wide ? kTexFormatAlpha16 : kTexFormatAlpha8,
                                                  wide ? &FillAttenuation16 : &FillAttenuation8, false)));
    ids.default2D = IDOf(BuildTexture2D(16, 16, kTexFormatRGBA32, &FillConstant<128, 128, 128, 128>, false));
    // Byte 128 as a fraction, to match the 2D and cube defaults.
    const float half = 128.0f / 255.0f;
    if (caps.has3DTextures)
        ids.default3D = IDOf(BuildTexture3D(1, 1, 1, kTexFormatRGBA32,
                                            std::vector<ColorRGBAf>(1, ColorRGBAf{half, half, half, half})));
    ids.defaultCube = IDOf(MakeDefaultCube());
    if (caps.has3DTextures)
        ids.ditherMask = IDOf(MakeDitherMask());
    // Set even when some textures failed, so they are not tried again before a cleanup.
    ids.made = true;
}

// The device's built-in vector named `name`, -1 when none.
int32_t BuiltinVectorIndex(const std::string& name)
{
    for (int32_t index = 0; const char* candidate = GetBuiltinVectorName(index); ++index)
    {
        if (name == candidate)
            return index;
    }
    return -1;
}

// Every built-in texture slot, in the order of the device's table, gets its texture (or is
// cleared) and writes its texel size into the slot's "<name>_TexelSize" vector.
void FillDeviceSlots()
{
    const BuiltinTextureIDs& ids = g_Textures;
    // The position is the slot number. The assert below checks only the count, so a reordering of
    // the device's table must be repeated here.
    const int32_t slotTextures[] = {ids.white,    ids.black,    ids.red,        ids.grey,          ids.grey,
                                    ids.greyRamp, ids.greyRamp, ids.bump,       ids.black,         ids.black,
                                    ids.black,    ids.black,    ids.ditherMask, ids.randomRotation};
    static_assert(std::size(slotTextures) == kBuiltinTextureCount);
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    for (int32_t slot = 0; slot < kBuiltinTextureCount; ++slot)
    {
        const int32_t vector = BuiltinVectorIndex(std::string(GetBuiltinTextureName(slot)) + "_TexelSize");
        values.textures[slot].SetTextureAndBuiltinTexelSize(Resolve(slotTextures[slot]), nullptr, vector);
    }
}
} // namespace

void InitializeBuiltinTextures()
{
    if (g_Textures.made)
        return;
    MakeTextures();
    FillDeviceSlots();
}

void CleanupBuiltinTextures()
{
    BuiltinShaderParamValues& values = GetBuiltinParamValues();
    // Slots are cleared before the deletion so that none keeps the ID of a texture that is gone.
    for (TexEnv& slot : values.textures)
        slot.SetTextureAndBuiltinTexelSize(nullptr, nullptr, -1);
    const BuiltinTextureIDs& ids = g_Textures;
    // Each texture is listed once, though several slots may share it, so each is deleted once.
    for (const int32_t id :
         {ids.white, ids.black, ids.red, ids.grey, ids.bump, ids.randomRotation, ids.greyRamp, ids.halo,
          ids.attenuation, ids.default2D, ids.default3D, ids.defaultCube, ids.ditherMask})
        DeleteObject(FindObjectInInstanceIDMap(id));
    g_Textures = BuiltinTextureIDs();
}

Texture2D* GetBuiltinWhiteTexture()
{
    return static_cast<Texture2D*>(Resolve(g_Textures.white));
}

Texture2D* GetBuiltinBlackTexture()
{
    return static_cast<Texture2D*>(Resolve(g_Textures.black));
}

Texture2D* GetBuiltinAttenuationTexture()
{
    return static_cast<Texture2D*>(Resolve(g_Textures.attenuation));
}

Texture2D* GetBuiltinHaloTexture()
{
    return static_cast<Texture2D*>(Resolve(g_Textures.halo));
}

TextureID GetBuiltinBlackTextureID()
{
    Texture* black = Resolve(g_Textures.black);
    return black != nullptr ? black->GetTextureID() : TextureID(0);
}

TextureID GetDefaultTextureID(int32_t dimension)
{
    int32_t id = 0;
    switch (dimension)
    {
    case kTexDim2D:
    case kTexDimAny:
        id = g_Textures.default2D;
        break;
    case kTexDim3D:
        id = g_Textures.default3D;
        break;
    case kTexDimCube:
        id = g_Textures.defaultCube;
        break;
    // 1D, none and values out of range have no default texture, so the ID stays 0.
    default:
        break;
    }
    Texture* texture = Resolve(id);
    return texture != nullptr ? texture->GetTextureID() : TextureID(0);
}

// `x` is expected to be 0 or more. At 0.5 the result is 1 / 13.5, about 0.074; at 0.82 the fade
// halves 1 / 21.5 to about 0.023. Without the fade the curve would jump from 1 / 26 to 0 just past
// x = 1.
float LightAttenuation(float x)
{
    // 0.8 x 0.8 in single precision, and the fade's divisor s - 1.
    constexpr float kFadeStart = 0.64000005f;
    // Equals kFadeStart - 1, so the fade factor is 1 at kFadeStart and 0 at x = 1.
    constexpr float kFadeDivisor = -0.35999995f;
    if (x > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * x);
    if (x < kFadeStart)
        return attenuation;
    return attenuation * ((x - kFadeStart) / kFadeDivisor + 1.0f);
}
