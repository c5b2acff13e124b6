#pragma once

// The animator module's interface: what skinned meshes driven by an Animator (class 95) ask
// of it. The core reaches the module only through this interface; a missing module leaves it
// null. Main thread, except the job function, which runs on job-scheduler workers.

#include <cstdint>

class Object;
struct Matrix4x4f;

// One Animator-driven renderer's bone matrices, computed on a worker: skin matrix i = root x
// pose bone i x bind pose i (bind poses null: the pose alone). The pose data is the module's own.
struct SkinBoneJob
{
    const void* poseData = nullptr;
    const uint16_t* skeletonIndices = nullptr;
    const Matrix4x4f* rootMatrix = nullptr;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* boneMatrices = nullptr;
};

class IAnimation
{
public:
    virtual ~IAnimation() = 0;

    // Pose data for the bone jobs of this Animator; null when it has none.
    virtual const void* GetAnimatorPoseData(Object& animator) = 0;
    // The world matrices of `count` bones; true on success.
    virtual bool GetBoneMatrices(Object& animator, const uint16_t* skeletonIndices, int32_t count,
                                 Matrix4x4f* out) = 0;
    // The job that fills one SkinBoneJob's matrices (userData is the job); null for none.
    using BoneJobFunction = int32_t (*)(void* userData);
    virtual BoneJobFunction GetAnimatorJobFunction() = 0;
    // The skeleton index of each bone name hash; true when every bone was found.
    virtual bool GetSkeletonIndices(Object& animator, const uint32_t* boneNameHashes, int32_t count,
                                    uint16_t* out) = 0;
};

inline IAnimation::~IAnimation() = default;

// Null until the animator module stores its implementation, and again after it stores null.
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* implementation);
