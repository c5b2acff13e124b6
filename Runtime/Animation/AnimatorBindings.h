#pragma once

// An animator's bindings to its hierarchy and the per-frame write-back of its evaluated
// values. Binding walks the hierarchy below the animator's transform, resolves the skeleton
// nodes of the avatar and every binding of the controller's binding set to transforms and
// properties, and captures the scene's values at that moment as the value array's defaults;
// the write-back copies a value array into what was bound and tells the written objects.
// Every record comes from, and goes back to, the caller's allocator. A bound object that is
// destroyed unbinds itself through its destroy event, so no write reaches a dead object.
// Main thread; evaluation jobs only read the records.

#include <cstdint>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/SkeletonPoseValues.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Transform;
struct AvatarConstant;
struct ClipMuscleConstant;
struct ControllerBindingSet;
struct ControllerClipSet;
struct ControllerConstant;
struct SkeletonPose;
struct ValueArrayConstant;

// One transform of the hierarchy. The path hash is the CRC-32 of the "/"-joined names below
// the root (the root's is 0); the node is the avatar skeleton's (or name table's) index, -1.
struct TransformPathEntry
{
    uint32_t pathHash = 0;
    Transform* transform = nullptr;
    int32_t nodeIndex = -1;
};

// How a walk finds a transform's node: by the avatar skeleton's node IDs (with the transform
// hierarchy) or by the avatar's per-node name hashes (without it).
enum class SkeletonNodeLookup
{
    kNodeIDs,
    kNameIDs,
};

// Depth first from root, each transform before its children; out is replaced.
void CollectTransformPathHashes(Transform& root, const AvatarConstant* avatar, SkeletonNodeLookup lookup,
                                dynamic_array<TransformPathEntry>& out);

// A child of the animator's transform that follows a node's global pose.
struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t updateIndex = -1;
};

struct AvatarBindings
{
    uint32_t nodeCount = 0;
    // Per avatar skeleton node; null where none is bound.
    Transform** nodeTransforms = nullptr;
    uint32_t changeMask = 0;
    uint32_t exposedCount = 0;
    ExposedTransform* exposedTransforms = nullptr;
};

// What the evaluation writes into and reads its defaults from.
struct BoundOutput
{
    // The set's values without the constant transform values the truncation dropped.
    ValueArrayConstant* valueConstant = nullptr;
    // The scene's values at bind time.
    ValueArray* values = nullptr;
    // Per avatar skeleton node.
    SkeletonTQSMap* nodeMap = nullptr;
    // Per controller layer: whether its skeleton mask weighs the root-motion bone above 0.
    uint32_t layerCount = 0;
    bool* layerHasRootMotionBone = nullptr;
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    const ControllerClipSet* clipSet = nullptr;
};

struct AnimatorGenericBindings
{
    // Kinds 1 position, 2 rotation, 3 scale; targetObject the Transform or null.
    uint32_t transformCount = 0;
    BoundValue* transformBindings = nullptr;
    uint32_t floatCount = 0;
    BoundValue* floatBindings = nullptr;
    uint32_t pptrCount = 0;
    BoundValue* pptrBindings = nullptr;
    uint32_t changeMask = 0;
    BoundOutput output;
    // The constant truncation dropped every constant transform binding.
    bool constantsSkipped = false;
    // Per kind, the index of the binding that targets the animator's own transform, or -1.
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

// With the transform hierarchy: the human bones and the ancestors of the first one.
AvatarBindings* CreateAvatarBindings(Transform& root, const AvatarConstant* avatar,
                                     zarvik::memory::Allocator& allocator);
// Without it: the root's children that follow a skeleton node.
AvatarBindings* CreateExposedTransformBindings(Transform& root, const AvatarConstant* avatar,
                                               zarvik::memory::Allocator& allocator);
void UnregisterAvatarBindingCallbacks(AvatarBindings& bindings);
// Unregisters, then frees; nothing for null.
void DestroyAvatarBindings(AvatarBindings* bindings, zarvik::memory::Allocator& allocator);

// With the transform hierarchy. allowConstantOptimization drops the trailing constant
// transform bindings whose values already equal the scene's. Null when the allocator fails.
AnimatorGenericBindings* CreateGenericBindings(const ControllerBindingSet& set, Transform& root,
                                               const AvatarConstant* avatar,
                                               const ControllerConstant* controller,
                                               bool allowConstantOptimization,
                                               zarvik::memory::Allocator& allocator);
// Without it: no transform is bound; the transform values come from the avatar's pose.
AnimatorGenericBindings* CreateGenericBindingsOptimized(const ControllerBindingSet& set, Transform& root,
                                                        const AvatarConstant* avatar,
                                                        const ControllerConstant* controller,
                                                        bool allowConstantOptimization,
                                                        zarvik::memory::Allocator& allocator);
void UnregisterGenericBindingCallbacks(AnimatorGenericBindings& bindings);
void DestroyGenericBindings(AnimatorGenericBindings* bindings, zarvik::memory::Allocator& allocator);

// Per frame, after evaluation. The transform writes send no notification;
// ApplyBoundTransformChanges sends one per root child (perChild) or to the root.
void ApplyBoundTransformTRS(const AnimatorGenericBindings& bindings, const ValueArray& values,
                            const Transform* skip);
void ApplySkeletonPoseToTransforms(const AvatarBindings& bindings, const SkeletonPose& pose);
void ApplyBoundTransformChanges(Transform& root, const AnimatorGenericBindings& generic,
                                const AvatarBindings& avatar, bool perChild);
void ApplyExposedTransforms(const AvatarBindings& bindings, const SkeletonPose& globalPose);
void ApplyBoundFloatValues(const AnimatorGenericBindings& bindings, const ValueArray& values);
void ApplyBoundIntValues(const AnimatorGenericBindings& bindings, const ValueArray& values);

bool HasRootTransformValues(const AnimatorGenericBindings& bindings);
// Always notifies the root, with the bits of what was written (possibly none).
void ApplyRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values,
                              Transform& root);
