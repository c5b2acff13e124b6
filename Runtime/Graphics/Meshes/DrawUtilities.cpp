/*
 * Draws meshes and procedural geometry immediately on the graphics device. The DrawMeshNow
 * variants build or take an object matrix and meet in DrawMeshNowInternal, which sets view and
 * world, draws the submeshes through DrawMeshSubset and DrawVBOSubMesh, and puts both matrices
 * back. The procedural draws need no mesh: they check the device's capabilities, issue the draw
 * and add it to the frame statistics.
 */
#include "Runtime/Graphics/Meshes/DrawUtilities.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"

namespace
{
// Bad counts from scripts neither wrap the counters nor make them fall.
void AddSaturated(int32_t& counter, int64_t added)
{
    // The sum is formed in 64 bits and then clamped: 2147483000 + 1000 stays at 2147483647, and a
    // negative amount adds 0.
    counter = static_cast<int32_t>(std::clamp<int64_t>(counter + std::max<int64_t>(added, 0), 0, INT32_MAX));
}

void CountDraw(int64_t primitives)
{
    GfxDeviceStats::FrameCounters& frame = GetGfxDevice()->GetFrameStats().frame;
    AddSaturated(frame.drawCalls, 1);
    AddSaturated(frame.triangles, primitives);
    AddSaturated(frame.primitives, primitives);
    AddSaturated(frame.vertices, primitives);
}
} // namespace

void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int32_t subMesh)
{
    const uint32_t count = mesh.GetSubMeshCount();
    // Without this return, count - 1 would wrap to 4294967295 for a mesh with no submeshes.
    if (count == 0)
        return;
    // An index out of range draws the nearest submesh: of three, -2 selects 0 and 7 selects 2.
    const uint32_t index = static_cast<uint32_t>(std::clamp<int64_t>(subMesh, 0, count - 1));
    const SubMesh& range = mesh.GetSubMesh(index);
    vbo.DrawVBO(channels, range.firstByte, range.indexCount, range.topology, range.firstVertex,
                range.vertexCount);
}

void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int32_t subMesh)
{
    // Nothing is drawn when the mesh yields no vertex buffer for these channels.
    if (VBO* vbo = mesh.GetVertexBuffer(channels.channelMask))
        DrawVBOSubMesh(*vbo, mesh, channels, subMesh);
}

void DrawMeshNowInternal(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                         int32_t subMesh, int32_t transformType)
{
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();

    Matrix4x4f worldToCamera;
    const auto getWorldToCamera = HookSlot<CameraTargetHooks>::Get().getCurrentCameraWorldToCamera;
    // The device keeps its current view when the hook is unset or reports no camera matrix.
    if (getWorldToCamera != nullptr && getWorldToCamera(worldToCamera))
        device.SetViewMatrix(worldToCamera);
    // The object matrix has to follow the view, since setting the view resets the world matrix.
    ApplyObjectMatrix(matrix, transformType);

    // Only -1 means every submesh; other values go on to be clamped to a single one.
    if (subMesh == -1)
    {
        const uint32_t count = mesh.GetSubMeshCount();
        for (uint32_t index = 0; index < count; ++index)
            DrawMeshSubset(channels, mesh, static_cast<int32_t>(index));
    }
    else
        DrawMeshSubset(channels, mesh, subMesh);

    // The view first: setting it resets the world matrix.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNow(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position,
                 const Quaternionf& rotation, int32_t subMesh)
{
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(rotation, matrix);
    matrix.SetPosition(position);
    DrawMeshNowInternal(channels, mesh, matrix, subMesh, 0);
}

void DrawMeshNowWithMatrix(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                           int32_t subMesh)
{
    DrawMeshNowInternal(channels, mesh, matrix, subMesh, 1);
}

void DrawProcedural(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    // A count of 1 or less needs no instancing support, so it goes to the device even without it.
    if (instanceCount > 1 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GetGfxDevice()->DrawNullGeometry(topology, vertexCount, instanceCount);
    // Widened before multiplying: 100000 vertices times 50000 instances is 5000000000, too large
    // for 32 bits, and the counters then stop at their maximum.
    CountDraw(int64_t{vertexCount} * instanceCount);
}

void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t argsOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (buffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GetGfxDevice()->DrawNullGeometryIndirect(topology, buffer, argsOffset);
    // The real counts lie in the argument buffer and are not read here, so the draw is counted as
    // one primitive.
    CountDraw(1);
}
