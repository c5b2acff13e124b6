// The process-wide slots of the module interfaces. Each is a plain pointer, null at process
// start, written by its module on the main thread when the module starts and stops; no
// lock, no creation on demand.

#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"

namespace
{
// One slot per interface type, constant-initialised to null.
template <class Interface> Interface* g_Slot = nullptr;
} // namespace

// clang-format off
IAudio* GetIAudio() { return g_Slot<IAudio>; }
void SetIAudio(IAudio* implementation) { g_Slot<IAudio> = implementation; }

IPhysics* GetIPhysics() { return g_Slot<IPhysics>; }
void SetIPhysics(IPhysics* implementation) { g_Slot<IPhysics> = implementation; }

IRaycast* GetIRaycast() { return g_Slot<IRaycast>; }
void SetIRaycast(IRaycast* implementation) { g_Slot<IRaycast> = implementation; }

IPhysics2D* GetIPhysics2D() { return g_Slot<IPhysics2D>; }
void SetIPhysics2D(IPhysics2D* implementation) { g_Slot<IPhysics2D> = implementation; }

ITerrainManager* GetITerrainManager() { return g_Slot<ITerrainManager>; }
void SetITerrainManager(ITerrainManager* implementation) { g_Slot<ITerrainManager> = implementation; }

IAnimation* GetIAnimation() { return g_Slot<IAnimation>; }
void SetIAnimation(IAnimation* implementation) { g_Slot<IAnimation> = implementation; }

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return g_Slot<IAnimationStateNetworkProvider>; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation)
{
    g_Slot<IAnimationStateNetworkProvider> = implementation;
}
// clang-format on
