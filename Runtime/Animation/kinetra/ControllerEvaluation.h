#pragma once

// The per-frame steps of one animator's evaluation that run before the layers: every state
// machine of the controller advances (with the timing weights of the layers sharing it and
// the owning layer's go-to request) and the triggers its transitions consumed are reset; the
// avatar's root moves by the frame's root motion; a clip's sampled curves become animated
// values. Nothing here allocates or reports: the records were sized by ControllerRuntime.h
// and the constants checked by ControllerValidation.h.

#include <cstdint>

#include "Runtime/Animation/kinetra/AvatarRuntime.h"
#include "Runtime/Animation/kinetra/ControllerRuntime.h"

// Nothing without a controller constant or its memory and workspace.
void EvaluateController(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace,
                        const ControllerConstant* controller, const ControllerClipSet* clipSet);

// m_AvatarX composed with the frame's m_DX, its translation in units of the human's scale.
void UpdateAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                   AvatarMemory& memory);

// The feet pivot of a human avatar: the frame's motion moves by how far the pivot travelled
// since the last frame (on the ground plane, times the feet-pivot weight), the new pivot lies
// between the feet goals of human pose B weighted by the feet's speeds (still feet: halfway),
// and the workspace's avatar xform becomes m_AvatarX composed with the motion.
void UpdateFeetPivot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                     AvatarMemory& memory, AvatarWorkspace& workspace);

// Each position, quaternion, scale, float and int value of values takes its bound curves of
// the clip output (setting its mask bit) or its default (clearing it). A bound int selects an
// entry of the clip's reference table (intStride bytes apart): an index that is negative, not
// a number or past the table's entries is treated as unbound.
void ClipOutputToValueArray(const ValueArray& defaults, const ControllerClipRecord& clip,
                            const ClipOutput& output, int32_t intStride, ValueArray& values,
                            ValueArrayMask& mask);
