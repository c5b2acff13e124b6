// VexelEngine.GL: immediate-mode drawing, the device's matrices and viewport, clears, the
// camera's skybox, the wireframe, sRGB-write and back-face switches, the device's cached
// state and the native plug-ins' render events. Every body goes straight to the current
// device; the one state kept here is the three matrix stacks of PushMatrix and PopMatrix.
// Main thread, while rendering.

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/MatrixStack.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PluginRenderEvents.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Skybox.h"
#include "Runtime/Graphics/Textures/RenderStateBridges.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/ScriptMatrix.h"

namespace
{
// The managed Begin modes.
constexpr int32_t kModeLines = 1;
constexpr int32_t kModeTriangles = 4;
constexpr int32_t kModeTriangleStrip = 5;
constexpr int32_t kModeQuads = 7;

constexpr float kPixelNear = -1.0f;
constexpr float kPixelFar = 100.0f;

// View, world and projection: what PushMatrix saves and PopMatrix restores. Process-wide and
// shared by every caller, InvalidateState among them.
struct DeviceMatrixStacks
{
    MatrixStack view;
    MatrixStack world;
    MatrixStack projection;
};

DeviceMatrixStacks& MatrixStacks()
{
    static DeviceMatrixStacks s_Stacks;
    return s_Stacks;
}

GfxDevice& Device()
{
    return *GetGfxDevice();
}

Matrix4x4f ToMatrix(const ScriptMatrix& matrix)
{
    return Matrix4x4f(matrix.values);
}

void Begin(int32_t mode)
{
    GfxPrimitiveType primitive;
    switch (mode)
    {
    case kModeLines:
        primitive = kPrimitiveLines;
        break;
    case kModeTriangles:
        primitive = kPrimitiveTriangles;
        break;
    case kModeTriangleStrip:
        primitive = kPrimitiveTriangleStrip;
        break;
    case kModeQuads:
        primitive = kPrimitiveQuads;
        break;
    default:
        RaiseVexelException("Invalid mode for GL.Begin");
    }
    Device().ImmediateBegin(primitive);
}

void PushMatrix()
{
    GfxDevice& device = Device();
    DeviceMatrixStacks& stacks = MatrixStacks();
    stacks.view.Push(device.GetViewMatrix());
    stacks.world.Push(device.GetWorldMatrix());
    stacks.projection.Push(device.GetProjectionMatrix());
}

void PopMatrix()
{
    GfxDevice& device = Device();
    DeviceMatrixStacks& stacks = MatrixStacks();
    stacks.world.Pop();
    stacks.view.Pop();
    stacks.projection.Pop();
    device.SetViewMatrix(stacks.view.GetTop());
    device.SetWorldMatrix(stacks.world.GetTop());
    device.SetProjectionMatrix(stacks.projection.GetTop());
}

// Over the current camera's pixels; nothing while no camera renders.
void LoadPixelMatrixOfCamera()
{
    const RenderManager* manager = GetRenderManager();
    const Camera* camera =
        manager != nullptr ? DereferencePPtr<Camera>(manager->GetCurrentCamera()) : nullptr;
    if (camera == nullptr)
        return;
    LoadPixelMatrix(camera->GetScreenViewportRect(), Device(), true, false);
}

// No checks: a zero width or height goes on to the device as it is.
void LoadPixelMatrixArgs(float left, float right, float bottom, float top)
{
    LoadPixelMatrix(Rectf{left, bottom, right - left, top - bottom}, Device(), true, false);
}

// Both devices here keep the OpenGL clip space, which the GPU takes as it is.
void GetGPUProjectionMatrix(const ScriptMatrix& projection, bool, ScriptMatrix* result)
{
    *result = projection;
}

void Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth)
{
    uint32_t flags = 0;
    if (clearColor)
        flags |= kGfxClearColor;
    if (clearDepth)
        flags |= kGfxClearDepth | kGfxClearStencil;
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    ClearActiveRenderTarget(flags, rgba, depth, 0);
}

// A null camera, or one without a skybox material, draws nothing.
void ClearWithSkybox(bool clearDepth, ScriptingObjectPtr cameraWrapper)
{
    Object* object = ScriptingObjectToNative<Object>(cameraWrapper);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Camera))
        return;
    const Camera& camera = static_cast<const Camera&>(*object);
    const int32_t material = camera.GetSkyboxMaterial();
    if (material == 0)
        return;
    GfxDevice& device = Device();
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    if (clearDepth)
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ClearActiveRenderTarget(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    }
    Skybox::RenderSkybox(material, camera);
}

// The matrices outlive the reset of the device's cached state.
void InvalidateState()
{
    PushMatrix();
    Device().InvalidateState();
    PopMatrix();
}

const ScriptingClassCalls kGL("VexelEngine.GL");

const ScriptingInternalCall kGLCalls[] = {
    kGL.Call("Vertex3", [](float x, float y, float z) { Device().ImmediateVertex(x, y, z); }),
    kGL.Call("INTERNAL_CALL_Vertex", [](const Vector3f& v) { Device().ImmediateVertex(v.x, v.y, v.z); }),
    kGL.Call("INTERNAL_CALL_Color", [](const ColorRGBAf& c) { Device().ImmediateColor(c.r, c.g, c.b, c.a); }),
    kGL.Call("INTERNAL_CALL_TexCoord",
             [](const Vector3f& v) { Device().ImmediateTexCoordAll(v.x, v.y, v.z); }),
    kGL.Call("TexCoord2", [](float x, float y) { Device().ImmediateTexCoordAll(x, y, 0.0f); }),
    kGL.Call("TexCoord3", [](float x, float y, float z) { Device().ImmediateTexCoordAll(x, y, z); }),
    kGL.Call("MultiTexCoord2",
             [](int32_t unit, float x, float y) { Device().ImmediateTexCoord(unit, x, y, 0.0f); }),
    kGL.Call("MultiTexCoord3",
             [](int32_t unit, float x, float y, float z) { Device().ImmediateTexCoord(unit, x, y, z); }),
    kGL.Call("INTERNAL_CALL_MultiTexCoord",
             [](int32_t unit, const Vector3f& v) { Device().ImmediateTexCoord(unit, v.x, v.y, v.z); }),
    kGL.Call("Begin", &Begin),
    kGL.Call("End", [] { Device().ImmediateEnd(); }),
    kGL.Call("LoadOrtho", [] { LoadFullScreenOrtho(kPixelNear, kPixelFar, false, Device()); }),
    kGL.Call("LoadPixelMatrix", &LoadPixelMatrixOfCamera),
    kGL.Call("LoadPixelMatrixArgs", &LoadPixelMatrixArgs),
    kGL.Call("INTERNAL_CALL_Viewport", [](const Rectf& rect) { SetGLViewport(rect); }),
    kGL.Call("INTERNAL_CALL_LoadProjectionMatrix",
             [](const ScriptMatrix& matrix) { Device().SetProjectionMatrix(ToMatrix(matrix)); }),
    kGL.Call("LoadIdentity", [] { Device().SetViewMatrix(Matrix4x4f::identity); }),
    kGL.Call("INTERNAL_get_modelview",
             [](ScriptMatrix* result)
             {
                 Matrix4x4f modelView;
                 Device().GetWorldViewMatrix(modelView);
                 std::memcpy(result->values, modelView.GetPtr(), sizeof(result->values));
             }),
    kGL.Call("INTERNAL_set_modelview",
             [](const ScriptMatrix& matrix) { Device().SetViewMatrix(ToMatrix(matrix)); }),
    // The world matrix is replaced, not multiplied: the model-view becomes view x matrix.
    kGL.Call("INTERNAL_CALL_MultMatrix",
             [](const ScriptMatrix& matrix) { Device().SetWorldMatrix(ToMatrix(matrix)); }),
    kGL.Call("PushMatrix", &PushMatrix),
    kGL.Call("PopMatrix", &PopMatrix),
    kGL.Call("get_wireframe", [] { return Device().GetWireframe(); }),
    kGL.Call("set_wireframe", [](bool wire) { Device().SetWireframe(wire); }),
    kGL.Call("get_sRGBWrite", [] { return Device().GetSRGBWrite(); }),
    kGL.Call("set_sRGBWrite", [](bool enable) { Device().SetSRGBWrite(enable); }),
    kGL.Call("SetRevertBackfacing", [](bool revert) { Device().SetUserBackfaceMode(revert); }),
    kGL.Call("INTERNAL_CALL_GetGPUProjectionMatrix", &GetGPUProjectionMatrix),
    kGL.Call("INTERNAL_CALL_Internal_Clear", &Clear),
    kGL.Call("ClearWithSkybox", &ClearWithSkybox),
    kGL.Call("InvalidateState", &InvalidateState),
    kGL.Call("IssuePluginEvent", [](int32_t eventID) { RunPluginRenderEventCallbacks(eventID); }),
};
static_assert(sizeof(kGLCalls) / sizeof(kGLCalls[0]) == 32, "32 calls of the managed GL");
} // namespace

void AddGLInternalCalls()
{
    AddScriptingInternalCalls(kGLCalls);
}
