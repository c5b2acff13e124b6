/*
 * Turns a pass's values into device state for a draw, resolving each against a property sheet. The
 * four Make descriptor methods clamp resolved values into codes, and these descriptors create the
 * cached device objects and also verify them. Apply runs the draw path in a fixed order: fog
 * first, then variant choice and program parameters, then fixed-function values, then the blend,
 * depth, raster and stencil objects found by key. CollectStateProperties must have run for the
 * current values before per-draw keys mean anything, because it fills the list they hash. The
 * cache's first entry has a special role: it is judged for device support, serves as the fallback
 * for unknown keys, and is not evicted.
 */
#include "Runtime/Graphics/Shaders/Assets/ShaderState.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/Graphics/Shaders/Assets/DrawScratch.h"
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace ShaderKit
{
namespace
{
// Names just the factors that the support test compares; ToCode can yield any code from 0 to
// kBlendFactorLast.
enum BlendFactor : int32_t
{
    kBlendDstColor = 2,
    kBlendSrcColor = 3,
    kBlendOneMinusDstColor = 4,
    kBlendOneMinusSrcColor = 6,
    kBlendFactorLast = 10,
};
// Codes from kBlendOpFirstLogical to kBlendOpLast are logical operations; 0 needs no device
// capability.
enum BlendOp : int32_t
{
    kBlendOpSub = 1,
    kBlendOpRevSub = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
    kBlendOpFirstLogical = 5,
    kBlendOpLast = 20,
};
constexpr int32_t kCompareLast = 8;
constexpr int32_t kStencilOpLast = 7;
constexpr int32_t kCullFront = 1;
constexpr int32_t kCullOff = 0;

// A value as an enumeration code: NaN gives the default, anything else is clamped as a
// float (a cast of an out-of-range float is undefined) and truncated toward zero.
int32_t ToCode(float value, int32_t last, int32_t rootDefault)
{
    // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would
    // hand it on to the cast.
    if (std::isnan(value))
        return rootDefault;
    // With last = 8, 9.7 gives 8, 2.9 gives 2 and -3 gives 0.
    return static_cast<int32_t>(std::clamp(value, 0.0f, static_cast<float>(last)));
}

// A stencil mask keeps the low 8 bits of the saturated integer; NaN gives all bits.
uint8_t ToMask(float value)
{
    if (std::isnan(value))
        return 0xFF;
    // The mask wraps rather than clamps: 255 stays 255, 256 gives 0, 300 gives 44 and -1 gives
    // 255.
    return static_cast<uint8_t>(DoubleToIntSaturated(value) & 0xFF);
}

// Replaces NaN only; an infinity passes through unchanged.
float FiniteOrZero(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

// A value that names a property never counts as constant, even if the property currently holds
// `expected`, since another sheet may give it a different value.
bool IsConstant(const FloatVal& value, float expected)
{
    return value.name == -1 && value.value == expected;
}

ColorRGBAf ToColor(const Vector4f& v)
{
    return ColorRGBAf{v.x, v.y, v.z, v.w};
}

bool IsGlslRenderer(GfxDeviceRenderer renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES2Family ||
           renderer == kGfxRendererOpenGLES30;
}

// The stencil operations of one side, resolved.
void FillStencilSide(const StencilOps& ops, const PropertySheet& sheet, int32_t& comparison, int32_t& pass,
                     int32_t& fail, int32_t& depthFail)
{
    // A NaN comparison becomes 8 (Always) and a NaN operation 0 (Keep), the same as the defaults
    // of StencilOps, so a bad value leaves that part of the test inert.
    comparison = ToCode(ops.comparison.Resolve(sheet), kCompareLast, 8);
    pass = ToCode(ops.pass.Resolve(sheet), kStencilOpLast, 0);
    fail = ToCode(ops.fail.Resolve(sheet), kStencilOpLast, 0);
    depthFail = ToCode(ops.depthFail.Resolve(sheet), kStencilOpLast, 0);
}

// Holds an empty sheet for states judged before any sheet exists.
const PropertySheet& GlobalOrEmptySheet()
{
    if (const PropertySheet* global = GetGlobalPropertySheet())
        return *global;
    // Built on the first call that finds no global sheet, and kept, so the returned reference
    // stays valid.
    static NeverDestroyed<PropertySheet> empty;
    return empty.Get();
}
} // namespace

// A side reading any property is not default, so its stencil test is enabled even when the
// property resolves to Always and Keep.
bool StencilOps::IsDefault() const
{
    return IsConstant(comparison, 8.0f) && IsConstant(pass, 0.0f) && IsConstant(fail, 0.0f) &&
           IsConstant(depthFail, 0.0f);
}

uint32_t ComputeStateKey(const dynamic_array<int32_t>& propertyNames, const PropertySheet& sheet)
{
    if (propertyNames.empty())
        return 0;
    const size_t bytes = propertyNames.size() * sizeof(float);
    // The floats are packed in list order, so two keys are comparable only when they come from the
    // same property list.
    DrawScratch scratch(bytes);
    float* values = reinterpret_cast<float*>(scratch.data());
    PropertySource source;
    for (size_t i = 0; i < propertyNames.size(); ++i)
        values[i] = sheet.LookupFloat(FastPropertyName{propertyNames[i]}, &source);
    return HashDrawKey(values, bytes);
}

ShaderState::~ShaderState()
{
    ReleasePrograms();
}

uint32_t ShaderState::SetProgram(int kind, Program* program)
{
    if (program == nullptr)
        return 0;
    if (!program->IsSupported())
    {
        // Nothing clears this mark: once one program is refused, IsSupported answers false for
        // this state from then on, whatever is set later.
        m_ProgramUnusable = true;
        return 0;
    }
    // The new reference is taken before the old one is dropped, so setting the program already
    // held cannot release its last reference in between.
    program->AddRef();
    if (m_Programs[kind] != nullptr)
        m_Programs[kind]->Release();
    m_Programs[kind] = program;
    return program->ComputeChannelsAndShadowFlag();
}

void ShaderState::ReleasePrograms()
{
    // Iterates by reference so that the slots themselves become null; a second call, such as the
    // destructor's after an explicit release, then does nothing.
    for (Program*& program : m_Programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

// Each NaN fallback equals the member's own default, so an unusable number acts as if the value
// had not been written.
GfxBlendStateDesc ShaderState::MakeBlendDesc(const PropertySheet& sheet) const
{
    GfxBlendStateDesc desc;
    desc.srcBlend = ToCode(srcBlend.Resolve(sheet), kBlendFactorLast, 1);
    desc.dstBlend = ToCode(dstBlend.Resolve(sheet), kBlendFactorLast, 0);
    desc.srcBlendAlpha = ToCode(srcBlendAlpha.Resolve(sheet), kBlendFactorLast, 1);
    desc.dstBlendAlpha = ToCode(dstBlendAlpha.Resolve(sheet), kBlendFactorLast, 0);
    desc.blendOp = ToCode(blendOp.Resolve(sheet), kBlendOpLast, 0);
    desc.blendOpAlpha = ToCode(blendOpAlpha.Resolve(sheet), kBlendOpLast, 0);
    // The write mask is clamped, not masked: 16 gives 15, all channels, rather than 0.
    desc.renderTargetWriteMask = ToCode(colorMask.Resolve(sheet), 15, 15);
    desc.alphaTest = ToCode(alphaTest.Resolve(sheet), kCompareLast, 0);
    // Any non-zero number turns this on, negative ones included; NaN leaves it off.
    desc.alphaToMask = FiniteOrZero(alphaToMask.Resolve(sheet)) != 0.0f ? 1 : 0;
    return desc;
}

GfxDepthStateDesc ShaderState::MakeDepthDesc(const PropertySheet& sheet) const
{
    GfxDepthStateDesc desc;
    const float write = depthWrite.Resolve(sheet);
    // NaN counts as writing, in line with the default of 1, so FiniteOrZero would give the wrong
    // answer here.
    desc.depthWrite = std::isnan(write) || write != 0.0f;
    desc.depthFunc = ToCode(depthTest.Resolve(sheet), kCompareLast, 4);
    return desc;
}

GfxRasterStateDesc ShaderState::MakeRasterDesc(const PropertySheet& sheet) const
{
    GfxRasterStateDesc desc;
    desc.cullMode = ToCode(cull.Resolve(sheet), 2, 2);
    // The constant bias is a saturated integer, while the slope bias below stays a float.
    desc.depthBias = DoubleToIntSaturated(depthBias.Resolve(sheet));
    desc.slopeScaledDepthBias = FiniteOrZero(slopeDepthBias.Resolve(sheet));
    return desc;
}

GfxStencilStateDesc ShaderState::MakeStencilDesc(const PropertySheet& sheet) const
{
    GfxStencilStateDesc desc;
    desc.readMask = ToMask(stencil.readMask.Resolve(sheet));
    desc.writeMask = ToMask(stencil.writeMask.Resolve(sheet));
    // Both comparisons start at Always, so a side that is not filled in below lets everything pass
    // when the other side enables the stencil.
    desc.stencilFuncFront = desc.stencilFuncBack = 8;
    const StencilOps* front = &stencil.front;
    const StencilOps* back = &stencil.back;
    if (!stencil.both.IsDefault())
    {
        // The both-faces set stands for the faces that are drawn.
        const int32_t cullMode = ToCode(cull.Resolve(sheet), 2, 2);
        // Culling front faces leaves back faces drawn, so `both` replaces `back`; with culling off
        // it replaces both sides, otherwise `front`. It replaces a side's whole set, and the side
        // that is not drawn keeps its own.
        if (cullMode == kCullFront)
            back = &stencil.both;
        else if (cullMode == kCullOff)
            front = back = &stencil.both;
        else
            front = &stencil.both;
    }
    // Only a non-default side enables the stencil; masks or a reference value alone do not.
    if (!front->IsDefault())
    {
        FillStencilSide(*front, sheet, desc.stencilFuncFront, desc.stencilPassOpFront,
                        desc.stencilFailOpFront, desc.stencilZFailOpFront);
        desc.stencilEnable = true;
    }
    if (!back->IsDefault())
    {
        FillStencilSide(*back, sheet, desc.stencilFuncBack, desc.stencilPassOpBack, desc.stencilFailOpBack,
                        desc.stencilZFailOpBack);
        desc.stencilEnable = true;
    }
    return desc;
}

bool ShaderState::IsSupported() const
{
    if (m_ProgramUnusable)
        return false;
    // Before any entry exists the descriptor is computed directly, so support can be judged
    // without creating device objects.
    const GfxBlendStateDesc desc =
        m_Cache.empty() ? MakeBlendDesc(GlobalOrEmptySheet()) : m_Cache[0].blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Only these pairings need the capability: a source factor taken from the source colour, or a
    // destination factor taken from the destination colour.
    const bool colorFactors = desc.srcBlend == kBlendSrcColor || desc.srcBlend == kBlendOneMinusSrcColor ||
                              desc.dstBlend == kBlendDstColor || desc.dstBlend == kBlendOneMinusDstColor;
    if (colorFactors && !caps.hasBlendSrcDstColorFactors)
        return false;
    // Compares resolved codes, so alpha values written separately but equal to the colour ones
    // need no capability.
    const bool separateAlpha = desc.srcBlendAlpha != desc.srcBlend || desc.dstBlendAlpha != desc.dstBlend ||
                               desc.blendOpAlpha != desc.blendOp;
    if (separateAlpha && !caps.hasSeparateAlphaBlend)
        return false;
    for (int32_t op : {desc.blendOp, desc.blendOpAlpha})
    {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSubtract)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    return desc.blendOp < kBlendOpFirstLogical || caps.hasBlendLogicOps;
}

void ShaderState::CollectStateProperties(const PropertySheet& defaults, dynamic_array<int32_t>& shaderList)
{
    // Starting afresh lets this run again after the values or `defaults` change; `shaderList` is
    // only added to, as it gathers names from several callers.
    m_StateProperties.clear();
    m_PerDrawKey = false;
    // Must hold every value the four Make methods read. One left out would not alter a per-draw
    // key when its property changes. The alpha-test and stencil references are absent because they
    // are handed over at bind time and are in no descriptor.
    const FloatVal* const values[] = {
        &alphaTest,
        &srcBlend,
        &dstBlend,
        &srcBlendAlpha,
        &dstBlendAlpha,
        &colorMask,
        &alphaToMask,
        &blendOp,
        &blendOpAlpha,
        &depthWrite,
        &depthTest,
        &cull,
        &depthBias,
        &slopeDepthBias,
        &stencil.readMask,
        &stencil.writeMask,
        &stencil.both.comparison,
        &stencil.both.pass,
        &stencil.both.fail,
        &stencil.both.depthFail,
        &stencil.front.comparison,
        &stencil.front.pass,
        &stencil.front.fail,
        &stencil.front.depthFail,
        &stencil.back.comparison,
        &stencil.back.pass,
        &stencil.back.fail,
        &stencil.back.depthFail,
    };
    for (const FloatVal* value : values)
    {
        const FastPropertyName name{value->name};
        // Constants (-1) and built-in names contribute nothing to the key.
        if (name.index == -1 || name.IsBuiltin())
            continue;
        // The order of first appearance is kept, and it is the order ComputeStateKey hashes in.
        // Two values reading one property add a single entry.
        if (std::find(m_StateProperties.begin(), m_StateProperties.end(), name.index) ==
            m_StateProperties.end())
            m_StateProperties.push_back(name.index);
        if (!defaults.HasFloat(name))
            m_PerDrawKey = true;
    }
    for (int32_t name : m_StateProperties)
    {
        if (std::find(shaderList.begin(), shaderList.end(), name) == shaderList.end())
            shaderList.push_back(name);
    }
}

// Rebuilds the descriptors from `sheet` and compares them with those the objects were made from,
// which is what tells colliding keys apart.
bool ShaderState::Matches(const StateObjects& entry, const PropertySheet& sheet) const
{
    return entry.blend->sourceState == MakeBlendDesc(sheet) &&
           entry.depth->sourceState == MakeDepthDesc(sheet) &&
           entry.raster->sourceState == MakeRasterDesc(sheet) &&
           entry.stencil->sourceState == MakeStencilDesc(sheet);
}

// Only makes the entry; GetStateObjects stores it. Needs a current device.
StateObjects ShaderState::MakeStateObjects(uint32_t key, const PropertySheet& sheet) const
{
    GfxDevice& device = *GetGfxDevice();
    StateObjects entry;
    entry.key = key;
    entry.blend = device.CreateBlendState(MakeBlendDesc(sheet));
    entry.depth = device.CreateDepthState(MakeDepthDesc(sheet));
    entry.raster = device.CreateRasterState(MakeRasterDesc(sheet));
    entry.stencil = device.CreateStencilState(MakeStencilDesc(sheet));
    return entry;
}

// The answer refers into m_Cache, so use it before another call can add or remove an entry.
const StateObjects& ShaderState::GetStateObjects(uint32_t key, const PropertySheet& sheet)
{
    for (const StateObjects& entry : m_Cache)
    {
        if (entry.key == key && Matches(entry, sheet))
            return entry;
    }
    // Per-draw keys would grow the cache without end: the oldest entry after the first (the
    // global sheet's, which IsSupported judges) makes room.
    if (m_Cache.size() >= kMaxStateObjectEntries)
        m_Cache.erase(m_Cache.begin() + 1);
    // At the limit of 64, entry 1 has just been erased, leaving 63, and this brings the count back
    // to 64.
    m_Cache.push_back(MakeStateObjects(key, sheet));
    return m_Cache.back();
}

const StateObjects& ShaderState::EntryForKey(uint32_t key, const PropertySheet& sheet)
{
    // The caller's key is ignored here, because it does not cover properties the shader does not
    // declare.
    if (m_PerDrawKey)
        return GetStateObjects(ComputeStateKey(m_StateProperties, sheet), sheet);
    const StateObjects* found = nullptr;
    // A single entry with the key is accepted without comparing descriptors, which spares
    // rebuilding them for each draw. If two entries carry key 7, the second one met hands the
    // choice to GetStateObjects, which compares values.
    for (const StateObjects& entry : m_Cache)
    {
        if (entry.key != key)
            continue;
        // Only keys that collided have two entries: then the values decide.
        if (found != nullptr)
            return GetStateObjects(key, sheet);
        found = &entry;
    }
    if (found != nullptr)
        return *found;
    // A key without an entry draws with the first entry's objects; new ones are made here only for
    // an empty cache. Entries for material keys therefore have to be made through GetStateObjects
    // beforehand.
    return m_Cache.empty() ? GetStateObjects(key, sheet) : m_Cache[0];
}

void ShaderState::ChoosePrograms(const RuntimeShader* shader, SubProgram* chosen[kProgramKindCount]) const
{
    bool failed = false;
    const ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        chosen[kind] = m_Programs[kind] != nullptr ? m_Programs[kind]->FindSubProgram(keywords) : nullptr;
        // A kind with no program is no failure; a program with no variant for the active keywords
        // is.
        failed |= m_Programs[kind] != nullptr && chosen[kind] == nullptr;
    }
    // A GLSL text holds both stages; its fragment half alone cannot run.
    const GfxDevice* device = GetGfxDevice();
    SubProgram* fragment = chosen[kProgramKindFragment];
    if (chosen[kProgramKindVertex] == nullptr && fragment != nullptr &&
        fragment->GetGpuProgram() != nullptr && device != nullptr && IsGlslRenderer(device->GetRenderer()))
        failed = true;
    if (!failed)
        return;
    // On failure all kinds are replaced together, so the pass's own variants are never mixed with
    // the error pass's. Without an error pass every kind ends up null.
    const Pass* errorPass = GetErrorShaderPass();
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        const Program* program = errorPass != nullptr ? errorPass->GetState().GetProgram(kind) : nullptr;
        // Takes the first variant regardless of keywords, so this choice cannot fail on them.
        chosen[kind] =
            program != nullptr && program->GetSubProgramCount() > 0 ? program->GetSubProgram(0) : nullptr;
    }
    RecordProgramFailure(shader);
}

void ShaderState::SetPrograms(GfxDevice& device, SubProgram* const chosen[kProgramKindCount],
                              const PropertySheet& sheet) const
{
    GpuProgram* programs[kShaderTypeCount] = {};
    for (int kind = 0; kind < kProgramKindCount; ++kind)
        programs[kind] = chosen[kind] != nullptr ? chosen[kind]->GetGpuProgram() : nullptr;
    // Such a device gets the sheet itself, so no values are laid out here.
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(programs, &sheet);
        return;
    }
    auto& threadable = static_cast<GfxThreadableDevice&>(device);
    const GfxDeviceRenderer renderer = device.GetRenderer();
    // Reads the fog mode back from the device, so Apply must have set fog before this runs. Other
    // renderers use parameter set 0 for every mode.
    const int fogMode = renderer == 0 || IsGlslRenderer(renderer)
                            ? std::clamp<int>(device.GetFogParams().mode, 0, kProgramFogModeCount - 1)
                            : 0;
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    size_t offsets[kShaderTypeCount] = {};
    size_t total = 0;
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        if (chosen[kind] == nullptr)
            continue;
        GpuProgramParameters& set = chosen[kind]->GetParameters(fogMode);
        if (set.GetStatus() != GpuProgramParameters::kStatusReady)
        {
            // A fog mode's own set starts as fog mode 0's parameters.
            GpuProgramParameters& base = chosen[kind]->GetParameters(0);
            // Copies only into a set that is still empty, so parameters it already has are kept;
            // the pointer test rules out copying set 0 onto itself.
            if (&set != &base && set.GetValueParams().empty() && set.GetTextureParams().empty())
                set = base;
            set.MakeReady();
        }
        // The mode's program object, where the device keeps one per fog mode, exists before
        // its values are laid out and drawn.
        threadable.CreateShaderParameters(programs[kind], set, fogMode);
        params[kind] = &set;
        // With value sizes 20 and 40, the first starts at 0 and the second at 32, and the total
        // becomes 80.
        offsets[kind] = total;
        // Each program's values start 16-byte aligned.
        total += (static_cast<size_t>(std::max(set.GetValuesSize(), 0)) + 15) & ~size_t{15};
    }
    // One block serves all programs, which is why the sizes are summed in a first loop and the
    // values written in a second.
    DrawScratch scratch(total);
    uint8_t* const base = scratch.data();
    const PropertySheetValueSource values(sheet);
    const uint8_t* buffers[kShaderTypeCount] = {};
    for (int kind = 0; kind < kProgramKindCount; ++kind)
    {
        // A program without values keeps a null buffer but still passes its parameters.
        if (params[kind] == nullptr || params[kind]->GetValuesSize() < 1)
            continue;
        GpuProgramParameters& set = chosen[kind]->GetParameters(fogMode);
        uint8_t* start = base + offsets[kind];
        bool unresolved = false;
        set.PrepareValues(values, start, start, start + set.GetValuesSize(), nullptr, &unresolved);
        buffers[kind] = start;
    }
    // The buffers point into `scratch`, so this call must come before it goes out of scope.
    threadable.SetShadersThreadable(programs, params, buffers);
}

const VertexChannelMap* ShaderState::Apply(uint32_t key, const PropertySheet& sheet,
                                           const RuntimeShader* shader)
{
    GfxDevice& device = *GetGfxDevice();
    int32_t effectiveFog = fogMode;
    // Only -1 asks the scene; a pass's own mode, including 0 for off, overrides it.
    if (effectiveFog == kFogModeFromScene)
    {
        const auto getSceneFogMode = HookSlot<ShaderSceneHooks>::Get().getSceneFogMode;
        effectiveFog = getSceneFogMode != nullptr ? getSceneFogMode() : 0;
    }
    if (effectiveFog != 0)
    {
        GfxFogParams fog;
        fog.mode = effectiveFog;
        fog.color = ToColor(fogColor.Resolve(sheet));
        fog.start = fogStart.Resolve(sheet);
        fog.end = fogEnd.Resolve(sheet);
        fog.density = fogDensity.Resolve(sheet);
        device.EnableFog(fog);
    }
    else
        device.DisableFog();

    SubProgram* chosen[kProgramKindCount];
    // `chosen` may now hold the error pass's variants, and everything below that reads it follows
    // that choice.
    ChoosePrograms(shader, chosen);
    SetPrograms(device, chosen, sheet);

    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // Tests the pass's own program rather than the chosen variant, so material colours are also
    // set when the error pass stands in.
    if (lighting || m_Programs[kProgramKindVertex] != nullptr)
        device.SetMaterial(ToColor(ambient.Resolve(sheet)), ToColor(diffuse.Resolve(sheet)),
                           ToColor(specular.Resolve(sheet)), ToColor(emission.Resolve(sheet)),
                           shininess.Resolve(sheet));
    device.SetColor(ToColor(constantColor.Resolve(sheet)));

    const StateObjects& entry = EntryForKey(key, sheet);
    // The reference values travel beside the objects, so draws differing only in them share a
    // cache entry.
    device.SetBlendState(entry.blend, alphaTestReference.Resolve(sheet));
    device.SetDepthState(entry.depth);
    device.SetRasterState(entry.raster);
    device.SetStencilState(entry.stencil, DoubleToIntSaturated(stencilReference.Resolve(sheet)));
    // The map belongs to the variant actually chosen, which after a failure is the error pass's.
    return chosen[kProgramKindVertex] != nullptr ? &chosen[kProgramKindVertex]->GetChannels() : nullptr;
}
} // namespace ShaderKit
