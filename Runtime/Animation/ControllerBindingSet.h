#pragma once

// The bindings of all clips of one controller merged into one value space: the float and
// object-reference bindings and the transform bindings (animated ones first, then those
// that hold the same constant in every clip, whose values are kept once here), and the clip
// set (kinetra/ControllerClipSet.h) with each clip's map from that space to its own curves.
// Built once when the controller links its clips, from the controller's allocator; an
// animator binds it to a hierarchy and samples with it.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"

struct ControllerConstant;

enum TransformBindingKind : uint32_t
{
    kTransformPosition = 1,
    kTransformRotation = 2,
    kTransformScale = 3,
};

struct TransformBinding
{
    uint32_t pathHash = 0;
    uint32_t kind = 0;
};

// The set's order of bindings: transforms first (by kind, then path), then by class, whether
// the curve holds references, custom type, path, script and attribute.
struct ControllerBindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const;
};

struct ControllerBindingSet
{
    uint32_t floatCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t pptrCount = 0;
    GenericBinding* pptrBindings = nullptr;
    // Transform bindings before this one are animated; the rest are constant.
    uint32_t constantStart = 0;
    uint32_t transformCount = 0;
    TransformBinding* transformBindings = nullptr;
    // The constant transform bindings' values in their order, 3 or 4 floats each.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    ControllerClipSet* clipSet = nullptr;
};

// Null without a constant or when the allocator fails. Clips that are missing or have no
// compiled clip keep an empty record; a clip of 65535 curves or more cannot be indexed by
// the set's 16-bit maps and keeps one too, with an error naming it.
ControllerBindingSet* CreateControllerBindingSet(const ControllerConstant* constant,
                                                 const RuntimeAnimatorController::ClipList& clips,
                                                 zarvik::memory::Allocator& allocator);
// Frees the arrays, the clip set and the record; nothing for null.
void DestroyControllerBindingSet(ControllerBindingSet* set, zarvik::memory::Allocator& allocator);
