#pragma once

// The one interface the engine draws through. The base keeps what does not depend on the
// graphics API: the built-in shader parameter values and the fixed-function fog state, the
// frame flags, the back-buffer surfaces, texture identifiers and the native texture map, the
// refusal of command recording and the immediate-mode shapes; everything that issues API
// calls is a pure operation of the concrete devices. One device exists at a time, created by
// the platform layer before the engine's graphics start and owned by it. Main thread, but for
// CreateTextureID and CreateComputeBufferID (any thread).

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/BuiltinShaderParamIndices.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/PropertyBlockRecord.h"
#include "Runtime/GfxDevice/RenderStates.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Shaders/ShaderBoundValues.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

struct TexEnvData;
struct GfxTextureStage;
struct TextureCombiners;
class DynamicVBO;
class VBO;
class GPUSkinningInfo;
class GpuProgram;
class GpuProgramCreationRecord;
class ImageReference;
class RenderTexture;
struct SpriteVertex;
namespace ShaderKit
{
class PropertySheet;
}

// One sprite of a multi-sprite dynamic batch call, gathered by the batch renderer in one pass
// over its renderers: the sprite's vertices and indices, the matrix that places it (which
// outlives the call) and its packed tint.
struct DynamicBatchSpriteRecord
{
    const Matrix4x4f* matrix;
    const SpriteVertex* vertices;
    const uint16_t* indices;
    uint32_t vertexCount;
    uint32_t indexCount;
    ColorRGBA32 color;
};

// One mesh range of a dynamic batch of meshes sharing one vertex record: the range's
// vertices, transformed by *matrix, and its indices (which count from firstVertex).
struct DynamicBatchMeshRecord
{
    const Matrix4x4f* matrix;
    const uint16_t* indices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t indexCount;
};

enum GfxDeviceRenderer : int32_t
{
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES30 = 11,
    // An OpenGL ES 2 family renderer; it runs "!!GLES" programs.
    kGfxRendererOpenGLES2Family = 10,
    // Accepts every program and draws nothing; the headless runner and the tests use it.
    kGfxRendererNull = 4,
};

// The program stages a device binds, and the index of each stage's built-in indices.
enum ShaderType : int32_t
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount
};

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
};

enum ImmediateShapeKind : int32_t
{
    kImmediateShapeCube = 0,
    kImmediateShapeDodecahedron = 1,
};

using ComputeBufferID = int32_t;
using ComputeProgramHandle = uintptr_t;
using ConstantBufferHandle = uintptr_t;

class GfxDevice
{
public:
    GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;
    virtual ~GfxDevice();

    virtual GfxDeviceRenderer GetRenderer() const = 0;

    // Lifetime and general state.

    // Forgets every cached API state so the next setting is issued again.
    virtual void InvalidateState() = 0;
    // Around each native plug-in render callback: the plug-in may have changed any state.
    virtual void BeforeExternalRendering() { InvalidateState(); }
    virtual void AfterExternalRendering() { InvalidateState(); }
    // How many frames the device may queue ahead of the GPU; -1, the starting value, lets
    // the driver choose. The script setter clamps to -1..10 before it gets here.
    virtual void SetMaxBufferedFrames(int32_t frames) { m_MaxBufferedFrames = frames; }
    virtual void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) = 0;
    // Flips the projection vertically (rendering into a texture upside down): the built-in
    // projection matrix's elements [1][1] and [1][3] change sign and _ProjectionParams.x
    // becomes -1 (1 when restored). Nothing when the flag is already so.
    virtual void SetInvertProjection(bool invert);

    // Render state (see RenderStates.h).

    virtual DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) = 0;
    // The recording forms take the values as bound (constants or shader properties) with the
    // sheet they are to be resolved against when the recording plays. They refuse: no device
    // here records display lists.
    virtual void RecordSetBlendState(const DeviceBlendState* state, const ShaderKit::FloatVal& alphaRef,
                                     const ShaderKit::PropertySheet* context);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    // Reverses the front-face winding on top of the per-object mirroring.
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;

    // Transforms: column-major matrices.

    // Sets the object's matrix, then its normal handling from its transform type: bits 0-1
    // the normalisation (0 none, 1 uniform scale, 2 non-uniform scale), bit 2 set when the
    // object is mirrored.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int32_t transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // Also resets the world matrix to identity.
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    // View x world.
    virtual void GetWorldViewMatrix(Matrix4x4f& out) const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    // The projection as the GPU gets it.
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    // The instance vector "vexel_Scale" becomes (0, 0, 0, scale).
    virtual void SetInverseScale(float invScale);
    virtual void SetNormalizationBackface(int32_t normalization, bool backface) = 0;

    // Fixed-function material and colour.

    virtual void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial) = 0;
    virtual void RecordSetMaterial(const ShaderKit::VectorVal& ambient, const ShaderKit::VectorVal& diffuse,
                                   const ShaderKit::VectorVal& specular, const ShaderKit::VectorVal& emissive,
                                   const ShaderKit::FloatVal& shininess,
                                   const ShaderKit::PropertySheet* context);
    virtual void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                             const ColorRGBAf& emissive, float shininess) = 0;
    virtual void RecordSetColor(const ShaderKit::VectorVal& color, const ShaderKit::PropertySheet* context);
    virtual void SetColor(const ColorRGBAf& color) = 0;
    // A pass's fixed-function texture stages (TextureCombiners.h): null when they cannot be
    // expressed; the base copies them (CreateTextureCombinerRecord). Delete frees and clears
    // the handle (null does nothing). Set binds them for the following draws.
    virtual TextureCombiners* CreateTextureCombiners(int32_t stageCount, const GfxTextureStage* stages,
                                                     const ShaderKit::PropertySheet* sheet,
                                                     bool needsLighting, bool separateSpecular);
    virtual void DeleteTextureCombiners(TextureCombiners*& combiners);
    virtual void SetTextureCombiners(TextureCombiners* combiners, const ShaderKit::PropertySheet* sheet);

    // Viewport and scissor: integer pixels from the bottom-left corner of the target.

    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetViewport(int32_t* values) const = 0;
    virtual void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int32_t* values) const = 0;

    // Textures in use. Callers without a mip bias pass positive infinity.

    virtual void SetTexture(ShaderType shaderType, int32_t unit, int32_t samplerUnit, TextureID texture,
                            int32_t dimension, float bias) = 0;
    virtual void SetTextureParams(TextureID texture, int32_t dimension, int32_t filter, int32_t wrap,
                                  int32_t anisoLevel, bool hasMipMap, int32_t colorSpace) = 0;
    virtual void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                                     const float matrix[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;

    // Programs.

    // Keeps a copy of a renderer's property overrides (records and the floats they index)
    // for the next draw, replacing any copy not applied yet; the OpenGL ES devices send them
    // to the program of that draw and then forget them.
    virtual void SetMaterialProperties(const PropertyBlockRecord* records, size_t recordCount,
                                       const float* values, size_t valueCount);
    // CreateGpuProgramFromSource (GpuProgram.h).
    virtual GpuProgram* CreateGpuProgram(const core::string& source, GpuProgramCreationRecord& record);
    // Binds one program per stage (null for none) with the values of `properties`. The
    // threadable devices refuse it.
    virtual void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                                      const ShaderKit::PropertySheet* properties) = 0;
    // Whether a GPU program, not the fixed-function emulation, is bound.
    virtual bool IsShaderActive() const = 0;
    // There is no operation that destroys a shader's sub-program: sub-programs belong to the
    // shader assets above the device, which destroy their own (each one's destructor hands its
    // device program to DestroyGpuProgram), so the device never depends on them.
    // Deletes a program CreateGpuProgram made; null does nothing.
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferInfo(int32_t, int32_t) {}

    // Lights and fog (the values they produce: FixedFunctionState.h).

    // Lights from `firstLight` on are off; the active count becomes the smaller of it and
    // the device's maximum.
    virtual void DisableLights(int32_t firstLight) = 0;
    virtual void SetLight(int32_t light, const GfxVertexLight& data) = 0;
    // "glstate_lightmodel_ambient" = colour.
    virtual void SetAmbient(const ColorRGBAf& ambient) = 0;
    // The fog mode, then start, end and density, and the colour.
    virtual void RecordEnableFog(int32_t fogMode, const ShaderKit::FloatVal& start,
                                 const ShaderKit::FloatVal& end, const ShaderKit::FloatVal& density,
                                 const ShaderKit::VectorVal& color, const ShaderKit::PropertySheet* context);
    // Copies `fog` into the device's fog state; DisableFog zeroes its mode and density.
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;

    // Vertex buffers: the device keeps every buffer it made in a list, newest first, which
    // its ReloadResources walks.

    // A buffer of the device's own class (allocated under kMemGfxDevice), listed.
    virtual VBO* CreateVBO() = 0;
    // Unlists and deletes a buffer CreateVBO made; null does nothing.
    virtual void DeleteVBO(VBO* vbo);
    // The device's one buffer for per-frame geometry, made on the first request.
    virtual DynamicVBO& GetDynamicVBO() = 0;

    // Static batching: index ranges of one combined buffer drawn with one call. The indices
    // gather in one buffer of kStaticBatchIndexLimit (joins and pads of strips included);
    // a mesh that would pass it is left out (logged once) and the running count returned
    // unchanged. StaticBatchMesh returns the draws merged so far.
    static constexpr uint32_t kStaticBatchIndexLimit = 0xC000;
    static uint32_t GetStaticBatchIndexLimit() { return kStaticBatchIndexLimit; }
    virtual bool BeginStaticBatching(const VertexChannelMap& channels, int32_t topology);
    virtual int32_t StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                    uint32_t firstIndexByte, uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int32_t transformType);
    // Dynamic batching: small meshes and sprites transformed on the CPU into one chunk of the
    // dynamic buffer (quads become triangles). False when no chunk was lent. A mesh or sprite
    // that would pass the chunk's vertex or index capacity is left out (logged once).
    virtual bool BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask,
                                      uint32_t maxVertices, uint32_t maxIndices, int32_t topology);
    virtual int32_t DynamicBatchMesh(const Matrix4x4f& matrix, const VertexUploadRecord& vertices,
                                     uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                     uint32_t firstIndexByte, uint32_t indexCount);
    // `count` ranges of one vertex record in one call, each as DynamicBatchMesh would take
    // it; the record's layout is checked once. Returns the draws merged so far.
    virtual int32_t DynamicBatchMeshes(const VertexUploadRecord& vertices,
                                       const DynamicBatchMeshRecord* meshes, uint32_t count);
    virtual void EndDynamicBatching(int32_t transformType);
    virtual int32_t DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices,
                                       uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                       ColorRGBA32 color);
    // `count` sprites in one call, each as DynamicBatchSprite would take it (a sprite that
    // would pass the chunk is left out, logged once); returns the draws merged so far.
    virtual int32_t DynamicBatchSprites(const DynamicBatchSpriteRecord* sprites, uint32_t count);
    // For batch renderers that draw without the slots above.
    virtual void AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls);

    // Skinning on the GPU: null when the device cannot (then meshes skin on the CPU). The
    // other four act on an info CreateGPUSkinningInfo made.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                                      bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const Matrix4x4f* bones) = 0;

    // Gives back the token of a batch for devices that fence mesh memory; the OpenGL ES
    // devices and the null device ignore it.
    virtual void ReleaseBatchToken(uintptr_t token) { (void)token; }

    // Render surfaces and targets.

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID textureID, int32_t width, int32_t height,
                                                         int32_t samples, int32_t depth, int32_t dimension,
                                                         int32_t format, uint32_t createFlags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID textureID, int32_t width, int32_t height,
                                                         int32_t samples, int32_t dimension,
                                                         int32_t depthFormat, uint32_t createFlags) = 0;
    // Destroys the surface and clears the handle.
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                                  RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face) = 0;
    // The flags are not used: SetRenderTargets.
    virtual void SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colorHandles,
                                           RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face,
                                           uint32_t flags);
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    // The surface's contents need not be preserved.
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    virtual void MarkCurrentTargetRestoreExpected() {}
    virtual void MarkSurfaceRestoreExpected(RenderSurfaceHandle) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int32_t index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle color) { m_BackBufferColor = color; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle depth) { m_BackBufferDepth = depth; }
    // Both sides within the capabilities' maximum render-texture size; formats not used.
    virtual bool IsRenderTargetSizeSupported(int32_t width, int32_t height, int32_t colorFormat,
                                             int32_t depthFormat);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) = 0;

    // Textures: identifiers come from the process-wide counter (any thread) and are never
    // freed; the API texture name behind each is kept in the native texture map.

    virtual TextureID CreateTextureID() { return ::CreateTextureID(); }
    virtual void FreeTextureID(TextureID) {}
    virtual uint32_t TextureNameFromNative(uint32_t nativeTexture) { return nativeTexture; }
    virtual void RegisterNativeTexture(TextureID id, uint32_t name);
    // Uploads a texture's mip chain (from the largest level), dropping `masterTextureLimit`
    // levels; `usageMode` tells lightmaps apart.
    virtual void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t srcSize,
                                 int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                                 uint32_t uploadFlags, int32_t masterTextureLimit, int32_t usageMode,
                                 int32_t colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* srcData, size_t srcSize,
                                        int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height,
                                        TextureFormat format, int32_t colorSpace) = 0;
    // Six faces of `faceDataSize` bytes each, `size` texels square.
    virtual void UploadTextureCube(TextureID texture, const uint8_t* srcData, size_t srcSize,
                                   int32_t faceDataSize, int32_t size, TextureFormat format, int32_t mipCount,
                                   uint32_t uploadFlags, int32_t colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* srcData, size_t srcSize, int32_t width,
                                 int32_t height, int32_t depth, TextureFormat format, int32_t mipCount,
                                 uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // (1, 1): no device here has sparse textures.
    virtual void GetSparseTextureTileSize(TextureID texture, int32_t width, int32_t height, int32_t format,
                                          int32_t mipCount, int32_t colorSpace, int32_t* tileWidth,
                                          int32_t* tileHeight);
    virtual void UploadSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const uint8_t*, int32_t,
                                         int32_t)
    {
    }

    // Frames and device health.

    // True when the device presents each frame at its own end, outside the player loop's
    // frame start (the OpenGL ES devices); when false the player loop presents the pending
    // frame and resets the frame statistics at the start of the next one.
    virtual bool PresentsOutsidePlayerLoop() const = 0;
    // Sets the inside-frame flag; EndFrame clears it.
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    // Hands the finished frame to the platform's present step.
    virtual void PresentToScreen() = 0;
    virtual void PresentFrame() { PresentToScreen(); }
    // False while the device is lost; HandleInvalidState tries to recover and answers
    // whether the device is usable again.
    virtual bool IsValidState() const = 0;
    virtual bool HandleInvalidState() { return true; }
    virtual void ReservedSlot119(int32_t) {}
    // Waits until the GPU has finished all submitted work.
    virtual void FinishRendering() = 0;
    // Around CPU skinning and dynamic batching.
    virtual int32_t EndBufferWrites() { return 0; }
    virtual int32_t BeginBufferWrites() { return 0; }
    // A mesh or sprite that registered a device-side handle is going.
    virtual void ReleaseObjectResource(uintptr_t) {}
    virtual void ReservedSlot124(int32_t) {}
    virtual void ReservedSlot125(int32_t) {}

    // Immediate mode: a vertex takes the current normal, colour and texture coordinates;
    // ImmediateEnd draws everything since ImmediateBegin.

    // A cube (kImmediateShapeCube, half-edge `scale`, as quads) or a dodecahedron
    // (kImmediateShapeDodecahedron, as triangles) centred on (x, y, z), drawn with the
    // immediate slots; any other shape logs "Unknown ImmediateShape" and draws nothing.
    virtual void ImmediateShape(float x, float y, float z, float scale, int32_t shape);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int32_t unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    // Reading back.

    // Reads a rectangle of the current frame buffer into width x height RGBA 8-bit pixels,
    // bottom row first. False when the device cannot read it.
    virtual bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) = 0;
    // Reads a rectangle of the current target into `image` at (destX, destY); false when the
    // device cannot.
    virtual bool ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                               int32_t height, int32_t destX, int32_t destY) = 0;
    // Copies a rectangle of the current target into the render texture's surfaces; the
    // caller counts the render-target change.
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x,
                                       int32_t y, int32_t width, int32_t height) = 0;

    // Draw hooks and fixed-function queries.

    // Applies pending fixed-function or program state before every draw.
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void ReservedSlot138() {}
    // Whether the fixed-function texture-coordinate generation of a unit (or of any unit)
    // reads positions or normals; false while a GPU program is bound.
    virtual bool IsPositionRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsNormalRequiredForTexGen(int32_t unit) const = 0;
    virtual bool IsPositionRequiredForTexGen() const = 0;
    virtual bool IsNormalRequiredForTexGen() const = 0;
    virtual void ReservedSlot143() {}

    // Statistics (GfxDeviceStats.h): the frame counters are zeroed once per player-loop frame.
    virtual void ResetFrameStats() { m_Stats.ResetFrameCounters(); }
    // Times the frame from BeginFrameStats to EndFrameStats, into renderTime.
    virtual void BeginFrameStats();
    virtual void EndFrameStats();
    // Copies the frame counters, renderTime and savedCounter to the saved record, and back.
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();
    virtual void SynchronizeStats() {}

    // Miscellaneous.

    // Re-creates the API objects after the context was re-created.
    virtual void ReloadResources() = 0;
    virtual RenderTextureFormat GetDefaultRTFormat() const { return kRTFormatARGB32; }
    virtual RenderTextureFormat GetDefaultHDRRTFormat() const { return kRTFormatARGBHalf; }
    virtual int32_t ReservedSlot153() { return 0; }
    virtual void* GetNativeTexturePointer(TextureID) { return nullptr; }
    // The API texture name of the identifier, 0 when none is registered.
    virtual uint32_t GetNativeTextureID(TextureID id);
    // Runs the plug-ins' render-event callbacks (PluginRenderEvents.h).
    virtual void InsertCustomMarker(int32_t eventID);

    // Compute, random-write targets and procedural draws: no device here has them; the base
    // hands out buffer identifiers and does nothing else.

    virtual ComputeBufferID CreateComputeBufferID();
    virtual void FreeComputeBufferID(ComputeBufferID) {}
    virtual void SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
    virtual void GetComputeBufferData(ComputeBufferID, void*, size_t) {}
    virtual void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
    virtual void SetRandomWriteTargetTexture(int32_t, TextureID) {}
    virtual void SetRandomWriteTargetBuffer(int32_t, ComputeBufferID) {}
    virtual void ClearRandomWriteTargets() {}
    virtual ComputeProgramHandle CreateComputeProgram(const uint8_t*, size_t) { return 0; }
    virtual void DestroyComputeProgram(ComputeProgramHandle&) {}
    virtual void CreateComputeConstantBuffers(int32_t, const uint32_t*, ConstantBufferHandle*) {}
    virtual void DestroyComputeConstantBuffers(int32_t, ConstantBufferHandle*) {}
    virtual void CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
    virtual void DestroyComputeBuffer(ComputeBufferID) {}
    virtual void UpdateComputeConstantBuffers(int32_t, const ConstantBufferHandle*, const uint8_t*, size_t) {}
    virtual void UpdateComputeResources(int32_t, const TextureID*, int32_t, const ComputeBufferID*) {}
    virtual void DispatchComputeProgram(ComputeProgramHandle, int32_t, int32_t, int32_t) {}
    // The caller counts one draw call and vertexCount x instanceCount triangles.
    virtual void DrawNullGeometry(GfxPrimitiveType, int32_t, int32_t) {}
    // The caller counts one draw call and one triangle.
    virtual void DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, uint32_t) {}
    // The frame renderer and stereo cameras call it with 1, then 0.
    virtual void SetStereoTarget(int32_t) {}
    virtual int32_t ReservedSlot177() { return 0; }
    virtual int32_t ReservedSlot178(int32_t) { return 0; }

    // Base state, not slots.

    bool IsInsideFrame() const { return m_InsideFrame; }
    int32_t GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    bool GetInvertProjection() const { return m_InvertProjection; }
    // True while commands are recorded into a display list; no device here records.
    bool IsRecording() const { return m_IsRecording; }
    // Set by the devices whose state setting could run on a render thread (the OpenGL ES
    // ones): program binding then takes the threadable path.
    bool IsThreadable() const { return m_IsThreadable; }
    // Render textures need no vertical flip (true on the OpenGL ES devices).
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    // The render texture bound as the target (null for the back buffer); render-texture
    // activation keeps it, the device does not own it.
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    // The back buffer's depth: 0 none, 1 16-bit, 2 24-bit with stencil.
    int32_t GetFramebufferDepthFormat() const { return m_FramebufferDepthFormat; }

    // The device's built-in shader values; the current device's block is the one property
    // lookups read.
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    // The indices of the program bound to a stage; the empty record while none is.
    const BuiltinShaderParamIndices& GetBuiltinParamIndices(ShaderType stage) const
    {
        return *m_BuiltinParamIndices[stage];
    }

    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    // The static batch's index buffer, null before the first static batch.
    const uint16_t* GetStaticBatchIndices() const;

    // Binds a resolved texture slot to `unit` of the fragment stage; units 0-7 also get its
    // texture transform.
    void ApplyTexEnvToUnit(int32_t unit, const TexEnvData& data);

protected:
    // Lists a buffer the device just made at the head of its list.
    void RegisterVBO(VBO* vbo) { vbo->InsertAfter(m_VBOList); }
    // Calls fn(VBO&) for each listed buffer from the head, in link order.
    template <typename Fn> void ForEachVBO(Fn fn)
    {
        for (VBOListNode* node = m_VBOList.next; node != &m_VBOList; node = node->next)
            fn(static_cast<VBO&>(*node));
    }

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderTypeCount];
    BuiltinShaderParamIndices m_NullBuiltinParamIndices;
    // The overrides SetMaterialProperties keeps for the next draw.
    dynamic_array<PropertyBlockRecord> m_MaterialVectors{kMemDynamicArray};
    dynamic_array<float> m_MaterialFloats{kMemDynamicArray};
    bool m_InvertProjection = false;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    int32_t m_MaxBufferedFrames = -1;
    int32_t m_FramebufferDepthFormat = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    VBOListNode m_VBOList;

private:
    struct BatchingState;
    BatchingState& Batching();
    bool DynamicBatchFits(uint32_t vertexCount, uint32_t indexCount);
    void AppendDynamicSprites(const DynamicBatchSpriteRecord* sprites, uint32_t count);
    void PlanDynamicMeshes(const VertexUploadRecord& vertices);
    void AppendDynamicMesh(const VertexUploadRecord& vertices, const Matrix4x4f& matrix, uint32_t firstVertex,
                           uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
    void ReleaseBatching();

    // Made on the first batch, freed with the device.
    BatchingState* m_Batching = nullptr;
};

// The current device, or null before the platform created one.
GfxDevice* GetGfxDevice();
bool IsGfxDevice();
// The platform layer stores its device (null when it destroyed it); the caller owns it.
// The device's built-in values become the ones property lookups read.
void SetGfxDevice(GfxDevice* device);
// Hands an object's matrix and transform type to the current device's SetWorldMatrixAndType.
void ApplyObjectMatrix(const Matrix4x4f& matrix, int32_t transformType);
// The device the OpenGL ES code makes its own internal calls on. No device ever stands in
// front of the real one here, so it is the current device.
GfxDevice* GetRealGfxDevice();
// A second accessor of the current device.
GfxDevice* GetUnderlyingGfxDevice();
// Always 0: nothing here renders on a thread of its own.
int32_t GetGfxThreadingMode();

// Converts an OpenGL-style projection (column-major) for a device without OpenGL
// conventions: with invertY the second row is negated, then the third row becomes the mean
// of itself and the fourth (depth -1..1 becomes 0..1). Unchanged when usesOpenGLConventions.
void CalculateDeviceProjectionMatrix(float matrix[16], bool usesOpenGLConventions, bool invertY);
