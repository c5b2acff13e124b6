/*
 * Carries a pass from its parsed contents to the device. ReadPassTags packs the light mode and
 * options, ValidatePass checks the device's abilities and creates the texture combiners, and
 * ApplyPass then sets state, programs and combiners and returns the channel map for the draw.
 * ComputeProgramKey hashes the values the active programs read. The channel map comes from the
 * text or is derived from state, stages and a property sheet. Passes are reference counted, and
 * their device resources can be released before the pass itself is.
 */
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/Graphics/Shaders/Assets/DrawScratch.h"
#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace ShaderKit
{
namespace
{
// ReadPassTags uses a name's index as the light mode's value, so the order has to match the light
// mode constants. The names are in upper case because the tag is converted before it is compared.
constexpr const char* kLightModeNames[kLightModeCount] = {
    "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

// Bindings pair a source channel with a vertex input, and the two are numbered separately: colour
// is 2 in both, but the normal is channel 1 and input 3.
constexpr int kPositionChannel = 0;
constexpr int kLitNormalChannel = 1;
constexpr int kColorChannel = 2;
constexpr int kPositionInput = 1;
constexpr int kColorInput = 2;
constexpr int kLitNormalInput = 3;

ShaderTagID LightModeTag()
{
    static const ShaderTagID tag = GetShaderTagID("LIGHTMODE");
    return tag;
}

// Serials start at 1 and go into the draw key, which keeps passes with equal program values apart.
uint32_t NextPassSerial()
{
    // Main thread.
    static uint32_t serial = 0;
    return ++serial;
}

// The constant colour is resolved to its value in this sheet, while the texture and matrix stay as
// names.
GfxTextureStage ToDeviceStage(const TextureStage& stage, const PropertySheet& sheet)
{
    GfxTextureStage device;
    device.textureName = stage.textureName;
    device.matrixName = stage.matrixName;
    device.colorCombiner = stage.combiners[0];
    device.alphaCombiner = stage.combiners[1];
    device.constantColor = stage.constantColor.Resolve(sheet);
    device.hasConstantColor = stage.hasConstantColor;
    return device;
}
} // namespace

// The shader's name fills the format's first placeholder and the pass name its second. A format
// with one placeholder may leave the pass name out.
void LogUnsupportedShader(const char* format, const char* passName)
{
    LogPrintf("WARNING: Shader ");
    LogPrintf(format, gCurrentShaderName.c_str(), passName);
}

const char* GetLightModeName(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

void TextureStage::LookupDimensionAndTexGen(const PropertySheet& sheet, int32_t* dimension,
                                            int32_t* texGenMode) const
{
    sheet.LookupTexEnvDimensionAndTexGen(FastPropertyName{textureName}, dimension, texGenMode);
}

Pass::Pass(PassType kind) : m_Serial(NextPassSerial()), m_Kind(kind) {}

Pass::~Pass()
{
    ReleaseDeviceResources();
}

// The last release deletes the pass, so a caller must not touch it after giving up its reference.
void Pass::Release()
{
    if (--m_RefCount == 0)
        VEXEL_DELETE(this, kMemShader);
}

void Pass::ReleaseDeviceResources()
{
    m_State.ReleasePrograms();
    if (m_TextureCombiners != nullptr)
    {
        // The device may already be gone at shutdown. The pointer is cleared either way, so a
        // second call, such as the destructor's, does not delete the combiners again.
        if (GfxDevice* device = GetGfxDevice())
            device->DeleteTextureCombiners(m_TextureCombiners);
        m_TextureCombiners = nullptr;
    }
}

ShaderTagID Pass::GetTag(ShaderTagID name) const
{
    const auto found = m_Tags.find(name);
    return found != m_Tags.end() ? found->second : -1;
}

bool Pass::IsShadowPass(ShaderTagID lightModeTag, ShaderTagID casterValue, ShaderTagID collectorValue) const
{
    const ShaderTagID value = GetTag(lightModeTag);
    // GetTag returns -1 for a missing tag. Without the first test, a caster or collector value of
    // -1 would match a pass that has no light mode.
    return value != -1 && (value == casterValue || value == collectorValue);
}

void Pass::SetProgram(int kind, Program* program)
{
    // The channels are added up over the stages, as GetChannels has to report what all of them
    // read.
    m_ProgramChannels |= m_State.SetProgram(kind, program);
}

void Pass::ComputeChannels(const PropertySheet& sheet)
{
    // A map given by the text is final, so the sheet has no influence on it.
    if (m_ChannelsFromText)
        return;
    m_Channels = VertexChannelMap();
    m_Channels.Bind(kPositionChannel, kPositionInput);
    if (m_State.lighting)
        m_Channels.Bind(kLitNormalChannel, kLitNormalInput);
    if (m_State.colorMaterial != 0)
        m_Channels.Bind(kColorChannel, kColorInput);
    // Each stage's tex-gen mode decides which channels its texture coordinates need. Both outputs
    // start at -1 to cover a texture the sheet does not know.
    for (size_t i = 0; i < m_TextureStages.size(); ++i)
    {
        int32_t dimension = -1;
        int32_t texGen = -1;
        m_TextureStages[i].LookupDimensionAndTexGen(sheet, &dimension, &texGen);
        BindTexGenChannels(m_Channels, texGen, static_cast<int>(i));
    }
    // A fragment program without a vertex program relies on fixed-function vertex processing for
    // its texture coordinates, so their channels have to be added here.
    const Program* fragment = m_State.GetProgram(kProgramKindFragment);
    if (fragment != nullptr && !m_State.HasProgram(kProgramKindVertex))
        fragment->AddTextureChannels(m_Channels, sheet);
}

uint32_t Pass::GetChannels(const PropertySheet& sheet)
{
    // The texture stages' tex-gen modes come from the sheet, so the map follows it.
    ComputeChannels(sheet);
    return m_Channels.channelMask | m_ProgramChannels;
}

// Sets the pass up on the device and returns the channels the geometry must supply, or null for a
// grab pass, which draws no geometry. The returned map belongs to the pass or its program.
const VertexChannelMap* Pass::ApplyPass(uint32_t key, const PropertySheet& sheet, const RuntimeShader* shader)
{
    if (m_Kind == kPassGrab)
    {
        ApplyGrabPass(m_GrabTextureName);
        return nullptr;
    }
    const VertexChannelMap* programChannels = m_State.Apply(key, sheet, shader);
    GfxDevice& device = *GetGfxDevice();
    // Asked after the state is applied, because that step can activate a shader. Combiners matter
    // only when fixed-function texturing is in use.
    if (!device.IsShaderActive())
        device.SetTextureCombiners(m_TextureCombiners, &sheet);
    if (programChannels != nullptr)
        return programChannels;
    // Derives the map on first use if nothing has computed or set one.
    if (m_Channels.targetMask == 0)
        ComputeChannels(sheet);
    return &m_Channels;
}

// Finds the variant for the global keywords and readies its parameter set for fog mode 0. Null
// means the stage has no program or no matching variant.
GpuProgramParameters* Pass::ActiveParameters(int kind) const
{
    Program* program = m_State.GetProgram(kind);
    SubProgram* variant = program != nullptr ? program->FindSubProgram(GlobalShaderKeywordSet()) : nullptr;
    if (variant == nullptr)
        return nullptr;
    GpuProgramParameters& set = variant->GetParameters(0);
    set.MakeReady();
    return &set;
}

// Looks at values, textures and buffers of the currently selected variants, so the answer can
// change with the global keywords.
bool Pass::ReadsProperty(int32_t name) const
{
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        const GpuProgramParameters* set = ActiveParameters(kind);
        if (set == nullptr)
            continue;
        if (set->FindParam(name, nullptr) != nullptr)
            return true;
        for (const GpuProgramParameters::TextureParameter& texture : set->GetTextureParams())
        {
            if (texture.name == name)
                return true;
        }
        for (const GpuProgramParameters::BufferParameter& buffer : set->GetBufferParams())
        {
            if (buffer.name == name)
                return true;
        }
    }
    return false;
}

// Packs a 12-byte header and the programs' parameter values into one scratch block and hashes it.
// With value sizes of 64 and 32 bytes the block is 12 + 64 + 32 = 108 bytes.
uint32_t Pass::ComputeProgramKey(const ShaderKeywordSet& keywords, const PropertySheet& sheet) const
{
    constexpr size_t kHeaderBytes = 12;
    GpuProgramParameters* params[kProgramKindCount] = {};
    size_t total = kHeaderBytes;
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        params[kind] = ActiveParameters(kind);
        // A negative size counts as zero, since converting it to size_t would give a huge total.
        if (params[kind] != nullptr)
            total += static_cast<size_t>(std::max(params[kind]->GetValuesSize(), 0));
    }
    DrawScratch scratch(total);
    uint8_t* const base = scratch.data();
    const uint32_t header[3] = {m_Serial, keywords.GetWord(0), keywords.GetWord(1)};
    std::memcpy(base, header, kHeaderBytes);
    uint8_t* out = base + kHeaderBytes;
    const PropertySheetValueSource values(sheet);
    for (GpuProgramParameters* set : params)
    {
        if (set == nullptr)
            continue;
        bool unresolved = false;
        out = set->PrepareValues(values, base, out, base + total, nullptr, &unresolved);
    }
    // Hashes up to where the last write ended, which leaves out any unused rest of the block.
    return HashDrawKey(base, static_cast<size_t>(out - base));
}

// Without a light mode tag, a lit pass counts as VERTEX and an unlit one as ALWAYS. An unknown
// name is logged and treated as ALWAYS.
int32_t ReadPassTags(Pass& pass)
{
    static const ShaderTagID requireOptionsTag = GetShaderTagID("REQUIREOPTIONS");
    int32_t lightMode = pass.GetState().lighting ? kLightModeVertex : kLightModeAlways;
    const ShaderTagID lightModeValue = pass.GetTag(LightModeTag());
    if (lightModeValue != -1)
    {
        const core::string text = GetShaderTagName(lightModeValue);
        const core::string upper = ToUpperASCIICopy(text);
        const char* const* found = std::find(std::begin(kLightModeNames), std::end(kLightModeNames), upper);
        if (found == std::end(kLightModeNames))
        {
            ErrorString(core::string("Invalid lightMode: ") + text);
            lightMode = kLightModeAlways;
        }
        else
            lightMode = static_cast<int32_t>(found - std::begin(kLightModeNames));
    }
    uint32_t options = 0;
    const ShaderTagID requireOptions = pass.GetTag(requireOptionsTag);
    // A substring search, so the option is also found in a longer list of values.
    if (requireOptions != -1 &&
        ToUpperASCIICopy(GetShaderTagName(requireOptions)).find("SOFTVEGETATION") != core::string::npos)
        options |= kPassOptionSoftVegetation;
    // The light mode takes the upper 16 bits and the options the lower: FORWARDBASE, index 4,
    // without options gives 0x00040000.
    pass.SetLightModeAndOptions(static_cast<uint32_t>(lightMode) << 16 | options);
    return lightMode;
}

// Returns whether the device can run the pass, logging the reason for a normal pass that fails. It
// also creates the combiners that ApplyPass uses.
bool ValidatePass(Pass& pass, const PropertySheet& defaults)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (pass.GetKind() == kPassGrab)
        return caps.hasRenderToTexture && caps.npotRenderTextureSupport > 0 && caps.hasGrabPass;

    const ShaderState& state = pass.GetState();
    // Without fixed-function hardware neither stage can be replaced, so both programs are
    // required.
    if (!caps.hasFixedFunction &&
        (!state.HasProgram(kProgramKindVertex) || !state.HasProgram(kProgramKindFragment)))
    {
        LogUnsupportedShader(
            "Unsupported: '%s' - Pass '%s' has no shader programs (Fixed-Function not supported)\n",
            pass.GetName().c_str());
        return false;
    }
    if (!state.IsSupported())
    {
        LogUnsupportedShader("Unsupported: '%s' - Pass '%s' shader state not supported\n",
                             pass.GetName().c_str());
        return false;
    }
    // Combiners left from an earlier validation are kept. Creating new ones would lose the pointer
    // to the old.
    if (pass.GetTextureCombiners() != nullptr)
        return true;

    dynamic_array<TextureStage>& stages = pass.GetTextureStages();
    dynamic_array<GfxTextureStage> deviceStages(kMemTempAlloc);
    deviceStages.reserve(stages.size());
    for (const TextureStage& stage : stages)
        deviceStages.push_back(ToDeviceStage(stage, defaults));
    const bool readsColors = (pass.GetChannelMap().channelMask & (1u << kColorChannel)) != 0;
    // Any of these can supply or use a vertex colour, which the combiners have to take into
    // account.
    const bool needsLighting =
        state.lighting || state.HasProgram(kProgramKindVertex) || readsColors || state.colorMaterial != 0;
    TextureCombiners* combiners =
        GetGfxDevice()->CreateTextureCombiners(static_cast<int32_t>(deviceStages.size()), deviceStages.data(),
                                               &defaults, needsLighting, state.separateSpecular);
    // From here the pass owns the combiners, and ReleaseDeviceResources deletes them.
    pass.SetTextureCombiners(combiners);
    if (combiners == nullptr)
    {
        LogUnsupportedShader("Unsupported: '%s' - Invalid texture combiner\n");
        return false;
    }
    return true;
}
} // namespace ShaderKit
