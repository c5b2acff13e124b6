#pragma once

// One pass of a sub-shader: its render state, vertex channel map, tags (light mode and
// options read from them), fixed-function texture stages with the device's combiner object,
// and for a grab pass the texture it writes. Passes are shared between sub-shaders (copies
// from a fallback, resolved use-passes, the error shader's default pass) by a plain
// reference count. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

struct TextureCombiners;

namespace ShaderKit
{
class RuntimeShader;

using ShaderTagMap = core::map<ShaderTagID, ShaderTagID, kMemShader>;

enum PassType : int32_t
{
    kPassNormal = 0,
    kPassUse = 1,
    kPassGrab = 2,
};

enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount
};

// The upper-case name of a light mode ("ALWAYS" ... "SHADOWCOLLECTOR").
const char* GetLightModeName(int32_t lightMode);

// One fixed-function texture stage (a SetTexture statement).
struct TextureStage
{
    int32_t textureName = -1;
    // -1 for none.
    int32_t matrixName = -1;
    uint32_t combiners[2] = {};
    VectorVal constantColor;
    bool hasConstantColor = false;

    // The dimension and tex-gen mode of the stage's texture in the sheet; -1 and -1 when
    // the sheet has no such texture.
    void LookupDimensionAndTexGen(const PropertySheet& sheet, int32_t* dimension, int32_t* texGenMode) const;
};

// Bit of the options in a pass's light-mode word: it needs soft vegetation.
constexpr uint32_t kPassOptionSoftVegetation = 1;

class Pass
{
public:
    explicit Pass(PassType kind);
    // Through Release only: holders share the pass.
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    // Destroys the pass with the last reference.
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    // Releases the programs and the combiner object (before the device goes).
    void ReleaseDeviceResources();

    // Draws nothing: sets the state for a draw and answers the channel map to draw with (null
    // for a grab pass).
    const VertexChannelMap* ApplyPass(uint32_t key, const PropertySheet& sheet, const RuntimeShader* shader);
    // The channels the pass reads (its map's, refreshed for `sheet`, and its programs').
    uint32_t GetChannels(const PropertySheet& sheet);
    const VertexChannelMap& GetChannelMap() const { return m_Channels; }
    // The bindings a text wrote; without them the map is computed on first use.
    void SetChannelMap(const VertexChannelMap& channels)
    {
        m_Channels = channels;
        m_ChannelsFromText = true;
    }

    // The key of the pass's programs for a draw with `keywords` (a material's shadow passes):
    // the pass's serial and the keywords, then the values `sheet` gives the parameters of the
    // variants the active global keywords select.
    uint32_t ComputeProgramKey(const ShaderKeywordSet& keywords, const PropertySheet& sheet) const;
    uint32_t GetSerial() const { return m_Serial; }
    // Whether a program the active global keywords select reads `name` (a value, texture or
    // buffer parameter): a material's shadow keys change only with such names.
    bool ReadsProperty(int32_t name) const;

    // Whether the "LIGHTMODE" tag (by ID) has one of two values (by ID).
    bool IsShadowPass(ShaderTagID lightModeTag, ShaderTagID casterValue, ShaderTagID collectorValue) const;

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    PassType GetKind() const { return m_Kind; }
    const core::string& GetName() const { return m_Name; }
    void SetName(core::string_view name) { m_Name = name; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    // The tag value's ID, -1 when the pass has no such tag.
    ShaderTagID GetTag(ShaderTagID name) const;
    uint32_t GetLightModeAndOptions() const { return m_LightModeAndOptions; }
    void SetLightModeAndOptions(uint32_t value) { m_LightModeAndOptions = value; }
    int32_t GetLightMode() const { return static_cast<int32_t>(m_LightModeAndOptions >> 16); }
    // Program kind `kind`'s program, taking a reference; adds its channels to the pass's.
    void SetProgram(int kind, Program* program);

    dynamic_array<TextureStage>& GetTextureStages() { return m_TextureStages; }
    TextureCombiners* GetTextureCombiners() const { return m_TextureCombiners; }
    void SetTextureCombiners(TextureCombiners* combiners) { m_TextureCombiners = combiners; }
    // -1: "_GrabTexture".
    int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int32_t name) { m_GrabTextureName = name; }

private:
    void ComputeChannels(const PropertySheet& sheet);
    // The ready parameters of the variant of program kind `kind` that the active global
    // keywords select; null without one.
    GpuProgramParameters* ActiveParameters(int kind) const;

    ShaderState m_State;
    // Tells passes apart in program keys: distinct for every pass made.
    uint32_t m_Serial;
    VertexChannelMap m_Channels;
    bool m_ChannelsFromText = false;
    uint32_t m_ProgramChannels = 0;
    core::string m_Name;
    PassType m_Kind;
    dynamic_array<TextureStage> m_TextureStages{kMemShader};
    TextureCombiners* m_TextureCombiners = nullptr;
    int32_t m_RefCount = 1;
    uint32_t m_LightModeAndOptions = 0;
    ShaderTagMap m_Tags;
    int32_t m_GrabTextureName = -1;
};

// The console's two lines of a shader that cannot run: "WARNING: Shader ", then `format`
// with the name of the shader being built and `passName`.
void LogUnsupportedShader(const char* format, const char* passName = nullptr);

// Reads the pass's "LIGHTMODE" and "REQUIREOPTIONS" tags into its light-mode word; the light
// mode. An unknown light mode logs "Invalid lightMode: " and the value, and counts as ALWAYS.
int32_t ReadPassTags(Pass& pass);
// Whether the pass can run on this device (messages name the shader being built).
bool ValidatePass(Pass& pass, const PropertySheet& defaults);
} // namespace ShaderKit
