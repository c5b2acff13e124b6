/*
 * Carries out the engine's device calls in OpenGL ES, comparing much of the state with a cache in
 * m_State to leave out repeated GL calls. Blending, viewport and scissor go to GL when they are
 * set, whereas fog is only stored and matrices are combined later. BeforeDrawCall brings the
 * stored values together: it prepares the target, derives the built-in values, applies a program
 * and uploads its uniforms. A null m_Program there means fixed function, for which a program is
 * fetched by a key built from the cached state. InvalidateState puts the cache and part of GL's
 * own state back to a known start.
 */
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/GLES/BuiltinValuesGLES.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FFProgramKey.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/MaterialPropertiesGLES.h"
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"
#include "Runtime/GfxDevice/GLES/UniformBufferSet.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GpuProgramValueSource.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kBlendZero = 0;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kCompareDisabled = 0;
constexpr int32_t kCompareGreater = 5;
// An alpha reference up to this value counts as low, and SetBlendState may then drop a "greater"
// test.
constexpr float kLowGreaterAlphaRef = 0.01f;
// The four channel bits together: 8 red, 4 green, 2 blue and 1 alpha.
constexpr int32_t kFullColorMask = 15;
constexpr int32_t kUniformScaleNormalization = 1;

// Stores the rectangle; true when it changed.
bool StoreRect(int32_t (&rect)[4], int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The comparison has to come before the stores, or it would find no change.
    const bool changed = rect[0] != x || rect[1] != y || rect[2] != width || rect[3] != height;
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
    return changed;
}

// What WriteMatrix receives through its untyped context pointer. UploadBuiltinMatrices builds it
// on the stack, so the pointer must not be kept after that call.
struct MatrixTarget
{
    // Null on a device without uniform blocks.
    UniformBufferSet* blocks;
    const GpuProgramParameters* params;
};

// A matrix in a uniform block goes into the block's copy (column by column at the block's
// stride); any other to its uniform.
void WriteMatrix(void* context, const BuiltinShaderParamIndices::MatrixParamData& entry, const Matrix4x4f& m,
                 bool normalMatrix)
{
    const auto& target = *static_cast<const MatrixTarget*>(context);
    const int size = normalMatrix ? 3 : 4;
    // A cbID of -1 marks a plain uniform, for which gpuIndex is the uniform's location. In a
    // block, gpuIndex is instead passed to SetMatrix to place the matrix inside the block.
    if (entry.cbID == -1 || target.blocks == nullptr || target.params == nullptr)
    {
        // glUniformMatrix3fv reads nine packed floats, so the 4x4 matrix is first cut down to a
        // 3x3 one.
        if (normalMatrix)
            GL().glUniformMatrix3fv(entry.gpuIndex, 1, GL_FALSE, Matrix3x3f(m).m_Data);
        else
            GL().glUniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, m.GetPtr());
        return;
    }
    for (const GpuProgramParameters::ConstantBuffer& buffer : target.params->GetConstantBuffers())
    {
        if (buffer.name != entry.cbID)
            continue;
        const int32_t block = target.blocks->Find(buffer.name, buffer.binding, buffer.size);
        // This changes only the block's copy; UploadAndBind in BeforeDrawCall sends it on. If Find
        // gives a negative index, the matrix is left out.
        if (block >= 0)
            target.blocks->SetMatrix(block, entry.gpuIndex, m.GetPtr(), size, buffer.matrixStride);
        // Only the first buffer with this name is considered. If the parameters list no such
        // buffer, the loop ends and nothing is written.
        return;
    }
}
} // namespace

GfxDeviceGLES::GfxDeviceGLES(const GLESDeviceTraits& traits)
    : m_StateObjects(traits.compareOff), m_FFPrograms(traits.fixedFunctionTextVersion), m_Traits(traits)
{
    // Makes this device's state the current device cache; the destructor takes it back.
    SetCurrentDeviceCacheGLES(&m_State);
    LogPrintf("%s", traits.announcement);
    m_UsesOpenGLTextureCoords = true;
    m_UsesHalfTexelOffset = false;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // Another device may have made its own cache current since then, and that one must stay in
    // place.
    if (GetCurrentDeviceCacheGLES() == &m_State)
        SetCurrentDeviceCacheGLES(nullptr);
}

// Forgets what the cache holds about GL and sets a known starting state. The cached values and
// current state pointers are dropped together, because a pointer left behind could make a later
// setter treat its state as already applied.
void GfxDeviceGLES::InvalidateState()
{
    // Negative values stand in until EnableFog or DisableFog stores usable ones.
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf{-1.0f, -1.0f, -1.0f, -1.0f};
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;

    m_State.shared.fixedFunction.Reset();
    m_State.shared.activeProgram = 0;
    m_State.cache = CachedStateGLES{};
    // With no program chosen, a draw takes the fixed-function path until SetShadersThreadable
    // selects one.
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
    m_Immediate.Reset();
    InvalidateApiState();
    m_State.ApplyFrontFace();
    // Marks the derived transforms as out of date, so that they are not carried over from before
    // the reset.
    m_State.transformDirty = kAllTransformsDirty;
    // With null here, the next SetBlendState with a real state cannot take its early return,
    // whichever state was set before.
    m_CurrentBlend = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentRaster = nullptr;
    AfterStateInvalidated();

    // Depth is not merely forgotten: m_CurrentDepth gets a state object and the GL calls below set
    // the same values, so that record and driver agree. The state has the test off and writes off.
    GfxDepthStateDesc depth;
    depth.depthWrite = false;
    depth.depthFunc = kCompareDisabled;
    m_CurrentDepth = m_StateObjects.GetDepthState(depth);
    const GLFunctions& gl = GL();
    // The function has no effect while the depth test is disabled.
    gl.glDepthFunc(GL_NEVER);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    ResetBuiltinVectorsGLES(m_BuiltinParamValues);
}

// Clears the chosen buffers of the current target. glClear obeys the colour and depth write masks,
// so these are opened first, and the records of the current states are changed to match what GL
// now holds.
void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    // When the target preparation returns false, the colour bit is dropped, while depth and
    // stencil are still cleared as asked.
    if (!PrepareTargetForClear())
        clearFlags &= ~kGfxClearColor;
    const GLFunctions& gl = GL();
    GLbitfield mask = 0;
    if (clearFlags & kGfxClearColor)
    {
        // A narrower mask left by a blend state would keep some channels from being cleared.
        if (m_State.cache.colorMask != kFullColorMask)
        {
            gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_State.cache.colorMask = kFullColorMask;
            // The blend state's own mask has just been overwritten. Forgetting the state makes
            // SetBlendState run in full next time, even for the same object, and so restore the
            // mask.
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
        // Recorded as the current depth state because the calls below change GL to it: writes on,
        // test off. If the old pointer stayed, it would no longer describe GL.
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

// SetBlendState recognises a repeated state by its pointer, not by its contents.
DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return m_StateObjects.GetBlendState(desc);
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthStateDesc& desc)
{
    return m_StateObjects.GetDepthState(desc);
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return m_StateObjects.GetStencilState(desc);
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return m_StateObjects.GetRasterState(desc);
}

// Applies colour mask, blending and alpha test, each compared with the cache separately, so a
// change of state object sends only the parts that differ.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    CachedStateGLES& cache = m_State.cache;
    // The reference is not part of the state object, so the same object with another alphaRef must
    // still go through.
    if (state == m_CurrentBlend && alphaRef == cache.alphaRef)
        return;
    m_CurrentBlend = state;
    // A null state leaves GL as it is, but it has been recorded, so the next real state is worked
    // through again.
    if (state == nullptr)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLFunctions& gl = GL();
    // Source times one plus destination times zero is the source itself, so these four factors are
    // handled by switching blending off.
    const bool blendOff = desc.srcBlend == kBlendOne && desc.dstBlend == kBlendZero &&
                          desc.srcBlendAlpha == kBlendOne && desc.dstBlendAlpha == kBlendZero;

    // A target that takes no colour gets mask 0, whatever the state asks for.
    int32_t mask = TargetTakesColor() ? desc.renderTargetWriteMask : 0;
    // Where a full mask is needed, a partial one is widened while blending is on: 14 (no alpha)
    // becomes 15. Mask 0 stays 0, so a state that writes no colour still writes none.
    if (mask != 0 && mask != kFullColorMask && !blendOff && NeedsFullColorMask())
        mask = kFullColorMask;
    if (mask != cache.colorMask)
    {
        // The bits run from red at 8 down to alpha at 1, so mask 14 writes red, green and blue and
        // keeps the target's alpha.
        gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        cache.colorMask = mask;
    }

    if (blendOff)
    {
        // The factors and equations stay in the cache, since glDisable does not change them in GL
        // either; they are still right when blending comes back on.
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
        // Min and max need a core version or an extension that has them. Without either, the old
        // equation stays in GL and the cache is left alone too, so the two still agree.
        if ((op != cache.blendOp || opAlpha != cache.blendOpAlpha) &&
            (!minMax || m_Traits.blendMinMaxIsCore || caps.hasBlendMinMax))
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
    // A "greater" test against a reference this low rejects almost nothing, so it is dropped where
    // the device's traits and capabilities both call for that. With reference 0.005 the test goes,
    // with 0.5 it stays.
    if (m_Traits.honoursLowGreaterAlphaTest && caps.gles.disableAlphaTestForLowGreater &&
        alphaFunc == kCompareGreater && alphaRef <= kLowGreaterAlphaRef)
        alphaFunc = kCompareDisabled;
    uint8_t& cachedFunc = m_State.shared.fixedFunction.alphaFunc;
    // Only this extension gives the test to GL. alphaRef is compared as well, because
    // glAlphaFuncQCOM takes it together with the function.
    if (caps.gles.hasAlphaTestQCOM && (alphaFunc != cachedFunc || alphaRef != cache.alphaRef))
    {
        if (alphaFunc == kCompareDisabled)
        {
            gl.glDisable(GL_ALPHA_TEST_QCOM);
        }
        else
        {
            gl.ext.alphaFuncQCOM(CompareFunctionGLES(alphaFunc, m_Traits.compareOff), alphaRef);
            gl.glEnable(GL_ALPHA_TEST_QCOM);
        }
    }
    // Stored even without the extension, because this field belongs to the fixed-function state
    // from which BeforeDrawCall has the program key built. It holds the function after the low
    // reference rule, not the one in the state object.
    cachedFunc = static_cast<uint8_t>(alphaFunc);
    cache.alphaRef = alphaRef;
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    SetRasterStateGLES(state, m_CurrentRaster, m_State.cache);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    SetDepthStateGLES(state, m_CurrentDepth);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    SetStencilStateGLES(state, stencilRef, m_CurrentStencil, m_State.cache);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    // The front face is applied again only when the store returns true; SetNormalizationBackface
    // follows the same pattern.
    if (m_State.StoreUserBackface(enable))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES::SetNormalizationBackface(int32_t normalization, bool backface)
{
    if (m_State.StoreNormalizationBackface(normalization, backface))
        m_State.ApplyFrontFace();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // World-view is not handed out from here: UpdateWorldView combines it with the view matrix,
    // either before a draw or when GetWorldViewMatrix asks.
    m_State.SetWorldMatrix(matrix);
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.SetViewMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.SetProjectionMatrix(m_BuiltinParamValues, matrix);
}

void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // The cache is refreshed lazily; the record stays logically constant.
    out =
        const_cast<DeviceCacheGLES&>(m_State).UpdateWorldView(m_BuiltinParamValues.matrices[kShaderMatView]);
}

void GfxDeviceGLES::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_State.StoreFFLighting(on, separateSpecular, colorMaterial);
}

void GfxDeviceGLES::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse,
                                const ColorRGBAf& specular, const ColorRGBAf& emissive, float shininess)
{
    m_State.StoreMaterial(ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceGLES::SetColor(const ColorRGBAf& color)
{
    StoreColorGLES(m_State.cache.color, color, false);
    // The colour also becomes the immediate mode's current colour, so a later ImmediateVertex sees
    // it without an ImmediateColor call of its own.
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The rectangle is stored before RectanglesReachGL decides, so GetViewport reports the last
    // one requested even if GL was not given it.
    if (RectanglesReachGL(StoreRect(m_State.cache.viewport, x, y, width, height)))
        GL().glViewport(x, y, width, height);
}

void GfxDeviceGLES::GetViewport(int32_t* values) const
{
    // Answered from the cache without asking GL. The caller provides room for four values: x, y,
    // width and height.
    std::copy(m_State.cache.viewport, m_State.cache.viewport + 4, values);
}

void GfxDeviceGLES::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CachedStateGLES& cache = m_State.cache;
    // Setting a rectangle also turns the test on; there is no separate call for it. The test and
    // the rectangle are cached apart, so turning it back on with the same rectangle can do without
    // a glScissor call.
    if (cache.scissorEnabled != 1)
    {
        GL().glEnable(GL_SCISSOR_TEST);
        cache.scissorEnabled = 1;
    }
    if (RectanglesReachGL(StoreRect(cache.scissor, x, y, width, height)))
        GL().glScissor(x, y, width, height);
}

void GfxDeviceGLES::DisableScissor()
{
    // The rectangle stays in the cache, and GetScissorRect still returns it while the test is off.
    if (m_State.cache.scissorEnabled != 0)
    {
        GL().glDisable(GL_SCISSOR_TEST);
        m_State.cache.scissorEnabled = 0;
    }
}

void GfxDeviceGLES::GetScissorRect(int32_t* values) const
{
    std::copy(m_State.cache.scissor, m_State.cache.scissor + 4, values);
}

void GfxDeviceGLES::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                        const float matrix[16])
{
    m_State.StoreTextureTransform(unit, dimension, texGen, identity, matrix);
}

void GfxDeviceGLES::SetTextureCombinersThreadable(const TextureCombiners& combiners,
                                                  const TexEnvData* textures, const Vector4f* colors)
{
    ApplyTextureCombinersGLES(*this, m_State, combiners, textures, colors);
    // Combiners belong to the fixed-function path. If the program stayed set, BeforeDrawCall would
    // go on using it and skip the combiners; its parameters and values go with it, as they mean
    // nothing without it.
    m_Program = nullptr;
    m_ProgramParams = nullptr;
    m_ProgramValues.clear();
}

TextureCombiners* GfxDeviceGLES::CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                                        const ShaderKit::PropertySheet*, bool needsLighting,
                                                        bool separateSpecular)
{
    return CreateTextureCombinersGLES(stageCount, stages, needsLighting, separateSpecular);
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                         const GpuProgramParameters* const params[kShaderTypeCount],
                                         const uint8_t* const paramsBuffer[kShaderTypeCount])
{
    // The last three arguments are the members that BeforeDrawCall reads, so the choice made here
    // holds for later draws until combiners or InvalidateState clear it.
    SelectGlslProgramGLES(programs, params, paramsBuffer, m_Program, m_ProgramParams, m_ProgramValues);
}

void GfxDeviceGLES::CreateShaderParameters(GpuProgram* program, GpuProgramParameters& params, int32_t fogMode)
{
    CreateShaderParametersGLES(program, params, fogMode);
}

void GfxDeviceGLES::DisableLights(int32_t firstLight)
{
    m_State.DisableLights(m_BuiltinParamValues, firstLight);
}

void GfxDeviceGLES::SetLight(int32_t light, const GfxVertexLight& data)
{
    m_State.StoreLight(m_BuiltinParamValues, light, data);
}

void GfxDeviceGLES::SetAmbient(const ColorRGBAf& ambient)
{
    m_State.StoreAmbient(m_BuiltinParamValues, ambient);
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    // No GL call is made here. A draw passes these values to the built-in vectors and, without a
    // program, to the fixed-function key.
    m_FogParams = fog;
}

void GfxDeviceGLES::DisableFog()
{
    if (m_FogParams.mode != kGfxFogDisabled)
    {
        // Colour, start and end keep their old values; only mode and density are changed.
        m_FogParams.mode = kGfxFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    // The number stored for the texture is itself turned into a pointer. It is a handle to cast
    // back, not an address to read through.
    return reinterpret_cast<void*>(uintptr_t(GetTextureIDHashMap().Get(texture)));
}

void GfxDeviceGLES::PresentToScreen()
{
    // Counted before the call, so the statistics passed to PresentScreenFrame already include this
    // frame.
    ++m_PresentStats.frames;
    PresentScreenFrame(m_PresentStats, GetFrameStats());
}

void GfxDeviceGLES::ResetFrameStats()
{
    GfxThreadableDevice::ResetFrameStats();
    // The present statistics are held apart from those of the base class, so both have to be
    // reset.
    m_PresentStats = GfxFrameStats{};
}

void GfxDeviceGLES::FinishRendering()
{
    // Blocks until GL has completed the commands issued so far.
    GL().glFinish();
}

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate.Begin(type);
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    // A full batch is drawn and a new one begun in the same mode, unseen by the caller. A triangle
    // strip, for one, can only go on if the new batch starts with the last vertices of the old, so
    // those are carried over.
    if (m_Immediate.IsFullBeforeVertex())
    {
        const GfxPrimitiveType mode = m_Immediate.mode;
        ImmediateVertexGLES tail[3];
        // The tail must be copied out before ImmediateEnd, which empties the vertex array.
        const size_t carried = m_Immediate.GetContinuation(tail);
        ImmediateEnd();
        ImmediateBegin(mode);
        m_Immediate.Continue(tail, carried);
    }
    m_Immediate.AddVertex(x, y, z);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.SetNormal(x, y, z);
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.SetColor(r, g, b, a);
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float z)
{
    m_Immediate.SetAllTexCoords(x, y, z);
}

void GfxDeviceGLES::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    m_Immediate.SetTexCoord(unit, x, y, z);
}

// Draws the collected vertices and empties the array. The order matters: vertices are prepared
// first, then BeforeDrawCall applies the program, then the attributes are set and the draw issued.
void GfxDeviceGLES::ImmediateEnd()
{
    const auto count = static_cast<GLsizei>(m_Immediate.vertices.size());
    // Nothing collected means no target preparation, no program change and no draw counted.
    if (count == 0)
        return;
    if (!PrepareImmediateVertices())
    {
        // The vertices are dropped here too, or they would turn up in the next batch.
        m_Immediate.vertices.resize_uninitialized(0);
        return;
    }
    FFStateGLES& ff = m_State.shared.fixedFunction;
    // Both fields have to be set before BeforeDrawCall, which builds the fixed-function key from
    // this state. The topology is given as triangles for every immediate mode, lines included.
    ff.vertexColorPresent = true;
    ff.topology = kPrimitiveTriangles;
    BeforeDrawCall(true);
    SetImmediateAttributes();

    const GLFunctions& gl = GL();
    int32_t primitives = 0;
    bool drawn = true;
    switch (m_Immediate.mode)
    {
    case kPrimitiveTriangles:
        gl.glDrawArrays(GL_TRIANGLES, 0, count);
        // Whole triangles only: 7 vertices count as 2.
        primitives = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        // Each vertex after the second adds a triangle, so 5 vertices make 3. The lower bound
        // keeps a single vertex from counting as -1.
        primitives = std::max(count - 2, 0);
        break;
    // OpenGL ES has no quad primitive, so these need a drawing routine of their own, which also
    // returns the primitive count.
    case kPrimitiveQuads:
        primitives = DrawImmediateQuads(count);
        break;
    case kPrimitiveLines:
        gl.glDrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    // A mode without a case draws nothing and is not counted, but the cleanup after the switch
    // still runs.
    default:
        drawn = false;
        break;
    }
    if (drawn)
        CountDrawGLES(m_Stats, primitives, count, 0);
    FinishImmediateDraw();
    m_Immediate.vertices.resize_uninitialized(0);
}

// Brings GL up to date for one draw. Derived values come first, then the program, then the
// uniforms that depend on which program it is.
void GfxDeviceGLES::BeforeDrawCall(bool)
{
    PrepareTargetForDraw();
    // Refreshed before anything below reads the transforms, since the matrix setters do not leave
    // a finished world-view behind.
    m_State.UpdateWorldView(m_BuiltinParamValues.matrices[kShaderMatView]);
    PrepareBuiltinVectorsGLES(m_BuiltinParamValues, m_State.cache, m_State.shared.fixedFunction.lighting,
                              m_FogParams);

    const BuiltinShaderParamIndices* indices = nullptr;
    const GpuProgramParameters* params = nullptr;
    UniformCache* uniforms = nullptr;
    int variant = 0;
    if (m_Program == nullptr)
    {
        ApplyFixedFunctionProgram(indices, params, uniforms);
    }
    else
    {
        // The returned variant picks the uniform cache that belongs to the program just applied,
        // and the material properties below need the same number.
        variant = m_Program->ApplyGpuProgram(*m_ProgramParams, m_ProgramValues.data());
        uniforms = &m_Program->GetUniformCache(variant);
        params = m_ProgramParams;
        indices = &params->GetBuiltinIndices();
    }
    m_BuiltinParamIndices[kShaderVertex] = indices;
    // Must come before UploadAndBind: matrices that live in a uniform block are only written to
    // the block's copy here, and the reverse order would draw with the previous ones.
    UploadBuiltinMatrices(*indices, params, *uniforms);
    if (UniformBufferSet* blocks = m_State.shared.uniformBuffers)
        blocks->UploadAndBind();
    // Comes last because it needs the program, and the variant chosen above. On the fixed-function
    // path the program passed is null and the variant 0.
    ApplyPendingMaterialProperties(m_MaterialVectors, m_MaterialFloats, m_Program, variant, m_ProgramParams,
                                   *this);
}

// Finds and applies the program that matches the fixed-function state, then hands its indices,
// parameters and uniform cache back to BeforeDrawCall.
void GfxDeviceGLES::ApplyFixedFunctionProgram(const BuiltinShaderParamIndices*& indices,
                                              const GpuProgramParameters*& params, UniformCache*& uniforms)
{
    const FFStateGLES& ff = m_State.shared.fixedFunction;
    PrepareFixedFunctionVectorsGLES(m_BuiltinParamValues, m_State.cache, ff);

    FFProgramKey key;
    // The key covers the fixed-function state and the fog, so a change in either can lead to a
    // different program.
    BuildFFProgramKey(ff, m_FogParams, key);
    FFProgramGLES& program = m_FFPrograms.GetProgram(key);
    const PropertySheetValueSource values(m_FFValueSheet);
    ApplyFFProgram(program, values);
    // The three results point into the program held by m_FFPrograms. BeforeDrawCall keeps the
    // indices in m_BuiltinParamIndices after the draw, so the program has to outlive that use.
    params = &program.GetParameters();
    indices = &params->GetBuiltinIndices();
    uniforms = &program.GetUniformCache();
}

void GfxDeviceGLES::UploadBuiltinMatrices(const BuiltinShaderParamIndices& indices,
                                          const GpuProgramParameters* params, UniformCache& uniforms)
{
    const Vector4f& scaleVector = m_BuiltinParamValues.instanceVector;
    // The vector's w corrects for scale only under uniform-scale normalisation; in the other modes
    // a factor of 1 leaves the matrices uncorrected.
    const float compensation =
        m_State.cache.normalization == kUniformScaleNormalization ? scaleVector.w : 1.0f;
    MatrixTarget target{m_State.shared.uniformBuffers, params};
    WriteBuiltinMatricesGLES(indices, m_State, compensation, BuiltinMatrixWriterGLES{&WriteMatrix, &target});
    const BuiltinShaderParamIndices::VectorParamData& scale = indices.vec[0];
    // A negative index means the program has no uniform for this vector.
    if (scale.gpuIndex >= 0)
        uniforms.SetUniformByDimension(false, scale.gpuIndex, &scaleVector, scale.dim);
}

bool GfxDeviceGLES::IsPositionRequiredForTexGen(int32_t unit) const
{
    // With a program set, the answer is no whatever the texture units hold, because their texture
    // generation counts only on the fixed-function path. The three queries below follow the same
    // rule.
    return m_Program == nullptr && m_State.UnitReadsPositions(unit);
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen(int32_t unit) const
{
    return m_Program == nullptr && m_State.UnitReadsNormals(unit);
}

bool GfxDeviceGLES::IsPositionRequiredForTexGen() const
{
    // Asks about all units at once: one bit set in the mask is enough.
    return m_Program == nullptr && m_State.TexGenPositionMask() != 0;
}

bool GfxDeviceGLES::IsNormalRequiredForTexGen() const
{
    return m_Program == nullptr && m_State.TexGenNormalMask() != 0;
}
