/*
 * Keeps one shared pass record and looks its shader up by ID at each query, so an ID that finds no
 * object counts as no selected pass.
 */
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"

#include "Runtime/Core/Objects/InstanceIDMap.h"

CurrentPassState& GetCurrentPassState()
{
    static CurrentPassState state;
    return state;
}

bool HasSelectedPass()
{
    const CurrentPassState& state = GetCurrentPassState();
    return state.channels != nullptr && state.shaderInstanceID != 0 &&
           InstanceIDToObject(state.shaderInstanceID) != nullptr;
}
