#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/ShellClearColor.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/TextureParamsGLES.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/GLES3VBO.h"
#include "Runtime/GfxDevice/opengles30/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kBlendZero = 0;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kCompareDisabled = 0;
constexpr int32_t kFullColorMask = 15;
constexpr int32_t kDimensionAny = 1;
// The whole surface, whatever its size: the frame's first clear covers it all.
constexpr GLsizei kWholeSurface = 4096;

// The texture target of a dimension; 0 for none (0, 1 and 5).
GLenum TextureTarget(int32_t dimension)
{
    switch (dimension)
    {
    case 2:
        return GL_TEXTURE_2D;
    case 3:
        return GL_TEXTURE_3D;
    case 4:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return 0;
    }
}

void StoreRect(int32_t (&rect)[4], int32_t x, int32_t y, int32_t width, int32_t height)
{
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
}

} // namespace

GfxDeviceGLES30::GfxDeviceGLES30()
{
    SetCurrentDeviceStateGLES30(&m_State);
    SetCurrentDeviceStateGLES(&m_State.shared);
    LogPrintf("Creating OpenGL ES 3.0 graphics device\n");
    InvalidateState();
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
    m_DefaultColor = CreateDefaultColorSurfaceGLES30();
    m_DefaultDepth = CreateDefaultDepthSurfaceGLES30();
    SetBackBufferColorSurface(m_DefaultColor);
    SetBackBufferDepthSurface(m_DefaultDepth);
    GLint bound = 0;
    GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    m_State.backBufferFramebuffer = static_cast<GLuint>(bound);
    GLint depthBits = 0;
    GL().glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_FramebufferDepthFormat = depthBits == 0 ? 0 : depthBits == 16 ? 1 : 2;
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    ReleaseTransformFeedbackSkinningPrograms();
    m_FFPrograms.Clear();
    m_State.uniformBuffers.Clear();
    VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
    m_Immediate.ResetRecord();
    if (m_State.framebufferCache != nullptr)
    {
        DestroyFramebufferCacheGLES30(*m_State.framebufferCache);
        VEXEL_DELETE(m_State.framebufferCache, kMemGfxDevice);
    }
    VEXEL_DELETE(m_DefaultColor, kMemGfxDevice);
    VEXEL_DELETE(m_DefaultDepth, kMemGfxDevice);
    if (GetCurrentDeviceStateGLES30() == &m_State)
    {
        SetCurrentDeviceStateGLES30(nullptr);
        SetCurrentDeviceStateGLES(nullptr);
    }
}

void GfxDeviceGLES30::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf{-1.0f, -1.0f, -1.0f, -1.0f};
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_State.shared.fixedFunction.Reset();
    m_State.shared.activeProgram = 0;
    m_State.cache = CachedStateGLES{};
    m_State.uniformBuffers.ForgetBindingSlots();
    m_State.currentFramebuffer = nullptr;
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
    m_Immediate.ResetRecord();
    DisableAllVertexAttributesGLES30();
    m_State.ApplyFrontFace();
    m_State.transformDirty = kAllTransformsDirty;
    m_CurrentBlend = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;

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

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    if (!ActiveTargetTakesColor())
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

DeviceBlendState* GfxDeviceGLES30::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return m_StateObjects.GetBlendState(desc);
}

DeviceDepthState* GfxDeviceGLES30::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return m_StateObjects.GetDepthState(desc);
}

DeviceStencilState* GfxDeviceGLES30::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return m_StateObjects.GetStencilState(desc);
}

DeviceRasterState* GfxDeviceGLES30::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return m_StateObjects.GetRasterState(desc);
}

void GfxDeviceGLES30::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    CachedStateGLES& cache = m_State.cache;
    if (state == m_CurrentBlend && alphaRef == cache.alphaRef)
        return;
    m_CurrentBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    const GLFunctions& gl = GL();
    const int32_t mask = ActiveTargetTakesColor() ? desc.renderTargetWriteMask : 0;
    if (mask != cache.colorMask)
    {
        gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        cache.colorMask = mask;
    }
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                          desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;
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
        // Min and max are core here: no capability decides.
        const GLint op = BlendOperationGLES(desc.blendOp);
        const GLint opAlpha = BlendOperationGLES(desc.blendOpAlpha);
        if (op != cache.blendOp || opAlpha != cache.blendOpAlpha)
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

    const auto alphaFunc = static_cast<uint8_t>(desc.alphaTest);
    uint8_t& cachedFunc = m_State.shared.fixedFunction.alphaFunc;
    if (GetGraphicsCaps().gles.hasAlphaTestQCOM && (alphaFunc != cachedFunc || alphaRef != cache.alphaRef))
    {
        if (alphaFunc == kCompareDisabled)
        {
            gl.glDisable(GL_ALPHA_TEST_QCOM);
        }
        else
        {
            gl.ext.alphaFuncQCOM(CompareFunctionGLES(alphaFunc, kCompareOffGLES30), alphaRef);
            gl.glEnable(GL_ALPHA_TEST_QCOM);
        }
    }
    cachedFunc = alphaFunc;
    cache.alphaRef = alphaRef;
}

void GfxDeviceGLES30::SetRasterState(const DeviceRasterState* state)
{
    SetRasterStateGLES(state, m_CurrentRaster, m_State.cache);
}

void GfxDeviceGLES30::SetDepthState(const DeviceDepthState* state)
{
    SetDepthStateGLES(state, m_CurrentDepth);
}

void GfxDeviceGLES30::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    SetStencilStateGLES(state, stencilRef, m_CurrentStencil, m_State.cache);
}

void GfxDeviceGLES30::SetUserBackfaceMode(bool enable)
{
    if (m_State.StoreUserBackface(enable))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES30::SetNormalizationBackface(int32_t normalization, bool backface)
{
    if (m_State.StoreNormalizationBackface(normalization, backface))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES30::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.SetWorldMatrix(matrix);
}

void GfxDeviceGLES30::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.SetViewMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES30::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.SetProjectionMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES30::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // The cache is refreshed lazily; the record stays logically constant.
    out = const_cast<DeviceStateGLES30&>(m_State).UpdateWorldView(
        m_BuiltinParamValues.matrices[kShaderMatView]);
}

void GfxDeviceGLES30::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_State.StoreFFLighting(on, separateSpecular, colorMaterial);
}

void GfxDeviceGLES30::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse,
                                  const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess)
{
    m_State.StoreMaterial(ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceGLES30::SetColor(const ColorRGBAf& color)
{
    StoreColorGLES(m_State.cache.color, color, false);
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES30::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    StoreRect(m_State.cache.viewport, x, y, width, height);
    GL().glViewport(x, y, width, height);
}

void GfxDeviceGLES30::GetViewport(int32_t* values) const
{
    std::copy(m_State.cache.viewport, m_State.cache.viewport + 4, values);
}

void GfxDeviceGLES30::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CachedStateGLES& cache = m_State.cache;
    if (cache.scissorEnabled != 1)
    {
        GL().glEnable(GL_SCISSOR_TEST);
        cache.scissorEnabled = 1;
    }
    StoreRect(cache.scissor, x, y, width, height);
    GL().glScissor(x, y, width, height);
}

void GfxDeviceGLES30::DisableScissor()
{
    if (m_State.cache.scissorEnabled != 0)
    {
        GL().glDisable(GL_SCISSOR_TEST);
        m_State.cache.scissorEnabled = 0;
    }
}

void GfxDeviceGLES30::GetScissorRect(int32_t* values) const
{
    std::copy(m_State.cache.scissor, m_State.cache.scissor + 4, values);
}

void GfxDeviceGLES30::SetTexture(ShaderType, int32_t unit, int32_t, TextureID texture, int32_t dimension,
                                 float bias)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES)
        return;
    const auto name = static_cast<GLint>(GetTextureIDHashMap().Get(texture));
    if (name == 0 || dimension == kDimensionAny)
        return;
    FFStateGLES& ff = m_State.shared.fixedFunction;
    FFTextureUnitGLES& record = m_State.Unit(unit);
    if (unit < ff.textureUnitCount && record.boundTexture == name)
        return;
    SetActiveTextureUnitGLES30(unit);
    if (const GLenum target = TextureTarget(dimension))
        GL().glBindTexture(target, static_cast<GLuint>(name));
    ff.textureUnitCount = std::max(ff.textureUnitCount, unit + 1);
    record.boundTexture = name;
    record.dimension = dimension;
    if (record.texGen == -1)
        record.SetTexGen(kTexGenNone);
    if (bias != std::numeric_limits<float>::infinity())
        record.mipBias = bias;
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                       int32_t anisoLevel, bool hasMipMap, int32_t)
{
    GetOrCreateGLTextureNameGLES30(texture);
    GetRealGfxDevice()->SetTexture(kShaderFragment, 0, 0, texture, dimension, INFINITY);
    if (const GLenum target = TextureTarget(dimension))
        ApplyTextureParamsGLES(target, filter, wrap, anisoLevel, hasMipMap);
}

void GfxDeviceGLES30::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                          const float matrix[16])
{
    m_State.StoreTextureTransform(unit, dimension, texGen, identity, matrix);
}

void GfxDeviceGLES30::SetTextureCombinersThreadable(const TextureCombiners& combiners,
                                                    const TexEnvData* textures, const Vector4f* colors)
{
    ApplyTextureCombinersGLES(*this, m_State, combiners, textures, colors);
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
}

TextureCombiners* GfxDeviceGLES30::CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                                          const ShaderKit::PropertySheet*, bool needsLighting,
                                                          bool separateSpecular)
{
    return CreateTextureCombinersGLES(stageCount, stages, needsLighting, separateSpecular);
}

void GfxDeviceGLES30::CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params,
                                             int32_t fogMode)
{
    CreateShaderParametersGLES(program, params, fogMode);
}

void GfxDeviceGLES30::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           const GpuProgramParameters* const params[kShaderTypeCount],
                                           const uint8_t* const paramsBuffer[kShaderTypeCount])
{
    SelectGlslProgramGLES(programs, params, paramsBuffer, m_Program, m_ProgramParams, m_ProgramValues);
}

void GfxDeviceGLES30::SetConstantBufferInfo(int32_t id, int32_t size)
{
    m_State.uniformBuffers.GetOrCreate(id, size);
}

void GfxDeviceGLES30::DisableLights(int32_t firstLight)
{
    m_State.DisableLights(m_BuiltinParamValues, firstLight);
}

void GfxDeviceGLES30::SetLight(int32_t light, const GfxVertexLight& data)
{
    m_State.StoreLight(m_BuiltinParamValues, light, data);
}

void GfxDeviceGLES30::SetAmbient(const ColorRGBAf& ambient)
{
    m_State.StoreAmbient(m_BuiltinParamValues, ambient);
}

void GfxDeviceGLES30::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES30::DisableFog()
{
    if (m_FogParams.mode != kGfxFogDisabled)
    {
        m_FogParams.mode = kGfxFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

VBO* GfxDeviceGLES30::CreateVBO()
{
    VBO* vbo = VEXEL_NEW(GLES3VBO, kMemGfxDevice);
    RegisterVBO(vbo);
    return vbo;
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!GetGraphicsCaps().gles.hasGPUSkinning)
        return nullptr;
    return VEXEL_NEW(TransformFeedbackSkinningInfo, kMemGfxDevice);
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    VEXEL_DELETE(info, kMemGfxDevice);
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info != nullptr)
        info->Skin(lastThisFrame);
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                           const void* influences, bool dirty)
{
    if (info != nullptr)
        info->UpdateSourceData(vertices, influences, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const Matrix4x4f* bones)
{
    if (info != nullptr)
        info->UpdateBonePoses(boneCount, bones);
}

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    return GetDynamicGLES3VBO();
}

DynamicGLES3VBO& GfxDeviceGLES30::GetDynamicGLES3VBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = VEXEL_NEW(DynamicGLES3VBO, kMemGfxDevice);
    return *m_DynamicVBO;
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    TextureIDHashMap& names = GetTextureIDHashMap();
    const GLuint name = names.Get(texture);
    if (name == 0)
        return;
    const GLFunctions& gl = GL();
    gl.glDeleteTextures(1, &name);
    if (GetGraphicsCaps().gles.isMaliEmulator)
    {
        // The emulator hands a deleted name out again at once; one more name keeps it apart.
        GLuint spare = 0;
        gl.glGenTextures(1, &spare);
    }
    const int units = std::min(GetGraphicsCaps().maxTexCoords, kMaxTextureUnitsGLES);
    for (int unit = 0; unit < units; ++unit)
    {
        if (m_State.Unit(unit).boundTexture == static_cast<GLint>(name))
            m_State.Unit(unit) = FFTextureUnitGLES{};
    }
    names.Erase(texture);
    UnregisterGLTextureMemory(texture);
}

void* GfxDeviceGLES30::GetNativeTexturePointer(TextureID texture)
{
    return reinterpret_cast<void*>(uintptr_t(GetTextureIDHashMap().Get(texture)));
}

void GfxDeviceGLES30::BeginFrame()
{
    m_InsideFrame = true;
    if (!GetGraphicsCaps().clearSurfacesOnFirstUse)
        return;
    if (m_State.currentFramebuffer != nullptr)
    {
        BindSystemFramebufferGLES30();
        m_State.currentFramebuffer = nullptr;
    }
    const GLFunctions& gl = GL();
    const CachedStateGLES& cache = m_State.cache;
    if (cache.scissorEnabled == 1)
        gl.glDisable(GL_SCISSOR_TEST);
    gl.glViewport(0, 0, kWholeSurface, kWholeSurface);
    // Whatever the masks are, the clear writes everything.
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    gl.glStencilMask(0xFF);
    // Until the cameras clear the screen, the frame starts with the shell's colour.
    constexpr float kScale = 1.0f / 255.0f;
    gl.glClearColor(kGfxDeviceGLESClearColor[0] * kScale, kGfxDeviceGLESClearColor[1] * kScale,
                    kGfxDeviceGLESClearColor[2] * kScale, kGfxDeviceGLESClearColor[3] * kScale);
    gl.glClearStencil(0);
    gl.glClearDepthf(1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // GL back to what the cache says (an unknown mask is set again by the next state).
    if (cache.colorMask >= 0)
        gl.glColorMask((cache.colorMask & 8) != 0, (cache.colorMask & 4) != 0, (cache.colorMask & 2) != 0,
                       (cache.colorMask & 1) != 0);
    if (m_CurrentDepth != nullptr)
        gl.glDepthMask(m_CurrentDepth->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
    if (m_CurrentStencil != nullptr)
        gl.glStencilMask(m_CurrentStencil->sourceState.writeMask);
    gl.glViewport(cache.viewport[0], cache.viewport[1], cache.viewport[2], cache.viewport[3]);
    if (cache.scissorEnabled == 1)
        gl.glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::EndFrame()
{
    const GLFunctions& gl = GL();
    // A table filled for OpenGL ES 2.0 since (another device made later) has no invalidation.
    if (m_State.currentFramebuffer == nullptr && gl.ext.invalidateFramebuffer != nullptr)
    {
        // The system framebuffer names its depth GL_DEPTH; a framebuffer object GL_DEPTH_ATTACHMENT.
        GLint framebuffer = 0;
        gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        const GLenum depth = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        gl.ext.invalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GetDataBufferPool().AdvanceFrame();
    m_InsideFrame = false;
}

void GfxDeviceGLES30::PresentToScreen()
{
    ++m_PresentStats.frames;
    PresentScreenFrame(m_PresentStats, GetFrameStats());
}

void GfxDeviceGLES30::ResetFrameStats()
{
    GfxThreadableDevice::ResetFrameStats();
    m_PresentStats = GfxFrameStats{};
}

void GfxDeviceGLES30::FinishRendering()
{
    GL().glFinish();
}

bool GfxDeviceGLES30::IsPositionRequiredForTexGen(int32_t unit) const
{
    return m_Program == nullptr && m_State.UnitReadsPositions(unit);
}

bool GfxDeviceGLES30::IsNormalRequiredForTexGen(int32_t unit) const
{
    return m_Program == nullptr && m_State.UnitReadsNormals(unit);
}

bool GfxDeviceGLES30::IsPositionRequiredForTexGen() const
{
    return m_Program == nullptr && m_State.TexGenPositionMask() != 0;
}

bool GfxDeviceGLES30::IsNormalRequiredForTexGen() const
{
    return m_Program == nullptr && m_State.TexGenNormalMask() != 0;
}

void GfxDeviceGLES30::ReloadResources()
{
    // Before the pool's clear: the uniform-buffer way gives its buffer back to the pool.
    ForgetTransformFeedbackSkinningGLES30();
    GetDataBufferPool().Clear();
    // The programs remade below learn their blocks again.
    m_State.uniformBuffers.Clear(true);
    ForEachVBO([](VBO& vbo) { vbo.Recreate(); });
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateDeviceBuffers();
    DropLostDataBuffer(m_Immediate.quadIndexBuffer);
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    m_FFPrograms.Clear();
    if (m_State.framebufferCache != nullptr)
        ForgetFramebufferCacheGLES30(*m_State.framebufferCache);
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES30()
{
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    InstallGlslProgramHooks();
    return VEXEL_NEW(GfxDeviceGLES30, kMemGfxDevice);
}
