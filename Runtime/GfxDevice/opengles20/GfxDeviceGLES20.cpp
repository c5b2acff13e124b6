/*
 * Keeps GL objects and the device's record of GL state in step for textures, vertex buffers,
 * frames and context reloads. SetTexture compares each request with the record and skips redundant
 * binds, so code that deletes or rebinds GL objects has to correct the record too. Dynamic and
 * quad index buffers are made on first use and released here. After a context loss,
 * ReloadResources renews or forgets the GL objects, then invalidates the recorded state.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/TextureParamsGLES.h"
#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimensionCube = 4;

constexpr GLESDeviceTraits kTraitsGLES20{
    .announcement = "Creating OpenGLES2.0 graphics device\n",
    .compareOff = kCompareOffGLES20,
    .fixedFunctionTextVersion = 200,
    .blendMinMaxIsCore = false,
    .honoursLowGreaterAlphaTest = true,
};

GLenum TextureTarget(int32_t dimension)
{
    return dimension == kDimensionCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}
} // namespace

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kTraitsGLES20)
{
    InvalidateState();
    m_BackBufferColor = &m_Targets.backBufferColor;
    m_BackBufferDepth = &m_Targets.backBufferDepth;
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
    if (m_ImmediateQuads.quadIndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_ImmediateQuads.quadIndexBuffer);
        GL().glDeleteBuffers(1, &m_ImmediateQuads.quadIndexBuffer);
    }
}

// Zeroing the name makes the next quad draw in PrepareImmediateVertices create and fill a new
// index buffer.
void GfxDeviceGLES20::InvalidateApiState()
{
    if (m_ImmediateQuads.quadIndexBuffer != 0)
    {
        UnregisterGLBufferMemory(m_ImmediateQuads.quadIndexBuffer);
        GL().glDeleteBuffers(1, &m_ImmediateQuads.quadIndexBuffer);
        m_ImmediateQuads.quadIndexBuffer = 0;
    }
    DisableAllVertexAttributesGLES20();
}

void GfxDeviceGLES20::AfterStateInvalidated()
{
    if (IsGfxDevice())
    {
        // With the flag still set, BindPendingRenderTargets would take the targets as bound and
        // leave GL's unknown framebuffer binding in place.
        m_Targets.isBound = false;
        BindPendingRenderTargets();
    }
}

bool GfxDeviceGLES20::PrepareTargetForClear()
{
    // The back buffer's framebuffer has to be known before binding, because the pending set may be
    // the back buffer.
    InitBackBuffer();
    BindPendingRenderTargets();
    return m_Targets.ColorSurfaceAcceptsColor();
}

bool GfxDeviceGLES20::NeedsFullColorMask() const
{
    return GetGraphicsCaps().gles.needsColorMaskWorkaround && m_Targets.ActiveColorSurfaceIsMultisampled();
}

void GfxDeviceGLES20::SetTexture(ShaderType, int32_t unit, int32_t, TextureID texture, int32_t dimension,
                                 float)
{
    if (unit < 0 || unit >= kMaxTextureUnitsGLES)
        return;
    const GLint name = static_cast<GLint>(GetTextureIDHashMap().Get(texture));
    CachedStateGLES& cache = m_State.cache;
    const GLFunctions& gl = GL();
    // The unit is selected before the early return below, so it is active even when the bind is
    // skipped. SetTextureParams depends on this, since GL applies texture parameters to the active
    // unit.
    if (cache.activeTextureUnit != unit)
    {
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        cache.activeTextureUnit = unit;
    }
    FFStateGLES& ff = m_State.shared.fixedFunction;
    FFTextureUnitGLES& record = m_State.Unit(unit);
    // Records at or beyond textureUnitCount are not relied on, so a first use binds even if the
    // name matches. With a count of 2, setting unit 4 binds and raises the count to 5.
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

// Parameters can arrive before any upload, so a missing GL name is generated and registered here.
// The texture is bound to unit 0 to receive them, and texture 0 is set there afterwards. What unit
// 0 held before is not restored, so callers must set it again.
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

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = VEXEL_NEW(GLES2VBO, kMemGfxDevice);
    // Registration lets ReloadResources reach the buffer through ForEachVBO and mark its GL
    // buffers lost.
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
    // GL may give a deleted name to a later texture. A record still holding it would make
    // SetTexture skip the bind for that new texture, so each unit naming it is reset.
    for (int unit = 0; unit < kMaxTextureUnitsGLES; ++unit)
    {
        if (m_State.Unit(unit).boundTexture == static_cast<GLint>(name))
            m_State.Unit(unit) = FFTextureUnitGLES{};
    }
    names.Erase(texture);
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    ResetRenderTargetsToBackBuffer(true);
}

void GfxDeviceGLES20::EndFrame()
{
    // Depth is not needed once the frame is over, so its contents may be dropped, while colour is
    // kept for display. Nothing is discarded when another depth surface is bound, as its contents
    // may be read later.
    if (m_Targets.bound.depth == &m_Targets.backBufferDepth)
        DiscardBoundSurfaces(false, true);
    m_InsideFrame = false;
}

// The caller supplies width * height * 4 bytes. Rows of four-byte pixels need no padding at pack
// alignments up to 4: a width of 3 gives 12 bytes.
bool GfxDeviceGLES20::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    const GLFunctions& gl = GL();
    gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return gl.glGetError() == GL_NO_ERROR;
}

void GfxDeviceGLES20::ReloadResources()
{
    ForEachVBO([](VBO& vbo) { vbo.MarkBuffersLost(); });
    if (m_DynamicVBO != nullptr)
        m_DynamicVBO->RecreateDeviceBuffers();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    m_FFPrograms.Clear();
    // Cached framebuffer names belong to the lost context. They are forgotten before the state is
    // invalidated, because AfterStateInvalidated can bind the pending targets and would otherwise
    // pick up a stale name.
    ClearFramebufferCache();
    InvalidateState();
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // Capabilities come first because filling them loads the GL function table that the device
    // calls through.
    InitGraphicsCapsGLES20(GetGraphicsCaps());
    InstallGlslProgramHooks();
    return VEXEL_NEW(GfxDeviceGLES20, kMemGfxDevice);
}
