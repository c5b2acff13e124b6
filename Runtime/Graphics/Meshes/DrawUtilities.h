#pragma once

// Immediate draws the renderers, the cameras and the scripts lean on: one sub-mesh of a mesh
// through its device buffer, a mesh drawn now with a matrix (the script draw of a mesh), and
// draws without geometry whose vertices the bound program makes. The current camera, which
// lies above, comes through CameraTargetHooks. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/GfxDevice.h"

class Mesh;
class VBO;
class VertexChannelMap;

// Draws sub-mesh `subMesh` of the mesh from `vbo` with the channels; the index is limited
// to the sub-meshes there are (below 0 the first, past the end the last). A mesh without
// sub-meshes draws nothing.
void DrawVBOSubMesh(VBO& vbo, const Mesh& mesh, const VertexChannelMap& channels, int32_t subMesh);
// The same from the mesh's own buffer for the channels' mask; nothing when it has none.
void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int32_t subMesh);
// Draws the sub-mesh, or every sub-mesh in order for -1, with the object matrix and its
// transform type under the current camera's view (the device's view when there is none);
// the device's view and world matrices are put back afterwards.
void DrawMeshNowInternal(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                         int32_t subMesh, int32_t transformType);
// The matrix of the rotation moved to the position, transform type 0.
void DrawMeshNow(const VertexChannelMap& channels, Mesh& mesh, const Vector3f& position,
                 const Quaternionf& rotation, int32_t subMesh);
// Transform type 1.
void DrawMeshNowWithMatrix(const VertexChannelMap& channels, Mesh& mesh, const Matrix4x4f& matrix,
                           int32_t subMesh);

// vertexCount x instanceCount vertices made by the bound program, counted as one draw call
// and as many triangles, primitives and vertices. Several instances need the capability's
// instancing: else "Can't do instanced Graphics.DrawProcedural" and nothing is drawn.
void DrawProcedural(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount);
// The counts read by the GPU from the compute buffer at argsOffset; needs instancing and
// compute shaders ("Can't do indirect Graphics.DrawProcedural") and a buffer with a device
// handle, not 0 ("Graphics.DrawProcedural with invalid buffer"). Counted as one draw call
// and one triangle, primitive and vertex.
void DrawProceduralIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t argsOffset);
