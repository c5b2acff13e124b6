#pragma once

// The root-motion record the animator sends with "OnAnimatorMoveBuiltin": the 2D and the 3D
// rigid bodies read it, and the first that moves by it sets handled so no other does.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct AnimatorMoveRecord
{
    Vector3f deltaPosition;
    // The target world rotation.
    Quaternionf rotation;
    // How much of the vertical velocity the body keeps from the simulation (not clamped).
    float gravityWeight = 0.0f;
    uint8_t handled = 0;
};
