/*
 * Implements the OpenGL ES 3.0 device on top of the shared GLES device: texture binding, buffer
 * and skinning objects, frame begin and end, and recovery from a lost context. The constructor
 * registers m_State30 as the current state and reads from GL which framebuffer and depth size it
 * was given. Texture calls keep a record per unit so that repeated binds are skipped, and deleting
 * a texture has to clear that record. EndFrame advances the buffer pool that the vertex buffers
 * draw on, and ReloadResources empties the pool before anything is made again.
 */
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/TextureParamsGLES.h"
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
constexpr int32_t kDimensionAny = 1;
// The whole surface, whatever its size: the frame's first clear covers it all.
constexpr GLsizei kWholeSurface = 4096;

constexpr GLESDeviceTraits kTraitsGLES30{
    .announcement = "Creating OpenGL ES 3.0 graphics device\n",
    .compareOff = kCompareOffGLES30,
    .fixedFunctionTextVersion = 300,
    .blendMinMaxIsCore = true,
    .honoursLowGreaterAlphaTest = false,
};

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
} // namespace

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kTraitsGLES30)
{
    m_State.shared.uniformBuffers = &m_State30.uniformBuffers;
    SetCurrentDeviceStateGLES30(&m_State30);
    InvalidateState();
    m_DefaultColor = CreateDefaultColorSurfaceGLES30();
    m_DefaultDepth = CreateDefaultDepthSurfaceGLES30();
    SetBackBufferColorSurface(m_DefaultColor);
    SetBackBufferDepthSurface(m_DefaultDepth);
    GLint bound = 0;
    GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The framebuffer bound at creation is taken as the back buffer, because a platform may supply
    // one whose name is not 0.
    m_State30.backBufferFramebuffer = static_cast<GLuint>(bound);
    GLint depthBits = 0;
    GL().glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // No depth gives 0, 16 bits give 1, and any other size, such as 24, gives 2.
    m_FramebufferDepthFormat = depthBits == 0 ? 0 : depthBits == 16 ? 1 : 2;
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    ReleaseTransformFeedbackSkinningPrograms();
    m_FFPrograms.Clear();
    m_State30.uniformBuffers.Clear();
    VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
    m_ImmediateQuads.ResetRecord();
    if (m_State30.framebufferCache != nullptr)
    {
        // The cache's GL objects are destroyed first; deleting the record then frees its memory.
        DestroyFramebufferCacheGLES30(*m_State30.framebufferCache);
        VEXEL_DELETE(m_State30.framebufferCache, kMemGfxDevice);
    }
    VEXEL_DELETE(m_DefaultColor, kMemGfxDevice);
    VEXEL_DELETE(m_DefaultDepth, kMemGfxDevice);
    // Another device may have registered its own state since, and that registration must survive
    // this destructor.
    if (GetCurrentDeviceStateGLES30() == &m_State30)
        SetCurrentDeviceStateGLES30(nullptr);
}

void GfxDeviceGLES30::InvalidateApiState()
{
    m_State30.uniformBuffers.ForgetBindingSlots();
    m_State30.currentFramebuffer = nullptr;
    m_ImmediateQuads.ResetRecord();
    DisableAllVertexAttributesGLES30();
}

void GfxDeviceGLES30::SetTexture(ShaderType, int32_t unit, int32_t, TextureID texture, int32_t dimension,
                                 float bias)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES)
        return;
    const auto name = static_cast<GLint>(GetTextureIDHashMap().Get(texture));
    // A texture without a GL name leaves the unit's present binding as it is, and so does the
    // dimension kDimensionAny.
    if (name == 0 || dimension == kDimensionAny)
        return;
    FFStateGLES& ff = m_State.shared.fixedFunction;
    FFTextureUnitGLES& record = m_State.Unit(unit);
    // A record counts only below textureUnitCount; units above it have not been set through here
    // yet, so their recorded name is not relied on.
    if (unit < ff.textureUnitCount && record.boundTexture == name)
        return;
    SetActiveTextureUnitGLES30(unit);
    if (const GLenum target = TextureTarget(dimension))
        GL().glBindTexture(target, static_cast<GLuint>(name));
    // The count covers the highest unit used: binding unit 3 when the count is 1 raises it to 4.
    ff.textureUnitCount = std::max(ff.textureUnitCount, unit + 1);
    record.boundTexture = name;
    record.dimension = dimension;
    if (record.texGen == -1)
        record.SetTexGen(kTexGenNone);
    // An infinite bias means that the caller gives none, and the unit keeps its earlier one.
    // SetTextureParams passes INFINITY for this reason.
    if (bias != std::numeric_limits<float>::infinity())
        record.mipBias = bias;
}

// The GL name has to exist before the bind, since SetTexture returns early for a texture without
// one. The texture stays bound to unit 0 afterwards, and the unit's record says so.
void GfxDeviceGLES30::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                       int32_t anisoLevel, bool hasMipMap, int32_t)
{
    GetOrCreateGLTextureNameGLES30(texture);
    GetRealGfxDevice()->SetTexture(kShaderFragment, 0, 0, texture, dimension, INFINITY);
    if (const GLenum target = TextureTarget(dimension))
        ApplyTextureParamsGLES(target, filter, wrap, anisoLevel, hasMipMap);
}

void GfxDeviceGLES30::SetConstantBufferInfo(int32_t id, int32_t size)
{
    m_State30.uniformBuffers.GetOrCreate(id, size);
}

VBO* GfxDeviceGLES30::CreateVBO()
{
    VBO* vbo = VEXEL_NEW(GLES3VBO, kMemGfxDevice);
    // ReloadResources reaches vertex buffers through ForEachVBO, so one that was not registered
    // would keep buffers of the lost context.
    RegisterVBO(vbo);
    return vbo;
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    // Null tells the caller that skinning on the GPU is not available. The skinning calls below
    // ignore a null info.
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

// Made on first use and kept until the device is destroyed, so the pointer can still be null when
// ReloadResources runs.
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
        // GL may give the deleted name to a new texture. A record still holding it would make
        // SetTexture skip the bind, although deletion has already unbound the old texture.
        if (m_State.Unit(unit).boundTexture == static_cast<GLint>(name))
            m_State.Unit(unit) = FFTextureUnitGLES{};
    }
    names.Erase(texture);
    UnregisterGLTextureMemory(texture);
}

void GfxDeviceGLES30::BeginFrame()
{
    m_InsideFrame = true;
    if (!GetGraphicsCaps().clearSurfacesOnFirstUse)
        return;
    // The clear is meant for the system framebuffer, so a framebuffer object left bound from
    // earlier is replaced first.
    if (m_State30.currentFramebuffer != nullptr)
    {
        BindSystemFramebufferGLES30();
        m_State30.currentFramebuffer = nullptr;
    }
    const GLFunctions& gl = GL();
    const CachedStateGLES& cache = m_State.cache;
    // The scissor rectangle limits glClear, so it is switched off for the clear and back on below.
    if (cache.scissorEnabled == 1)
        gl.glDisable(GL_SCISSOR_TEST);
    gl.glViewport(0, 0, kWholeSurface, kWholeSurface);
    // The write masks stay as they are; the state caches are neither read nor changed.
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClearStencil(0);
    gl.glClearDepthf(1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The cache was not told about the temporary viewport, so GL is brought back to the values it
    // holds.
    gl.glViewport(cache.viewport[0], cache.viewport[1], cache.viewport[2], cache.viewport[3]);
    if (cache.scissorEnabled == 1)
        gl.glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::EndFrame()
{
    const GLFunctions& gl = GL();
    // A table filled for OpenGL ES 2.0 since (another device made later) has no invalidation.
    if (m_State30.currentFramebuffer == nullptr && gl.ext.invalidateFramebuffer != nullptr)
    {
        // The system framebuffer names its depth GL_DEPTH; a framebuffer object GL_DEPTH_ATTACHMENT.
        GLint framebuffer = 0;
        gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        const GLenum depth = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        // Depth is not needed once the frame is finished, and invalidating it lets a tile-based
        // GPU skip writing it out to memory. Colour is left alone because it is about to be shown.
        gl.ext.invalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    // Comes after the frame's draws, so buffers used in them belong to the frame that is ending.
    GetDataBufferPool().AdvanceFrame();
    m_InsideFrame = false;
}

// Runs with a new context current. What refers to old GL objects is forgotten or dropped first,
// and then the buffers and resources are made again.
void GfxDeviceGLES30::ReloadResources()
{
    // Before the pool's clear: the uniform-buffer way gives its buffer back to the pool.
    ForgetTransformFeedbackSkinningGLES30();
    GetDataBufferPool().Clear();
    // The programs remade below learn their blocks again.
    m_State30.uniformBuffers.Clear(true);
    // Each buffer acquires from the pool while it is recreated, so the pool must already be
    // cleared of the lost context's objects.
    ForEachVBO([](VBO& vbo) { vbo.Recreate(); });
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateDeviceBuffers();
    DropLostDataBuffer(m_ImmediateQuads.quadIndexBuffer);
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    m_FFPrograms.Clear();
    if (m_State30.framebufferCache != nullptr)
        ForgetFramebufferCacheGLES30(*m_State30.framebufferCache);
    // Last, because the steps above bind objects and change GL state, and the new context does not
    // match what the caches recorded for the old one.
    InvalidateState();
}

// Needs a current context, as the device's constructor queries GL at once. The capabilities are
// filled in before the device exists because its methods read them, for example to decide on GPU
// skinning.
GfxDevice* CreateGfxDeviceGLES30()
{
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    InstallGlslProgramHooks();
    return VEXEL_NEW(GfxDeviceGLES30, kMemGfxDevice);
}
