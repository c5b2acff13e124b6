#pragma once

// The layer loop of one frame: each layer's states sample their clips into the blend inputs,
// the inputs are blended into the layer result, and the layers are merged into the avatar's
// values, motion and human poses. Runs after EvaluateController; nothing here allocates.

#include <cstdint>

#include "Runtime/Animation/kinetra/AvatarRuntime.h"
#include "Runtime/Animation/kinetra/ControllerRuntime.h"

struct BoundOutput;

void EvaluateLayers(const BoundOutput& bindings, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, ClipOutputs& clipOutputs);

// The layer's result in the controller workspace; returns the number of blend inputs it
// filled. preset (layer 0 only) receives a single full input directly, which direct reports.
uint32_t EvaluateLayer(const BoundOutput& bindings, const AvatarInput& input, uint32_t layerIndex,
                       ValueArray* preset, AvatarMemory& memory, AvatarWorkspace& workspace,
                       ClipOutputs& clipOutputs, bool& direct);

// Samples the leaves of one state output into the blend inputs from count on, advancing it.
void EvaluateStateClips(const BoundOutput& bindings, const AvatarInput& input, uint32_t layerIndex,
                        bool additive, const StateOutput& state, uint32_t& count, ValueArray* preset,
                        AvatarMemory& memory, AvatarWorkspace& workspace, ClipOutputs& clipOutputs,
                        float stateWeight);

// The clip's stored start and stop values of every bound value (mask set) into start and stop.
void ClipLoopValuesToValueArrays(const ClipMuscleConstant& clip, const ControllerClipRecord& record,
                                 const ValueArrayMask& mask, ValueArray& start, ValueArray& stop);
