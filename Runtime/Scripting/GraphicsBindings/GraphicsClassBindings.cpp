// VexelEngine.Graphics: queued and immediate mesh drawing, procedural draws, screen-space
// textures, blits, render targets, random-write targets and the script's vertex lights. The
// immediate bodies draw on the current device at once and are meant for rendering time; the
// queued mesh draws and the screen-space textures go to the handler installed for them.
// Main thread.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Shaders/Assets/ComputeBuffer.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ComputeBufferOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/DrawRecords.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/PropertyBlockOfScript.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"

namespace
{
constexpr int32_t kMaxColorBuffers = 4;

ScriptQueuedMeshDrawHandler s_QueuedMeshDrawHandler = nullptr;
// The screen GUI's textured quad, unless a test takes the draws.
void DrawThroughGUITexture(const ScriptTextureDraw& draw)
{
    DrawGUITexture(draw.screenRect, draw.texture, draw.sourceRect, draw.leftBorder, draw.rightBorder,
                   draw.topBorder, draw.bottomBorder, draw.color, draw.material);
}

ScriptTextureDrawHandler s_TextureDrawHandler = &DrawThroughGUITexture;

// The engine object of class T or derived behind the wrapper, the cached pointer's object
// class-tested too; null otherwise.
template <class T> T* NativeOfClass(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectToNative<Object>(wrapper);
    if (object == nullptr)
        return nullptr;
    const int32_t classID = object->GetClassIDFromFlags();
    if (classID != ScriptingNativeClassID<T>::value &&
        !IsDerivedFromClassID(classID, ScriptingNativeClassID<T>::value))
        return nullptr;
    return static_cast<T*>(object);
}

// The engine's taker of the queued draws: one intermediate renderer each, with a copy of
// the script's block.
void QueueIntermediateMeshDraw(const ScriptQueuedMeshDraw& draw)
{
    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(draw.matrix, draw.mesh, draw.materialInstanceID, draw.layer, draw.castShadows,
                             draw.receiveShadows, draw.subMeshIndex, draw.camera);
    if (renderer != nullptr && draw.properties != nullptr)
        renderer->SetPropertyBlock(*draw.properties);
}

void QueueMeshDraw(const Matrix4x4f& matrix, int32_t layer, int32_t subMesh, int32_t castShadows,
                   int32_t receiveShadows, ScriptingObjectPtr properties, ScriptingObjectPtr material,
                   ScriptingObjectPtr mesh, ScriptingObjectPtr camera)
{
    ScriptQueuedMeshDraw draw;
    draw.matrix = matrix;
    draw.mesh = NativeOfClass<Mesh>(mesh);
    ScriptingObjectToPPtr<Material>(draw.materialInstanceID, material);
    draw.layer = layer;
    draw.castShadows = castShadows != 0;
    draw.receiveShadows = receiveShadows != 0;
    draw.subMeshIndex = subMesh;
    draw.camera = NativeOfClass<Camera>(camera);
    draw.properties = FindScriptPropertyBlock(properties);
    if (s_QueuedMeshDrawHandler != nullptr)
        s_QueuedMeshDrawHandler(draw);
}

void DrawMeshTR(const DrawMeshTRRecord& record, ScriptingObjectPtr properties, ScriptingObjectPtr material,
                ScriptingObjectPtr mesh, ScriptingObjectPtr camera)
{
    Matrix4x4f matrix;
    matrix.SetTR(record.position, record.rotation);
    QueueMeshDraw(matrix, record.layer, record.submeshIndex, record.castShadows, record.receiveShadows,
                  properties, material, mesh, camera);
}

void DrawMeshMatrix(const DrawMeshMatrixRecord& record, ScriptingObjectPtr properties,
                    ScriptingObjectPtr material, ScriptingObjectPtr mesh, ScriptingObjectPtr camera)
{
    QueueMeshDraw(Matrix4x4f(record.matrix), record.layer, record.submeshIndex, record.castShadows,
                  record.receiveShadows, properties, material, mesh, camera);
}

// The pass set up last, or null after logging why nothing is drawn.
const VertexChannelMap* SelectedPassChannels()
{
    if (!HasSelectedPass())
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return nullptr;
    }
    return GetCurrentPassState().channels;
}

void DrawMeshNowTR(ScriptingObjectPtr meshObject, const Vector3f& position, const Quaternionf& rotation,
                   int32_t subMesh)
{
    const VertexChannelMap* channels = SelectedPassChannels();
    if (channels == nullptr)
        return;
    Mesh* mesh = NativeOfClass<Mesh>(meshObject);
    if (mesh == nullptr)
        RaiseNullExceptionForObject(meshObject);
    DrawMeshNow(*channels, *mesh, position, rotation, subMesh);
}

void DrawMeshNowMatrix(ScriptingObjectPtr meshObject, const ScriptMatrix& matrix, int32_t subMesh)
{
    const VertexChannelMap* channels = SelectedPassChannels();
    if (channels == nullptr)
        return;
    Mesh* mesh = NativeOfClass<Mesh>(meshObject);
    if (mesh == nullptr)
        RaiseNullExceptionForObject(meshObject);
    DrawMeshNowWithMatrix(*channels, *mesh, Matrix4x4f(matrix.values), subMesh);
}

void DrawProceduralIndirectOfScript(int32_t topology, ScriptingObjectPtr buffer, int32_t argsOffset)
{
    // A missing buffer is refused as an invalid one, after the capability test.
    const ComputeBuffer* native = FindScriptComputeBuffer(buffer);
    const ComputeBufferID handle = native != nullptr ? native->GetHandle() : 0;
    DrawProceduralIndirect(static_cast<GfxPrimitiveType>(topology), handle,
                           static_cast<uint32_t>(argsOffset));
}

void DrawTexture(const DrawTextureRecord& record)
{
    ScriptTextureDraw draw;
    draw.screenRect = record.screenRect;
    draw.texture = NativeOfClass<Texture>(record.texture);
    draw.sourceRect = record.sourceRect;
    draw.leftBorder = record.leftBorder;
    draw.rightBorder = record.rightBorder;
    draw.topBorder = record.topBorder;
    draw.bottomBorder = record.bottomBorder;
    draw.color = record.color;
    draw.material = NativeOfClass<Material>(record.material);
    s_TextureDrawHandler(draw);
}

void BlitCopy(ScriptingObjectPtr source, ScriptingObjectPtr dest)
{
    BlitWithCopyShader(NativeOfClass<Texture>(source), NativeOfClass<RenderTexture>(dest));
}

void BlitMaterial(ScriptingObjectPtr source, ScriptingObjectPtr dest, ScriptingObjectPtr materialObject,
                  int32_t pass, bool setTarget)
{
    Material* material = NativeOfClass<Material>(materialObject);
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    DrawBlit(NativeOfClass<Texture>(source), NativeOfClass<RenderTexture>(dest), *material, pass, setTarget);
}

void BlitMultiTap(ScriptingObjectPtr source, ScriptingObjectPtr dest, ScriptingObjectPtr materialObject,
                  ScriptingArrayPtr offsets)
{
    Material* material = NativeOfClass<Material>(materialObject);
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    const size_t count = GetScriptingArrayLength(offsets);
    DrawBlitMultiTap(NativeOfClass<Texture>(source), NativeOfClass<RenderTexture>(dest), *material,
                     static_cast<int32_t>(count),
                     count != 0 ? ScriptingArrayElementAddress<Vector2f>(offsets, 0) : nullptr);
}

void SetRT(ScriptingObjectPtr texture, int32_t mipLevel, int32_t face)
{
    RenderTexture::SetActive(NativeOfClass<RenderTexture>(texture), mipLevel, face, 0);
}

RenderTexture* RenderTextureOfBuffer(const CameraRenderBuffer& buffer)
{
    Object* object = InstanceIDToObject(buffer.renderTexture);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::RenderTexture))
        return nullptr;
    return static_cast<RenderTexture*>(object);
}

// Both buffers a texture's or both the screen's; else the message and false.
bool SameKindOfBuffers(const RenderTexture* color, const RenderTexture* depth)
{
    if (color != nullptr && depth == nullptr)
    {
        ErrorString(
            "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
            "depth buffer from the screen.");
        return false;
    }
    if (color == nullptr && depth != nullptr)
    {
        ErrorString(
            "SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
            "color buffer from the screen.");
        return false;
    }
    return true;
}

void BindBuffers(const CameraRenderBuffer* colors, int32_t count, const CameraRenderBuffer& depth)
{
    RenderTexture* colorTexture = RenderTextureOfBuffer(colors[0]);
    if (!SameKindOfBuffers(colorTexture, RenderTextureOfBuffer(depth)))
        return;
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr);
        return;
    }
    RenderSurfaceHandle surfaces[kMaxColorBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
        surfaces[i] = colors[i].surface;
    RenderTexture::SetActiveSurfaces(count, surfaces, depth.surface, colorTexture, 0, -1, 0);
}

void SetRTBuffer(const CameraRenderBuffer& color, const CameraRenderBuffer& depth)
{
    BindBuffers(&color, 1, depth);
}

void SetRTBuffers(ScriptingArrayPtr colors, const CameraRenderBuffer& depth)
{
    const size_t count = GetScriptingArrayLength(colors);
    if (count < 1 || count > kMaxColorBuffers)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    BindBuffers(ScriptingArrayElementAddress<CameraRenderBuffer>(colors, 0), static_cast<int32_t>(count),
                depth);
}

// The active texture's buffer, or (0, null) while the screen is the target.
template <bool Depth> void GetActiveBuffer(CameraRenderBuffer* result)
{
    *result = CameraRenderBuffer{};
    GfxDevice& device = *GetGfxDevice();
    RenderTexture* active = device.GetActiveRenderTexture();
    if (active == nullptr)
        return;
    result->renderTexture = active->GetInstanceID();
    result->surface = Depth ? device.GetActiveRenderDepthSurface() : device.GetActiveRenderColorSurface(0);
}

void SetRandomWriteTargetRT(int32_t index, ScriptingObjectPtr textureObject)
{
    RenderTexture* texture = NativeOfClass<RenderTexture>(textureObject);
    GetGfxDevice()->SetRandomWriteTargetTexture(index, texture != nullptr ? texture->GetTextureID() : 0);
}

void SetRandomWriteTargetBuffer(int32_t index, ScriptingObjectPtr buffer)
{
    GetGfxDevice()->SetRandomWriteTargetBuffer(index, ScriptComputeBufferOrRaise(buffer).GetHandle());
}

void SetupVertexLights(ScriptingArrayPtr lightObjects)
{
    const size_t count = GetScriptingArrayLength(lightObjects);
    dynamic_array<Light*> lights(kMemTempAlloc);
    lights.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        lights[i] = NativeOfClass<Light>(ScriptingArrayGetObjectElement(lightObjects, i));
    ApplyScriptVertexLights(lights.data(), static_cast<int32_t>(count));
}

const ScriptingClassCalls kGraphics("VexelEngine.Graphics");

const ScriptingInternalCall kGraphicsCalls[] = {
    kGraphics.Call("Internal_DrawMeshTR", &DrawMeshTR),
    kGraphics.Call("Internal_DrawMeshMatrix", &DrawMeshMatrix),
    kGraphics.Call("INTERNAL_CALL_Internal_DrawMeshNow1", &DrawMeshNowTR),
    kGraphics.Call("INTERNAL_CALL_Internal_DrawMeshNow2", &DrawMeshNowMatrix),
    kGraphics.Call("DrawProcedural", [](int32_t topology, int32_t vertexCount, int32_t instanceCount)
                   { DrawProcedural(static_cast<GfxPrimitiveType>(topology), vertexCount, instanceCount); }),
    kGraphics.Call("DrawProceduralIndirect", &DrawProceduralIndirectOfScript),
    kGraphics.Call("DrawTexture", &DrawTexture),
    kGraphics.Call("Blit", &BlitCopy),
    kGraphics.Call("Internal_BlitMaterial", &BlitMaterial),
    kGraphics.Call("Internal_BlitMultiTap", &BlitMultiTap),
    kGraphics.Call("Internal_SetRT", &SetRT),
    kGraphics.Call("Internal_SetRTBuffer", &SetRTBuffer),
    kGraphics.Call("Internal_SetRTBuffers", &SetRTBuffers),
    kGraphics.Call("GetActiveColorBuffer", &GetActiveBuffer<false>),
    kGraphics.Call("GetActiveDepthBuffer", &GetActiveBuffer<true>),
    kGraphics.Call("ClearRandomWriteTargets", [] { GetGfxDevice()->ClearRandomWriteTargets(); }),
    kGraphics.Call("Internal_SetRandomWriteTargetRT", &SetRandomWriteTargetRT),
    kGraphics.Call("Internal_SetRandomWriteTargetBuffer", &SetRandomWriteTargetBuffer),
    kGraphics.Call("SetupVertexLights", &SetupVertexLights),
};
static_assert(sizeof(kGraphicsCalls) / sizeof(kGraphicsCalls[0]) == 19,
              "the 19 calls of the managed Graphics");
} // namespace

void SetScriptQueuedMeshDrawHandler(ScriptQueuedMeshDrawHandler handler)
{
    s_QueuedMeshDrawHandler = handler;
}

void SetScriptTextureDrawHandler(ScriptTextureDrawHandler handler)
{
    s_TextureDrawHandler = handler != nullptr ? handler : &DrawThroughGUITexture;
}

void AddGraphicsClassInternalCalls()
{
    s_QueuedMeshDrawHandler = &QueueIntermediateMeshDraw;
    AddScriptingInternalCalls(kGraphicsCalls);
}
