#pragma once

// A procedural material's inputs: their records and the rules that turn a value set from
// scripts, presets or the animation clock into the value stored and sent to the kit.

#include <cstddef>
#include <cstdint>
#include <set>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Each record's stored form is its fields in declaration order (ProceduralMaterial.cpp).
struct SubstanceValue
{
    float scalar[4] = {0, 0, 0, 0};
    // Instance ID of a Texture2D (image inputs), 0 for none; stored as a reference.
    int32_t texture = 0;
    DECLARE_SERIALIZE(SubstanceValue)
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    core::string text;
    DECLARE_SERIALIZE(SubstanceEnumItem)
};

enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNoHint = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputCached = 0x4,
    kSubstanceInputApplyNext = 0x8,
    kSubstanceInputClamp = 0x10,
};

struct SubstanceInput
{
    core::string name;
    core::string label;
    core::string group;
    // The type shown to scripts: 7 enumeration, 8 texture.
    int32_t type = 0;
    SubstanceValue value;
    // The kit's value type (SubstanceInputType).
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0;
    core::vector<core::string> componentLabels;
    float minimum = 0;
    float maximum = 0;
    float step = 0;
    core::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = 0;
    // Package UIDs of the outputs the input affects.
    std::set<uint32_t> alteredTexturesUID;
    DECLARE_SERIALIZE(SubstanceInput)
};

constexpr int32_t kSubstanceScriptTypeEnum = 7;
constexpr int32_t kSubstanceScriptTypeTexture = 8;

// Components of an internal type: 1, 2, 3, 4, 1, none, none, none, 2, 3, 4; none above 10.
int SubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);

// Brings a value into the input's domain: an enumeration keeps only item values (else the
// first item's), integer types round half up, and with kSubstanceInputClamp every component
// is held within minimum..maximum. Float to integer conversions saturate (NaN gives 0).
void NormalizeSubstanceValue(const SubstanceInput& input, SubstanceValue& value);

// Stores a normalised value; true (and kSubstanceInputChanged set) only when it differs from
// the one held: the texture for a texture input, the components bytewise otherwise.
bool StoreSubstanceValue(SubstanceInput& input, const SubstanceValue& value);

// Index of the first item whose value is scalar[0] toward zero; -1 when none.
int GetSubstanceEnumIndex(const SubstanceInput& input);

// The engine texture format a kit image request is converted to, and whether the kit wants
// 16-bit channels; false for codes without one.
bool MapSubstanceImageFormat(uint8_t code, TextureFormat& format, bool& widen);

// Widens the 8-bit channels of an RGBA32 (channels 4) or RGB24 (channels 3) image of
// pixelCount pixels into four 16-bit channels a pixel (v x 257). RGB24 reads exactly
// pixelCount x 3 bytes and writes 0 as the fourth channel.
void WidenSubstanceChannels(const uint8_t* pixels, size_t pixelCount, int channels, uint16_t* wide);
