#pragma once

// The matrix from a module's space to the simulation space: localToWorld when the system
// simulates in world space and the module works in local space, its affine inverse when the
// system simulates in local space and the module works in world space. Modules apply its
// rotation part to vectors only.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

// False (and m untouched) when both spaces agree.
inline bool GetSpaceConversionMatrix(bool moduleInWorldSpace, const ParticleSystemSettings& settings,
                                     const ParticleSystemPlayState& state, Matrix4x4f& m)
{
    const bool simulatesInWorld = !settings.moveWithTransform;
    if (simulatesInWorld == moduleInWorldSpace)
        return false;
    m = simulatesInWorld ? state.localToWorld : state.worldToLocal;
    return true;
}

// Both directions at once: toSimulation as above, fromSimulation its inverse.
inline bool GetSpaceConversionMatrices(bool moduleInWorldSpace, const ParticleSystemSettings& settings,
                                       const ParticleSystemPlayState& state, Matrix4x4f& toSimulation,
                                       Matrix4x4f& fromSimulation)
{
    if (!GetSpaceConversionMatrix(moduleInWorldSpace, settings, state, toSimulation))
        return false;
    fromSimulation = settings.moveWithTransform ? state.localToWorld : state.worldToLocal;
    return true;
}
