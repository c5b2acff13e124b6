#pragma once

// What re-parenting asks of the canvas UI's rect transforms, which live in a feature
// module: a game object carrying one records its placement before its Transform moves and
// restores it afterwards. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the
// canvas UI module, at its start-up (Runtime/UI/RectTransform.h). An empty entry: re-parenting keeps
// only the Transform's world placement.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Vector3.h"

class Component;

struct RectTransformWorldState
{
    uint8_t bytes[16] = {};
};

struct RectTransformHooks
{
    // Records the state and writes the world position of the game object's Transform.
    void (*saveWorldState)(Component& rectTransform, Vector3f& worldPosition,
                           RectTransformWorldState& state) = nullptr;
    // Adjusts the rect transform in its new parent's space so that its world placement stays.
    void (*restoreWorldState)(Component& rectTransform, const Vector3f& worldPosition,
                              const RectTransformWorldState& state) = nullptr;
};
