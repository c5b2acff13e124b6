#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

// CPU skinning of vertex streams by weighted bone matrices. Streams are packed floats with the
// same layout in and out: position (12 bytes); position, normal (24); position, normal,
// tangent (40, the tangent's w is its handedness sign and passes unchanged). Weights are used
// as given, not renormalised; normals and tangents are not renormalised.
//
// Callers guarantee: bone matrices 16-byte aligned (Matrix4x4f is), streams 8-byte aligned,
// influences 8-byte (two bones) or 16-byte (four bones) aligned, bone indices within the bone
// array, source and destination not overlapping. sourceEnd is the address just past the last
// source vertex. Each kernel writes exactly one output vertex per source vertex and nothing
// beyond. Pure functions: they may run on any thread, but concurrent calls must not share a
// destination.

struct BoneInfluence1
{
    int32_t boneIndex;
};

struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

struct BoneInfluence4
{
    float weight[4];
    int32_t boneIndex[4];
};

static_assert(sizeof(BoneInfluence1) == 4 && sizeof(BoneInfluence2) == 16 && sizeof(BoneInfluence4) == 32);

void Skin1BonePos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                  const BoneInfluence1* influences, float* destination);
void Skin1BonePosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                        const BoneInfluence1* influences, float* destination);
void Skin1BonePosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                               const BoneInfluence1* influences, float* destination);
void Skin2BonesPos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                   const BoneInfluence2* influences, float* destination);
void Skin2BonesPosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                         const BoneInfluence2* influences, float* destination);
void Skin2BonesPosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                                const BoneInfluence2* influences, float* destination);
void Skin4BonesPos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                   const BoneInfluence4* influences, float* destination);
void Skin4BonesPosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                         const BoneInfluence4* influences, float* destination);
void Skin4BonesPosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                                const BoneInfluence4* influences, float* destination);
