#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/ShellClearColor.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/TextureParamsGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kBlendZero = 0;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kCompareDisabled = 0;
constexpr int32_t kCompareGreater = 5;
constexpr float kLowGreaterAlphaRef = 0.01f;
constexpr int32_t kFullColorMask = 15;
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimensionCube = 4;

// Stores the rectangle; true when it changed.
bool StoreRect(int32_t (&rect)[4], int32_t x, int32_t y, int32_t width, int32_t height)
{
    const bool changed = rect[0] != x || rect[1] != y || rect[2] != width || rect[3] != height;
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
    return changed;
}

GLenum TextureTarget(int32_t dimension)
{
    return dimension == kDimensionCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}
} // namespace

GfxDeviceGLES20::GfxDeviceGLES20()
{
    SetCurrentDeviceStateGLES20(&m_State);
    SetCurrentDeviceStateGLES(&m_State.shared);
    LogPrintf("Creating OpenGLES2.0 graphics device\n");
    InvalidateState();
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_BackBufferColor = &m_Targets.backBufferColor;
    m_BackBufferDepth = &m_Targets.backBufferDepth;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
    if (m_Immediate.quadIndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_Immediate.quadIndexBuffer);
        GL().glDeleteBuffers(1, &m_Immediate.quadIndexBuffer);
    }
    if (GetCurrentDeviceStateGLES20() == &m_State)
    {
        SetCurrentDeviceStateGLES20(nullptr);
        SetCurrentDeviceStateGLES(nullptr);
    }
}

void GfxDeviceGLES20::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf{-1.0f, -1.0f, -1.0f, -1.0f};
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_State.shared.fixedFunction.Reset();
    m_State.shared.activeProgram = 0;
    m_State.cache = CachedStateGLES{};
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
    if (m_Immediate.quadIndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_Immediate.quadIndexBuffer);
        GL().glDeleteBuffers(1, &m_Immediate.quadIndexBuffer);
        m_Immediate.quadIndexBuffer = 0;
    }
    m_Immediate.Reset();
    DisableAllVertexAttributesGLES20();
    m_State.ApplyFrontFace();
    m_State.transformDirty = kAllTransformsDirty;
    m_CurrentBlend = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;

    if (IsGfxDevice())
    {
        m_Targets.isBound = false;
        BindPendingRenderTargets();
    }

    GfxDepthStateDesc depth;
    depth.depthWrite = false;
    depth.depthFunc = kCompareDisabled;
    m_CurrentDepth = m_StateObjects.GetDepthState(depth);
    const GLFunctions& gl = GL();
    gl.glDepthFunc(GL_NEVER);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    ResetBuiltinVectorsGLES(m_BuiltinParamValues);
}

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    InitBackBuffer();
    BindPendingRenderTargets();
    if (!m_Targets.ColorSurfaceAcceptsColor())
        clearFlags &= ~kGfxClearColor;
    const GLFunctions& gl = GL();
    GLbitfield mask = 0;
    if (clearFlags & kGfxClearColor)
    {
        if (m_State.cache.colorMask != kFullColorMask)
        {
            gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.cache.colorMask = kFullColorMask;
            m_CurrentBlend = nullptr;
        }
        gl.glClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearDepth)
    {
        GfxDepthStateDesc writeAll;
        writeAll.depthWrite = true;
        writeAll.depthFunc = kCompareDisabled;
        m_CurrentDepth = m_StateObjects.GetDepthState(writeAll);
        gl.glDepthFunc(GL_NEVER);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDepthMask(GL_TRUE);
        gl.glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & kGfxClearStencil)
    {
        gl.glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl.glClear(mask);
}

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return m_StateObjects.GetBlendState(desc);
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return m_StateObjects.GetDepthState(desc);
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return m_StateObjects.GetStencilState(desc);
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return m_StateObjects.GetRasterState(desc);
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    CachedStateGLES& cache = m_State.cache;
    if (state == m_CurrentBlend && alphaRef == cache.alphaRef)
        return;
    m_CurrentBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLFunctions& gl = GL();
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                          desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;

    int32_t mask = m_Targets.ColorSurfaceAcceptsColor() ? desc.renderTargetWriteMask : 0;
    if (mask != 0 && mask != kFullColorMask && caps.gles.needsColorMaskWorkaround && !blendOff &&
        m_Targets.ActiveColorSurfaceIsMultisampled())
        mask = kFullColorMask;
    if (mask != cache.colorMask)
    {
        gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        cache.colorMask = mask;
    }

    if (blendOff)
    {
        if (cache.blendEnabled != 0)
        {
            gl.glDisable(GL_BLEND);
            cache.blendEnabled = 0;
        }
    }
    else
    {
        const GLint src = BlendFactorGLES(desc.srcBlend);
        const GLint dst = BlendFactorGLES(desc.dstBlend);
        const GLint srcAlpha = BlendFactorGLES(desc.srcBlendAlpha);
        const GLint dstAlpha = BlendFactorGLES(desc.dstBlendAlpha);
        if (src != cache.srcBlend || dst != cache.dstBlend || srcAlpha != cache.srcBlendAlpha ||
            dstAlpha != cache.dstBlendAlpha)
        {
            gl.glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
            cache.srcBlend = src;
            cache.dstBlend = dst;
            cache.srcBlendAlpha = srcAlpha;
            cache.dstBlendAlpha = dstAlpha;
        }
        const GLint op = BlendOperationGLES(desc.blendOp);
        const GLint opAlpha = BlendOperationGLES(desc.blendOpAlpha);
        const auto isMinMax = [](int32_t code) { return code == kBlendOpMin || code == kBlendOpMax; };
        const bool minMax = isMinMax(desc.blendOp) || isMinMax(desc.blendOpAlpha);
        if ((op != cache.blendOp || opAlpha != cache.blendOpAlpha) && (!minMax || caps.hasBlendMinMax))
        {
            gl.glBlendEquationSeparate(op, opAlpha);
            cache.blendOp = op;
            cache.blendOpAlpha = opAlpha;
        }
        if (cache.blendEnabled != 1)
        {
            gl.glEnable(GL_BLEND);
            cache.blendEnabled = 1;
        }
    }

    int32_t alphaFunc = desc.alphaTest;
    if (caps.gles.disableAlphaTestForLowGreater && alphaFunc == kCompareGreater &&
        alphaRef <= kLowGreaterAlphaRef)
        alphaFunc = kCompareDisabled;
    uint8_t& cachedFunc = m_State.shared.fixedFunction.alphaFunc;
    if (caps.gles.hasAlphaTestQCOM && (alphaFunc != cachedFunc || alphaRef != cache.alphaRef))
    {
        if (alphaFunc == kCompareDisabled)
        {
            gl.glDisable(GL_ALPHA_TEST_QCOM);
        }
        else
        {
            gl.ext.alphaFuncQCOM(CompareFunctionGLES(alphaFunc, kCompareOffGLES20), alphaRef);
            gl.glEnable(GL_ALPHA_TEST_QCOM);
        }
    }
    cachedFunc = static_cast<uint8_t>(alphaFunc);
    cache.alphaRef = alphaRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    SetRasterStateGLES(state, m_CurrentRaster, m_State.cache);
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    SetDepthStateGLES(state, m_CurrentDepth);
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    SetStencilStateGLES(state, stencilRef, m_CurrentStencil, m_State.cache);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    if (m_State.StoreUserBackface(enable))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES20::SetNormalizationBackface(int32_t normalization, bool backface)
{
    if (m_State.StoreNormalizationBackface(normalization, backface))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.SetWorldMatrix(matrix);
}

void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.SetViewMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.SetProjectionMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // The cache is refreshed lazily; the record stays logically constant.
    out = const_cast<DeviceStateGLES20&>(m_State).UpdateWorldView(
        m_BuiltinParamValues.matrices[kShaderMatView]);
}

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_State.StoreFFLighting(on, separateSpecular, colorMaterial);
}

void GfxDeviceGLES20::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse,
                                  const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess)
{
    m_State.StoreMaterial(ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceGLES20::SetColor(const ColorRGBAf& color)
{
    StoreColorGLES(m_State.cache.color, color, false);
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES20::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (StoreRect(m_State.cache.viewport, x, y, width, height) && m_Targets.isBound)
        GL().glViewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int32_t* values) const
{
    std::copy(m_State.cache.viewport, m_State.cache.viewport + 4, values);
}

void GfxDeviceGLES20::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CachedStateGLES& cache = m_State.cache;
    if (cache.scissorEnabled != 1)
    {
        GL().glEnable(GL_SCISSOR_TEST);
        cache.scissorEnabled = 1;
    }
    if (StoreRect(cache.scissor, x, y, width, height) && m_Targets.isBound)
        GL().glScissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    if (m_State.cache.scissorEnabled != 0)
    {
        GL().glDisable(GL_SCISSOR_TEST);
        m_State.cache.scissorEnabled = 0;
    }
}

void GfxDeviceGLES20::GetScissorRect(int32_t* values) const
{
    std::copy(m_State.cache.scissor, m_State.cache.scissor + 4, values);
}

void GfxDeviceGLES20::SetTexture(ShaderType, int32_t unit, int32_t, TextureID texture, int32_t dimension,
                                 float)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES)
        return;
    const GLint name = static_cast<GLint>(GetTextureIDHashMap().Get(texture));
    CachedStateGLES& cache = m_State.cache;
    const GLFunctions& gl = GL();
    if (cache.activeTextureUnit != unit)
    {
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        cache.activeTextureUnit = unit;
    }
    FFStateGLES& ff = m_State.shared.fixedFunction;
    FFTextureUnitGLES& record = m_State.Unit(unit);
    if (unit < ff.textureUnitCount && record.boundTexture == name)
        return;
    if (dimension == kDimensionCube || dimension == kDimension2D)
        gl.glBindTexture(TextureTarget(dimension), static_cast<GLuint>(name));
    ff.textureUnitCount = std::max(ff.textureUnitCount, unit + 1);
    record.boundTexture = name;
    record.dimension = dimension;
    if (record.texGen == -1)
        record.SetTexGen(kTexGenNone);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                       int32_t anisoLevel, bool hasMipMap, int32_t)
{
    TextureIDHashMap& names = GetTextureIDHashMap();
    const GLFunctions& gl = GL();
    if (names.Get(texture) == 0)
    {
        GLuint name = 0;
        gl.glGenTextures(1, &name);
        names.Register(texture, name);
    }
    constexpr float kNoBias = INFINITY;
    SetTexture(kShaderFragment, 0, 0, texture, dimension, kNoBias);
    ApplyTextureParamsGLES(TextureTarget(dimension), filter, wrap, anisoLevel, hasMipMap);
    GetRealGfxDevice()->SetTexture(kShaderFragment, 0, 0, 0, kDimension2D, kNoBias);
}

void GfxDeviceGLES20::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                          const float matrix[16])
{
    m_State.StoreTextureTransform(unit, dimension, texGen, identity, matrix);
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(const TextureCombiners& combiners,
                                                    const TexEnvData* textures, const Vector4f* colors)
{
    ApplyTextureCombinersGLES(*this, m_State, combiners, textures, colors);
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
}

TextureCombiners* GfxDeviceGLES20::CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                                          const ShaderKit::PropertySheet*, bool needsLighting,
                                                          bool separateSpecular)
{
    return CreateTextureCombinersGLES(stageCount, stages, needsLighting, separateSpecular);
}

void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           const GpuProgramParameters* const params[kShaderTypeCount],
                                           const uint8_t* const paramsBuffer[kShaderTypeCount])
{
    SelectGlslProgramGLES(programs, params, paramsBuffer, m_Program, m_ProgramParams, m_ProgramValues);
}

void GfxDeviceGLES20::CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params,
                                             int32_t fogMode)
{
    CreateShaderParametersGLES(program, params, fogMode);
}

void GfxDeviceGLES20::DisableLights(int32_t firstLight)
{
    m_State.DisableLights(m_BuiltinParamValues, firstLight);
}

void GfxDeviceGLES20::SetLight(int32_t light, const GfxVertexLight& data)
{
    m_State.StoreLight(m_BuiltinParamValues, light, data);
}

void GfxDeviceGLES20::SetAmbient(const ColorRGBAf& ambient)
{
    m_State.StoreAmbient(m_BuiltinParamValues, ambient);
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode != kGfxFogDisabled)
    {
        m_FogParams.mode = kGfxFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = VEXEL_NEW(GLES2VBO, kMemGfxDevice);
    RegisterVBO(vbo);
    return vbo;
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    return GetDynamicGLES2VBO();
}

DynamicGLES2VBO& GfxDeviceGLES20::GetDynamicGLES2VBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = VEXEL_NEW(DynamicGLES2VBO, kMemGfxDevice);
    return *m_DynamicVBO;
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, size_t, int32_t, int32_t, int32_t,
                                      TextureFormat, int32_t, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    TextureIDHashMap& names = GetTextureIDHashMap();
    const GLuint name = names.Get(texture);
    if (name == 0)
        return;
    UnregisterGLTextureMemory(texture);
    GL().glDeleteTextures(1, &name);
    for (int unit = 0; unit < kMaxTextureUnitsGLES; ++unit)
    {
        if (m_State.Unit(unit).boundTexture == static_cast<GLint>(name))
            m_State.Unit(unit) = FFTextureUnitGLES{};
    }
    names.Erase(texture);
}

void* GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    return reinterpret_cast<void*>(uintptr_t(GetTextureIDHashMap().Get(texture)));
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    m_Targets.backBufferColor.clearOnBind = true;
    m_Targets.backBufferDepth.clearOnBind = true;
    m_Targets.pending = m_Targets.backBufferSet;
    m_Targets.isBound = false;
    constexpr float kScale = 1.0f / 255.0f;
    const ColorRGBAf shellColor{kGfxDeviceGLESClearColor[0] * kScale, kGfxDeviceGLESClearColor[1] * kScale,
                                kGfxDeviceGLESClearColor[2] * kScale, kGfxDeviceGLESClearColor[3] * kScale};
    Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, shellColor, 1.0f, 0);
}

void GfxDeviceGLES20::EndFrame()
{
    if (m_Targets.bound.depth == &m_Targets.backBufferDepth)
        DiscardBoundSurfaces(false, true);
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentToScreen()
{
    ++m_PresentStats.frames;
    PresentScreenFrame(m_PresentStats, GetFrameStats());
}

void GfxDeviceGLES20::ResetFrameStats()
{
    GfxThreadableDevice::ResetFrameStats();
    m_PresentStats = GfxFrameStats{};
}

void GfxDeviceGLES20::FinishRendering()
{
    GL().glFinish();
}

bool GfxDeviceGLES20::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    const GLFunctions& gl = GL();
    gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return gl.glGetError() == GL_NO_ERROR;
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int32_t unit) const
{
    return m_Program == nullptr && m_State.UnitReadsPositions(unit);
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int32_t unit) const
{
    return m_Program == nullptr && m_State.UnitReadsNormals(unit);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen() const
{
    return m_Program == nullptr && m_State.TexGenPositionMask() != 0;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen() const
{
    return m_Program == nullptr && m_State.TexGenNormalMask() != 0;
}

void GfxDeviceGLES20::ReloadResources()
{
    ForEachVBO([](VBO& vbo) { vbo.MarkBuffersLost(); });
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateDeviceBuffers();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    m_FFPrograms.Clear();
    ClearFramebufferCache();
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES20()
{
    InitGraphicsCapsGLES20(GetGraphicsCaps());
    InstallGlslProgramHooks();
    return VEXEL_NEW(GfxDeviceGLES20, kMemGfxDevice);
}
