#pragma once

// CPU skinning of one SkinRecord: blend shapes first, then bone matrices blended per vertex.
// Two families compute the same arithmetic bit for bit: the packed kernels of
// Runtime/Core/Math/SkinningKernels.h (positions, normals, tangents consecutive, the stride
// exactly their size) and the strided routines here (any stride, normal and tangent at the
// record's offsets). Per vertex, M = w0·B[i0] + w1·B[i1] (+ w2·B[i2] + w3·B[i3]) in that
// order, weights as stored; position' = ((x·M0 + y·M1) + z·M2) + M3; normal' = (nx·M0 + ny·M1)
// + nz·M2; tangent' the same on xyz with w copied; nothing is renormalised. Pure functions of
// the record: any thread, one record per call.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/CpuSkinning.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

// Skins the record into its outVertices: B = bone count, S = active blend-shape count.
// B = S = 0 copies the source bytes; S > 0 applies the blend shapes (into the destination
// when B = 0, else into a temporary source that is then skinned).
void SkinMeshCPU(const SkinRecord& record);
// A pass's job entry for a whole record.
void SkinMeshJob(SkinRecord& record);
// A pass's job entry for a vertex range: vertices
// [firstVertex, firstVertex + vertexCount) of the record as SkinMeshCPU skins them, for a
// record without blend shapes (they are applied to the whole record at once).
void SkinMeshVertexRange(const SkinRecord& record, int32_t firstVertex, int32_t vertexCount);
// The scratch block's release at the end of a pass.
void ReleaseSkinRecord(SkinRecord& record);

// The packed kernel for the record's bones per vertex and channels; false, doing nothing,
// when the record has tangents without normals, when its strides are not the packed size
// of its channels, or when its bones per vertex is not 1, 2 or 4.
bool SkinVerticesVectorised(const SkinRecord& record);
// The strided routine for the record: with normals, PNT or PN by the tangents; without,
// positions only (tangents are then left as the destination held them).
void SkinVerticesGeneric(const SkinRecord& record);

void SkinVertices1BoneP(const SkinRecord& record);
void SkinVertices2BoneP(const SkinRecord& record);
void SkinVertices4BoneP(const SkinRecord& record);
void SkinVertices1BonePN(const SkinRecord& record);
void SkinVertices2BonePN(const SkinRecord& record);
void SkinVertices4BonePN(const SkinRecord& record);
void SkinVertices1BonePNT(const SkinRecord& record);
void SkinVertices2BonePNT(const SkinRecord& record);
void SkinVertices4BonePNT(const SkinRecord& record);

// Area-weighted vertex normals of a triangle list: each triangle adds (p1 - p0) x (p2 - p0)
// to its three vertices, then each normal is made unit length (a zero one stays zero). A
// triangle with an index of vertexCount or more is skipped.
void CalculateVertexNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
                            uint32_t triangleCount, StrideIterator<Vector3f> normals);

// The three above, as every skinning pass runs them (CpuSkinningJobs' default).
extern const SkinningJobFunctions kMeshSkinningJobs;
