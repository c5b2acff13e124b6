/*
 * Implements a graphics device that draws nothing: while recording is on, device calls are turned
 * into lines of text in m_Calls, and state that is read back later is kept in members. View and
 * projection matrices, ambient colour and lights are also written to m_BuiltinParamValues. State
 * objects, surfaces and buffers are real allocations, so handles behave as distinct objects; state
 * objects live as long as the device, while a surface lives until DestroyRenderSurface. Keeping
 * uploaded bytes, losing the device and failing screenshots are switched separately from
 * recording.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Record picks among these overloads by the argument's type, so a bool is written as a word and
// not as 0 or 1.
void AppendArg(core::string& text, bool value)
{
    text += value ? "true" : "false";
}

void AppendArg(core::string& text, int32_t value)
{
    text += Format("%d", value);
}

void AppendArg(core::string& text, uint32_t value)
{
    text += Format("%u", value);
}

void AppendArg(core::string& text, float value)
{
    // %g writes six significant digits without trailing zeros: 1.0f becomes 1 and 0.25f becomes
    // 0.25. Floats that differ only beyond the sixth digit give the same text.
    text += Format("%g", value);
}

// Writes whether the pointer is set, never the address, so the text does not change with where
// objects were allocated. Other object pointers convert to const void* in preference to bool,
// which is why SetTextureCombiners can pass its pointer without a cast.
void AppendArg(core::string& text, const void* value)
{
    text += value != nullptr ? "ptr" : "null";
}

void AppendArg(core::string& text, const char* value)
{
    text += value != nullptr ? value : "null";
}

// One state object per distinct descriptor, owned by the device.
template <typename State, typename Desc>
State* FindOrCreateState(dynamic_array<State*>& states, const Desc& desc)
{
    // A linear search by descriptor equality. Equal descriptors get the same pointer back, so
    // several callers may hold one object and none of them may delete it.
    for (State* state : states)
        if (state->sourceState == desc)
            return state;
    State* state = VEXEL_NEW(State, kMemGfxDevice);
    state->sourceState = desc;
    states.push_back(state);
    return state;
}

// Ends the life of every state in the list; pointers handed out by the matching Create call dangle
// afterwards.
template <typename State> void DeleteStates(dynamic_array<State*>& states)
{
    for (State* state : states)
        VEXEL_DELETE(state, kMemGfxDevice);
    states.clear();
}

// Stores only the size in the new surface. The device keeps no list of surfaces, so the returned
// handle must be given back through DestroyRenderSurface.
RenderSurfaceHandle NewSurface(int32_t width, int32_t height)
{
    RenderSurfaceBase* surface = VEXEL_NEW(RenderSurfaceBase, kMemGfxDevice);
    surface->width = width;
    surface->height = height;
    return surface;
}
} // namespace

template <typename... Args> void NullGfxDevice::Record(const char* name, const Args&... args)
{
    // Leaving first means that no string is built or formatted while recording is off.
    if (!m_RecordingCalls)
        return;
    core::string text(name);
    text += '(';
    // For a call without arguments the fold below expands to nothing and append goes unused, hence
    // the attribute.
    [[maybe_unused]] const auto append = [&text](const auto& arg)
    {
        // The separator is left out straight after the opening bracket: a scissor call with 0, 0,
        // 64 and 32 becomes SetScissorRect(0, 0, 64, 32), and a call without arguments becomes
        // InvalidateState().
        if (text.back() != '(')
            text += ", ";
        AppendArg(text, arg);
    };
    (append(args), ...);
    text += ')';
    m_Calls.push_back(std::move(text));
}

NullGfxDevice::NullGfxDevice()
    : m_ReloadedVBOs(kMemGfxDevice), m_BlendStates(kMemGfxDevice), m_DepthStates(kMemGfxDevice),
      m_StencilStates(kMemGfxDevice), m_RasterStates(kMemGfxDevice)
{
    // GetWorldViewMatrix and the first view-projection product may read these before a setter has
    // run, so they need a usable value from the start.
    m_WorldMatrix.SetIdentity();
    m_ViewMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
}

// Frees the dynamic buffer and the state objects, so no state pointer may be used after the device
// is gone. Surfaces still held by callers are not reached from here.
NullGfxDevice::~NullGfxDevice()
{
    VEXEL_DELETE(m_DynamicVBO, kMemGfxDevice);
    DeleteStates(m_BlendStates);
    DeleteStates(m_DepthStates);
    DeleteStates(m_StencilStates);
    DeleteStates(m_RasterStates);
}

void NullGfxDevice::InvalidateState()
{
    Record("InvalidateState");
}

void NullGfxDevice::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    Record("Clear", clearFlags, color.r, color.g, color.b, color.a, depth, stencil);
}

DeviceBlendState* NullGfxDevice::CreateBlendState(const GfxBlendStateDesc& desc)
{
    // Recorded even when an existing object is returned, so the log counts requests, not distinct
    // states. The other three state creators do the same.
    Record("CreateBlendState");
    return FindOrCreateState(m_BlendStates, desc);
}

DeviceDepthState* NullGfxDevice::CreateDepthState(const GfxDepthStateDesc& desc)
{
    Record("CreateDepthState");
    return FindOrCreateState(m_DepthStates, desc);
}

DeviceStencilState* NullGfxDevice::CreateStencilState(const GfxStencilStateDesc& desc)
{
    Record("CreateStencilState");
    return FindOrCreateState(m_StencilStates, desc);
}

DeviceRasterState* NullGfxDevice::CreateRasterState(const GfxRasterStateDesc& desc)
{
    Record("CreateRasterState");
    return FindOrCreateState(m_RasterStates, desc);
}

void NullGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    Record("SetBlendState", static_cast<const void*>(state), alphaRef);
}

void NullGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    Record("SetRasterState", static_cast<const void*>(state));
}

void NullGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    Record("SetDepthState", static_cast<const void*>(state));
}

void NullGfxDevice::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    Record("SetStencilState", static_cast<const void*>(state), stencilRef);
}

void NullGfxDevice::SetSRGBWrite(bool enable)
{
    Record("SetSRGBWrite", enable);
}

void NullGfxDevice::SetUserBackfaceMode(bool enable)
{
    Record("SetUserBackfaceMode", enable);
}

void NullGfxDevice::SetStereoTarget(int32_t eye)
{
    Record("SetStereoTarget", eye);
}

void NullGfxDevice::SetWireframe(bool wire)
{
    Record("SetWireframe", wire);
}

// Writes no built-in matrix, unlike the view and projection setters; GetWorldViewMatrix combines
// world and view when asked.
void NullGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    Record("SetWorldMatrix");
    m_WorldMatrix = matrix;
}

void NullGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    Record("SetViewMatrix");
    m_ViewMatrix = matrix;
    // A new view discards the world matrix, so SetWorldMatrix has to come after SetViewMatrix; in
    // the other order the world transform is lost.
    m_WorldMatrix.SetIdentity();
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    // Both this and SetProjectionMatrix refresh the combined matrix with the same operand order,
    // so it is current whichever of them is called last. The product is taken on a temporary copy,
    // which leaves m_ProjectionMatrix as it was set.
    m_BuiltinParamValues.matrices[kShaderMatViewProj] = Matrix4x4f(m_ProjectionMatrix).MultiplyInto(matrix);
}

void NullGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    Record("SetProjectionMatrix");
    m_ProjectionMatrix = matrix;
    m_BuiltinParamValues.matrices[kShaderMatProj] = matrix;
    m_BuiltinParamValues.matrices[kShaderMatViewProj] = Matrix4x4f(matrix).MultiplyInto(m_ViewMatrix);
}

void NullGfxDevice::GetWorldViewMatrix(Matrix4x4f& out) const
{
    out = Matrix4x4f(m_ViewMatrix).MultiplyInto(m_WorldMatrix);
}

void NullGfxDevice::SetNormalizationBackface(int32_t normalization, bool backface)
{
    Record("SetNormalizationBackface", normalization, backface);
    m_Normalization = normalization;
    m_Backface = backface;
}

void NullGfxDevice::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    Record("SetFFLighting", on, separateSpecular, colorMaterial);
}

// The four colours are ignored; materials that differ only in colour leave the same text in the
// log.
void NullGfxDevice::SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&,
                                float shininess)
{
    Record("SetMaterial", shininess);
}

void NullGfxDevice::SetColor(const ColorRGBAf& color)
{
    Record("SetColor", color.r, color.g, color.b, color.a);
}

void NullGfxDevice::SetTextureCombiners(TextureCombiners* combiners, const ShaderKit::PropertySheet*)
{
    Record("SetTextureCombiners", combiners);
}

void NullGfxDevice::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record("SetViewport", x, y, width, height);
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

// The caller provides room for four values: x, y, width, height.
void NullGfxDevice::GetViewport(int32_t* values) const
{
    std::copy(m_Viewport, m_Viewport + 4, values);
}

void NullGfxDevice::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Record("SetScissorRect", x, y, width, height);
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    // Setting a rectangle also turns the scissor on. DisableScissor clears just this flag, so
    // GetScissorRect goes on returning the last rectangle while the scissor is off.
    m_ScissorEnabled = true;
}

void NullGfxDevice::DisableScissor()
{
    Record("DisableScissor");
    m_ScissorEnabled = false;
}

void NullGfxDevice::GetScissorRect(int32_t* values) const
{
    std::copy(m_Scissor, m_Scissor + 4, values);
}

void NullGfxDevice::SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                               int32_t dimension, float bias)
{
    Record("SetTexture", static_cast<int32_t>(shaderType), unit, samplerUnit, texture, dimension, bias);
}

void NullGfxDevice::SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                     int32_t anisoLevel, bool hasMipMap, int32_t colorSpace)
{
    Record("SetTextureParams", texture, dimension, filter, wrap, anisoLevel, hasMipMap, colorSpace);
}

void NullGfxDevice::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                        const float*)
{
    Record("SetTextureTransform", unit, dimension, texGen, identity);
}

void NullGfxDevice::SetTextureName(TextureID texture, const char* name)
{
    Record("SetTextureName", texture, name);
}

// Reads none of the three arrays and logs the bare name, so the log shows that programs were set
// but not which.
void NullGfxDevice::SetShadersThreadable(GpuProgram* const[kShaderTypeCount],
                                         const GpuProgramParameters* const[kShaderTypeCount],
                                         const uint8_t* const[kShaderTypeCount])
{
    Record("SetShadersThreadable");
}

void NullGfxDevice::DisableLights(int32_t firstLight)
{
    Record("DisableLights", firstLight);
    // The active count is whatever DisableVertexLightParams returns; SetLight leaves it untouched.
    m_ActiveLightCount =
        DisableVertexLightParams(m_BuiltinParamValues, firstLight, GetGraphicsCaps().maxLights);
}

void NullGfxDevice::SetLight(int32_t light, const GfxVertexLight& data)
{
    Record("SetLight", light);
    // Both limits are needed: maxLights is a plain field that may be set above kBuiltinLightCount,
    // the bound for the built-in values. With maxLights at its default of 8, light 8 is refused
    // whatever the other limit is. A refused light is still logged.
    if (light >= 0 && light < std::min(GetGraphicsCaps().maxLights, kBuiltinLightCount))
        SetupVertexLightParams(m_BuiltinParamValues, light, data);
}

void NullGfxDevice::SetAmbient(const ColorRGBAf& ambient)
{
    Record("SetAmbient", ambient.r, ambient.g, ambient.b, ambient.a);
    m_BuiltinParamValues.vectors[kShaderVecLightModelAmbient] =
        Vector4f(ambient.r, ambient.g, ambient.b, ambient.a);
}

void NullGfxDevice::EnableFog(const GfxFogParams& fog)
{
    Record("EnableFog", fog.mode);
    // The whole structure is kept although the log shows the mode alone.
    m_FogParams = fog;
}

void NullGfxDevice::DisableFog()
{
    Record("DisableFog");
    // Just mode and density are reset; the other fields keep what the last EnableFog stored, so
    // the mode has to be checked before they are used.
    m_FogParams.mode = kGfxFogDisabled;
    m_FogParams.density = 0.0f;
}

VBO* NullGfxDevice::CreateVBO()
{
    Record("CreateVBO");
    VBO* vbo = VEXEL_NEW(NullVBO, kMemGfxDevice);
    RegisterVBO(vbo);
    return vbo;
}

DynamicVBO& NullGfxDevice::GetDynamicVBO()
{
    return GetNullDynamicVBO();
}

// Creates the buffer on first use and returns the same object from then on. The device owns it, so
// the reference is good until the destructor.
NullDynamicVBO& NullGfxDevice::GetNullDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = VEXEL_NEW(NullDynamicVBO, kMemGfxDevice);
    return *m_DynamicVBO;
}

RenderSurfaceHandle NullGfxDevice::CreateRenderColorSurface(TextureID textureID, int32_t width,
                                                            int32_t height, int32_t samples, int32_t depth,
                                                            int32_t dimension, int32_t format,
                                                            uint32_t createFlags)
{
    Record("CreateRenderColorSurface", textureID, width, height, samples, depth, dimension, format,
           createFlags);
    // Of all the parameters, the surface itself remembers width and height; the rest can be seen
    // only in the log.
    return NewSurface(width, height);
}

RenderSurfaceHandle NullGfxDevice::CreateRenderDepthSurface(TextureID textureID, int32_t width,
                                                            int32_t height, int32_t samples,
                                                            int32_t dimension, int32_t depthFormat,
                                                            uint32_t createFlags)
{
    Record("CreateRenderDepthSurface", textureID, width, height, samples, dimension, depthFormat,
           createFlags);
    return NewSurface(width, height);
}

void NullGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    Record("DestroyRenderSurface", static_cast<const void*>(surface));
    // The active targets are compared before the delete, so GetActiveRenderColorSurface cannot
    // hand out a freed surface. The caller's own handle is nulled through the reference, but
    // further copies of it are left dangling.
    if (surface == m_ActiveColor)
        m_ActiveColor = nullptr;
    if (surface == m_ActiveDepth)
        m_ActiveDepth = nullptr;
    VEXEL_DELETE(surface, kMemGfxDevice);
    surface = nullptr;
}

void NullGfxDevice::SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                                     RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face)
{
    Record("SetRenderTargets", count, static_cast<const void*>(depthHandle), mipLevel, face);
    // With a count of 0, colorHandles is not read. With several targets only the first is
    // remembered, and GetActiveRenderColorSurface answers null for any index but 0.
    m_ActiveColor = count > 0 ? colorHandles[0] : nullptr;
    m_ActiveDepth = depthHandle;
}

void NullGfxDevice::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    Record("ResolveColorSurface", static_cast<const void*>(source), static_cast<const void*>(destination));
}

void NullGfxDevice::DiscardContents(RenderSurfaceHandle& surface)
{
    Record("DiscardContents", static_cast<const void*>(surface));
}

RenderSurfaceHandle NullGfxDevice::GetActiveRenderColorSurface(int32_t index)
{
    return index == 0 ? m_ActiveColor : nullptr;
}

void NullGfxDevice::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags)
{
    Record("SetSurfaceFlags", static_cast<const void*>(surface), flags, keepFlags);
}

void NullGfxDevice::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData,
                                    size_t srcSize, int32_t width, int32_t height, TextureFormat format,
                                    int32_t mipCount, uint32_t uploadFlags, int32_t masterTextureLimit,
                                    int32_t usageMode, int32_t colorSpace)
{
    if (m_KeepingUploads)
    {
        // try_emplace adds an array only if the texture has none yet; a repeated upload finds the
        // old one, and assign then replaces its bytes instead of appending. This works with
        // recording off too.
        dynamic_array<uint8_t>& bytes = m_Uploads.try_emplace(texture, kMemGfxDevice).first->second;
        bytes.assign(srcData, srcData + srcSize);
    }
    // AppendArg has no size_t overload, and a 64-bit size would match several equally well, so the
    // cast selects the unsigned one. Sizes from 4 GiB up are logged modulo 2^32.
    Record("UploadTexture2D", texture, dimension, static_cast<uint32_t>(srcSize), width, height, format,
           mipCount, uploadFlags, masterTextureLimit, usageMode, colorSpace);
}

// Logs the size but copies no bytes, as do the cube and 3D uploads; GetUploadedBytes keeps
// answering with the last full 2D upload.
void NullGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t*, size_t srcSize,
                                           int32_t mipLevel, int32_t x, int32_t y, int32_t width,
                                           int32_t height, TextureFormat format, int32_t colorSpace)
{
    Record("UploadTextureSubData2D", texture, static_cast<uint32_t>(srcSize), mipLevel, x, y, width, height,
           format, colorSpace);
}

void NullGfxDevice::UploadTextureCube(TextureID texture, const uint8_t*, size_t srcSize, int32_t faceDataSize,
                                      int32_t size, TextureFormat format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t colorSpace)
{
    Record("UploadTextureCube", texture, static_cast<uint32_t>(srcSize), faceDataSize, size, format, mipCount,
           uploadFlags, colorSpace);
}

void NullGfxDevice::UploadTexture3D(TextureID texture, const uint8_t*, size_t srcSize, int32_t width,
                                    int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                                    uint32_t uploadFlags)
{
    Record("UploadTexture3D", texture, static_cast<uint32_t>(srcSize), width, height, depth, format, mipCount,
           uploadFlags);
}

void NullGfxDevice::DeleteTexture(TextureID texture)
{
    // Bytes kept for the texture stay in m_Uploads and can still be read after the deletion.
    Record("DeleteTexture", texture);
}

void NullGfxDevice::FreeTextureID(TextureID texture)
{
    Record("FreeTextureID", texture);
}

void NullGfxDevice::SetKeepingUploads(bool keep)
{
    m_KeepingUploads = keep;
    // Switching off drops all kept bytes, which ends any pointer obtained from GetUploadedBytes.
    // Switching on keeps those already there.
    if (!keep)
        m_Uploads.clear();
}

// Null means that no 2D upload was kept for this texture. Otherwise the pointer refers to the
// stored array itself, whose contents the next kept upload of the same texture replaces.
const dynamic_array<uint8_t>* NullGfxDevice::GetUploadedBytes(TextureID texture) const
{
    const auto found = m_Uploads.find(texture);
    return found != m_Uploads.end() ? &found->second : nullptr;
}

void NullGfxDevice::PresentToScreen()
{
    Record("PresentToScreen");
    // Counted even while recording is off.
    ++m_PresentCount;
}

bool NullGfxDevice::HandleInvalidState()
{
    // A recoverable loss ends with this call: after SetLost(true, true) it returns true at once,
    // while after SetLost(true, false) it returns false until SetLost is called again.
    if (m_Lost && m_Recoverable)
        m_Lost = false;
    return !m_Lost;
}

void NullGfxDevice::FinishRendering()
{
    Record("FinishRendering");
}

void NullGfxDevice::ImmediateVertex(float x, float y, float z)
{
    Record("ImmediateVertex", x, y, z);
    m_Immediate.Vertex(x, y, z);
}

void NullGfxDevice::ImmediateNormal(float x, float y, float z)
{
    Record("ImmediateNormal", x, y, z);
    m_Immediate.Normal(x, y, z);
}

void NullGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    Record("ImmediateColor", r, g, b, a);
    m_Immediate.Color(r, g, b, a);
}

void NullGfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    Record("ImmediateTexCoordAll", x, y, z);
    // maxTexImageUnits is 1 by default, in which case only set 0 changes.
    m_Immediate.TexCoordAll(x, y, z, GetGraphicsCaps().maxTexImageUnits);
}

void NullGfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    Record("ImmediateTexCoord", unit, x, y, z);
    // An invalid unit is recorded like any other call, then refused by the immediate state.
    m_Immediate.TexCoord(unit, x, y, z);
}

void NullGfxDevice::ImmediateBegin(GfxPrimitiveType type)
{
    Record("ImmediateBegin", static_cast<int32_t>(type));
    m_Immediate.Begin(type);
}

// The gathered vertices are neither drawn nor cleared; they stay in m_Immediate until the next
// ImmediateBegin.
void NullGfxDevice::ImmediateEnd()
{
    Record("ImmediateEnd");
}

void NullGfxDevice::SetLost(bool lost, bool recoverable)
{
    m_Lost = lost;
    m_Recoverable = recoverable;
}

// Fills rgba with a pattern computed from position and read number. The buffer must hold width x
// height x 4 bytes, in rows without padding. An empty size writes nothing but still counts as a
// successful read.
bool NullGfxDevice::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    Record("CaptureScreenshot", x, y, width, height);
    // Tested after logging and before counting: a failed capture appears in the log, leaves rgba
    // untouched and does not advance m_ScreenshotReads.
    if (m_ScreenshotFails)
        return false;
    // Only the low byte of the count is stored, so read 257 looks like read 1. Within that range,
    // blue tells successive captures apart.
    const auto read = static_cast<uint8_t>(++m_ScreenshotReads);
    for (int32_t py = 0; py < height; ++py)
    {
        for (int32_t px = 0; px < width; ++px, rgba += 4)
        {
            // Red and green hold the low byte of the absolute pixel position: with x 250, the
            // pixel at px 10 is 260 and is stored as 4.
            rgba[0] = static_cast<uint8_t>(x + px);
            rgba[1] = static_cast<uint8_t>(y + py);
            rgba[2] = read;
            rgba[3] = 255;
        }
    }
    return true;
}

// Reports failure on every call and leaves the image untouched, so callers take their path for a
// failed readback.
bool NullGfxDevice::ReadbackImage(ImageReference&, int32_t left, int32_t bottom, int32_t width,
                                  int32_t height, int32_t destX, int32_t destY)
{
    Record("ReadbackImage", left, bottom, width, height, destX, destY);
    return false;
}

void NullGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x,
                                          int32_t y, int32_t width, int32_t height)
{
    Record("GrabIntoRenderTexture", static_cast<const void*>(color), static_cast<const void*>(depth), x, y,
           width, height);
}

void NullGfxDevice::BeforeDrawCall(bool immediateMode)
{
    Record("BeforeDrawCall", immediateMode);
}

void NullGfxDevice::ReloadResources()
{
    Record("ReloadResources");
    // Cleared first, so the list names just the buffers met in the latest reload. The pointers are
    // borrowed, and no buffer is reloaded here.
    m_ReloadedVBOs.clear();
    ForEachVBO([this](VBO& vbo) { m_ReloadedVBOs.push_back(&vbo); });
}
