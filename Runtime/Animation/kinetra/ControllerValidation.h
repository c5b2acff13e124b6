#pragma once

// The one check of a controller's constant and its clip set before an animator makes run-time
// records from them. Indices in these blobs come from files and the per-frame kernels use
// them unchecked, so a constant with any index out of range is refused here: states,
// destinations and default states past the state count, layers' state machines and motion
// sets, blend tree children that are not below their parent or past the node count, blend
// tree indices and neighbours, leaf ranges past the clip records, value slots past their
// storage, and clip binding maps that reach past a clip's curves.

#include <cstdint>

struct ControllerConstant;
struct ControllerClipSet;

// True when the controller (and the clip set, when given) can be evaluated; otherwise one
// error naming the first bad index is logged with the asset (context, an instance ID) and
// the answer is false.
bool ValidateControllerConstant(const ControllerConstant& controller, const ControllerClipSet* clipSet,
                                int32_t context);
