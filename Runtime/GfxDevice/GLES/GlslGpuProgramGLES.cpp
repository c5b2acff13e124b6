/*
 * Turns one GLSL text into a linked program for fog mode 0 and, on demand, a fog-patched copy for
 * a further mode. Arrays indexed by fog mode hold the shaders, program, uniform cache and
 * locations; a program handle of 0 means that the mode is not built. The constructor fixes the
 * parameter order from mode 0, and variants are matched to it by name, so one block of recorded
 * values serves them too. GetFogVariant must have built a variant before ApplyGpuProgram can pick
 * it; until then mode 0 is used.
 */
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslAttributes.h"
#include "Runtime/GfxDevice/GLES/GlslCompile.h"
#include "Runtime/GfxDevice/GLES/GlslProgramText.h"
#include "Runtime/GfxDevice/GLES/GlslUniforms.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderFogPatch.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
constexpr int32_t kGlslProgramKind = 6;

bool UsesVertexTextures(const core::string& vertexText)
{
    return vertexText.find("texture2D") != core::string::npos ||
           vertexText.find("tex2D") != core::string::npos;
}

// Rewrites, in place and keeping the length, the cube-map level-of-detail functions some
// drivers refuse: answers whether anything changed.
bool RewriteTextureCubeLod(core::string& text)
{
    // Each replacement has exactly the length of the word it replaces (17 and 18 characters, the
    // first padded with spaces), so the rest of the text keeps its position and the search can
    // resume right after it.
    bool changed = false;
    const auto replaceAll = [&](const char* from, const char* to)
    {
        const size_t length = std::strlen(from);
        for (size_t at = text.find(from); at != core::string::npos; at = text.find(from, at + length))
        {
            text.replace(at, length, to);
            changed = true;
        }
    };
    replaceAll("textureCubeLodEXT", "textureCubeLod   ");
    replaceAll("textureCubeGradEXT", "textureCubeGradARB");
    return changed;
}

// What the uniform callback needs: the parameters learned from mode 0, and an array of locations
// that runs parallel to their value parameters.
struct VariantContext
{
    GpuProgramParameters& params;
    GLint* locations;
};

// Matches one uniform of a fog variant to the parameters of mode 0. Samplers get their unit at
// once, built-in values are relocated inside the parameters, and other values have their location
// written to the slot of the same name. A name that mode 0 does not have is passed over.
void RecordVariantUniform(const GlslUniformInfo& uniform, void* context)
{
    auto& variant = *static_cast<VariantContext*>(context);
    // A uniform inside a constant buffer is not set through a location, so there is nothing to
    // record.
    if (uniform.constantBuffer != -1)
        return;
    FastPropertyName name;
    name.Init(uniform.name);
    if (uniform.shape == GlslUniformInfo::kSampler)
    {
        // The variant samples each texture on the unit fog mode 0 gave it.
        for (const GpuProgramParameters::TextureParameter& texture : variant.params.GetTextureParams())
        {
            // glUniform1i writes to the program in use, so the variant must be current while the
            // uniforms are walked.
            if (texture.name == name.index)
                GL().glUniform1i(uniform.location, texture.index);
        }
        return;
    }
    // A 4x4 matrix is looked up as 4 rows of 4, a three-component vector as 1 row of 3.
    const int rows = uniform.shape == GlslUniformInfo::kMatrix ? uniform.size : 1;
    if (variant.params.RelocateBuiltinParam(uniform.name, uniform.location, rows, uniform.size))
        return;
    const dynamic_array<GpuProgramParameters::ValueParameter>& valueParams = variant.params.GetValueParams();
    for (size_t i = 0; i < valueParams.size(); ++i)
    {
        if (valueParams[i].name == name.index)
            variant.locations[i] = uniform.location;
    }
}
} // namespace

GlslGpuProgramGLES::GlslGpuProgramGLES(core::string_view text, GpuProgramCreationRecord& record)
{
    m_ProgramKind = kGlslProgramKind;
    if (text.empty())
        return;
    // Unsupported until proven otherwise: the early returns below rely on this, and only the last
    // line clears it.
    m_NotSupported = true;
    m_Programs[0] = GL().glCreateProgram();
    const GlslProgramTexts texts = SplitGlslProgramText(text);
    VertexChannelMap* channelMap = record.CreateChannelMap();
    record.filled = 1;
    if (!CompileAndLink(0, texts.vertex, texts.fragment, channelMap))
    {
        LogPrintf("Warning: Creation of shader '%s' failed.", gCurrentShaderName.c_str());
        return;
    }
    // The texts are kept only once mode 0 has linked. GetFogVariant takes an empty m_SourceText as
    // a sign that no variants can be made.
    m_VertexText = texts.vertex;
    m_SourceText = texts.fragment;

    GpuProgramParameters* params = record.CreateParameters();
    BindUniformsAndBlocks(m_Programs[0], *params, true, record.usedProperties);
    // The parameters' order is fixed from here on, so the fog variants can map them.
    params->MakeReady();
    AllocateUniformCache(m_UniformCaches[0], *params, -1, -1);
    if (static_cast<int32_t>(params->GetTextureParams().size()) > GetGraphicsCaps().maxTexUnits)
    {
        LogPrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.",
                  gCurrentShaderName.c_str());
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    for (int mode = 0; mode < kFogModeCount; ++mode)
        DeleteVariant(mode);
}

// Clears the handles as well as deleting the objects, so the mode reads as not built afterwards
// and a second call deletes nothing. It also serves to clean up a variant that failed halfway.
void GlslGpuProgramGLES::DeleteVariant(int fogMode)
{
    const GLFunctions& gl = GL();
    if (m_VertexShaders[fogMode] != 0)
        gl.glDeleteShader(m_VertexShaders[fogMode]);
    if (m_FragmentShaders[fogMode] != 0)
        gl.glDeleteShader(m_FragmentShaders[fogMode]);
    if (m_Programs[fogMode] != 0)
        gl.glDeleteProgram(m_Programs[fogMode]);
    m_VertexShaders[fogMode] = m_FragmentShaders[fogMode] = m_Programs[fogMode] = 0;
    m_UniformCaches[fogMode].Free();
}

// Mode 0 derives its locations from the text and fills the channel map. A variant copies them from
// the linked mode 0 program instead, so the channel map recorded for mode 0 fits it as well.
bool GlslGpuProgramGLES::BindAttributes(int fogMode, const core::string& vertexText,
                                        VertexChannelMap* channelMap)
{
    if (fogMode == 0)
    {
        VertexChannelMap scratch;
        return BindGlslAttributes(m_Programs[0], vertexText, channelMap != nullptr ? *channelMap : scratch);
    }
    CopyAttributeBindings(m_Programs[0], m_Programs[fogMode]);
    return true;
}

// Tries the cached binary first and falls back to compiling the texts. Expects m_Programs[fogMode]
// to exist already. On failure the objects made so far stay in the arrays, and their deletion is
// left to DeleteVariant.
bool GlslGpuProgramGLES::CompileAndLink(int fogMode, const core::string& vertexText,
                                        const core::string& fragmentText, VertexChannelMap* channelMap)
{
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLuint program = m_Programs[fogMode];
    const core::string cachePath = caps.gles.hasBinaryShaderCache
                                       ? GetShaderBinaryCachePath(vertexText, fragmentText, fogMode)
                                       : core::string();
    // The attributes are bound even for a cached binary because this step also fills the channel
    // map, which loading the binary does not do. If the load fails, they are bound again below.
    if (!cachePath.empty() && IsFileCreated(cachePath) && BindAttributes(fogMode, vertexText, channelMap) &&
        LoadProgramBinary(program, cachePath))
        return true;

    if (caps.gles.maxVertexTextureUnits == 0 && UsesVertexTextures(vertexText))
    {
        ErrorString(Format("GLES20: %s:\n", gCurrentShaderName.c_str()));
        ErrorString("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }

    m_VertexShaders[fogMode] = gl.glCreateShader(GL_VERTEX_SHADER);
    if (!BindAttributes(fogMode, vertexText, channelMap))
        return false;
    // The result is not tested here: a failure has printed its log, and the link below then fails
    // on the uncompiled shader.
    CompileGlslShader(m_VertexShaders[fogMode], kGlslLogVertex, vertexText.c_str());

    m_FragmentShaders[fogMode] = gl.glCreateShader(GL_FRAGMENT_SHADER);
    core::string fragment = InsertFragmentPrecision(fragmentText, caps.gles.useHighpFragmentPrecision);
    const bool fragmentCompiled =
        CompileGlslShader(m_FragmentShaders[fogMode], kGlslLogFragment, fragment.c_str());
    // The second attempt is made only after a real compile failure, on a driver flagged for it,
    // and with one of the two names present. It reuses the same shader object, whose source is
    // replaced, and the link decides whether it worked.
    if (!fragmentCompiled && caps.gles.fixTextureCubeLodEXT &&
        (fragment.find("textureCubeLodEXT") != core::string::npos ||
         fragment.find("textureCubeGradEXT") != core::string::npos))
    {
        LogPrintf("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        LogPrintf("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        LogPrintf(
            "replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a "
            "workaround.\n");
        RewriteTextureCubeLod(fragment);
        CompileGlslShader(m_FragmentShaders[fogMode], kGlslLogFragment, fragment.c_str());
    }

    gl.glAttachShader(program, m_VertexShaders[fogMode]);
    gl.glAttachShader(program, m_FragmentShaders[fogMode]);
    if (!LinkGlslProgram(program))
        return false;
    StoreProgramBinary(program, cachePath);
    return true;
}

// Returns the mode whose program can be used: fogMode itself when its variant exists or has just
// been built, otherwise 0. A failure is remembered in m_FogFailed, so a broken variant costs one
// attempt rather than one per call.
int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParameters& params)
{
    if (fogMode <= 0 || fogMode >= kFogModeCount)
        return 0;
    if (m_FogFailed[fogMode] || m_SourceText.empty())
        return 0;
    if (m_Programs[fogMode] != 0)
        return fogMode;
    // Patching edits its arguments, so it works on copies and leaves the stored texts clean for
    // the other fog modes.
    core::string vertex = m_VertexText;
    core::string fragment = m_SourceText;
    if (!PatchFogIntoGLSLProgram(vertex, fragment, fogMode, FogVaryingsFit(vertex)))
    {
        LogPrintf("failed to patch fog code into shader");
        m_FogFailed[fogMode] = true;
        return 0;
    }
    m_Programs[fogMode] = GL().glCreateProgram();
    if (!CompileAndLink(fogMode, vertex, fragment, nullptr))
    {
        DeleteVariant(fogMode);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    LearnVariantUniforms(fogMode, params);
    return fogMode;
}

// Finds where the variant keeps each value that mode 0 knows, then sizes its uniform cache. Needs
// parameters whose order is already final, since locations are stored by index.
void GlslGpuProgramGLES::LearnVariantUniforms(int fogMode, GpuProgramParameters& params)
{
    const GLuint program = m_Programs[fogMode];
    UseProgram(program);
    dynamic_array<GLint>& locations = m_VariantLocations[fogMode];
    // A parameter the variant does not use keeps -1, a location that GL ignores when a uniform is
    // set.
    locations.resize_initialized(params.GetValueParams().size(), -1);
    VariantContext context{params, locations.data()};
    ForEachGlslUniform(program, GetGraphicsCaps().gles.useUniformBlocksForFixedFunction,
                       &RecordVariantUniform, &context);
    m_FogParamsLocation[fogMode] = GL().glGetUniformLocation(program, "_vexel_FogParams");
    m_FogColorLocation[fogMode] = GL().glGetUniformLocation(program, "_vexel_FogColor");
    GLint highest = std::max(m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    for (size_t i = 0; i < locations.size(); ++i)
    {
        // Only single-row values count towards the cache size. With a highest location of 7 the
        // cache gets 8 entries; with no location found it is -1 and the cache gets 0.
        if (params.GetValueParams()[i].rowCount == 1)
            highest = std::max(highest, locations[i]);
    }
    m_UniformCaches[fogMode].Allocate(highest + 1);
}

// Makes the program for the device's current fog mode current and sends it the recorded values,
// textures and fog. The values must be laid out as params describes: the uniform data first, then
// one TexEnvData record per texture. Returns the fog mode actually used.
int GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* values)
{
    if (m_Programs[0] == 0)
        return 0;
    GfxDevice* device = GetGfxDevice();
    int fogMode = device != nullptr ? device->GetFogParams().mode : 0;
    // A mode that is out of range or whose variant was not built falls back to the program without
    // fog.
    if (fogMode < 0 || fogMode >= kFogModeCount || m_Programs[fogMode] == 0)
        fogMode = 0;
    UseProgram(m_Programs[fogMode]);
    UniformCache& cache = m_UniformCaches[fogMode];
    const GLint* locations = GetVariantLocations(fogMode);
    const uint8_t* textures = SetBuiltinUniforms(cache, params, values, locations);
    for (const GpuProgramParameters::TextureParameter& texture : params.GetTextureParams())
    {
        TexEnvData data;
        // Copied out because the byte buffer promises no alignment for the structure.
        std::memcpy(&data, textures, sizeof(data));
        textures += kTextureParamBytes;
        if (device != nullptr)
            device->ApplyTexEnvToUnit(texture.index, data);
    }
    // A non-zero mode can only have come from a device, so the pointer needs no test from here on.
    if (fogMode == 0)
        return 0;
    const GfxFogParams& fog = device->GetFogParams();
    cache.SetUniformByDimension(false, m_FogColorLocation[fogMode], &fog.color, 4);
    float scale = 0.0f;
    float offset = 0.0f;
    if (fogMode == kGfxFogLinear)
    {
        // With start 10 and end 60 the inverse is 0.02, so scale is -0.02 and offset 1.2: distance
        // * scale + offset runs from 1 at 10 to 0 at 60. A range of nearly zero gives 0 for both
        // instead of dividing by it.
        const float range = fog.end - fog.start;
        const float inverse = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        scale = -inverse;
        offset = fog.end * inverse;
    }
    const float fogParams[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, scale, offset};
    cache.SetUniformByDimension(false, m_FogParamsLocation[fogMode], fogParams, 4);
    return fogMode;
}

// Decides by the vertex slot alone; the other slots are not looked at. The value bytes are copied,
// so the caller may reuse its buffer, but the program and parameters are only pointed to and must
// outlive their use.
void SelectGlslProgramGLES(GpuProgram* const programs[kShaderTypeCount],
                           const GpuProgramParameters* const params[kShaderTypeCount],
                           const uint8_t* const paramsBuffer[kShaderTypeCount], GlslGpuProgramGLES*& program,
                           const GpuProgramParameters*& parameters, dynamic_array<uint8_t>& values)
{
    auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(programs[kShaderVertex]);
    if (glsl == nullptr || params[kShaderVertex] == nullptr)
    {
        program = nullptr;
        parameters = nullptr;
        values.clear();
        return;
    }
    program = glsl;
    parameters = params[kShaderVertex];
    const auto size = static_cast<size_t>(parameters->GetValuesSize());
    values.resize_uninitialized(size);
    if (size != 0 && paramsBuffer[kShaderVertex] != nullptr)
        std::memcpy(values.data(), paramsBuffer[kShaderVertex], size);
}

void CreateShaderParametersGLES(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode)
{
    // The returned mode is not needed: the variant stays in the program, where ApplyGpuProgram
    // finds it. Programs of another kind are left alone.
    if (auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(program))
        glsl->GetFogVariant(std::max(fogMode, 0), params);
}

GpuProgram* CreateGlslGpuProgramGLES(const char* source, GpuProgramCreationRecord& record)
{
    return VEXEL_NEW(GlslGpuProgramGLES, kMemShader, source, record);
}

void InstallGlslProgramHooks()
{
    // Static, so the table stays valid after this function returns.
    static constexpr GlslProgramHooks kHooks{.createGlslProgram = &CreateGlslGpuProgramGLES};
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    HookSlot<GlslProgramHooks>::Install(kHooks);
}
