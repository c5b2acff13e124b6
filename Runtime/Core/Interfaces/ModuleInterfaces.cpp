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
IAudio* g_Audio = nullptr;
IPhysics* g_Physics = nullptr;
IRaycast* g_Raycast = nullptr;
IPhysics2D* g_Physics2D = nullptr;
ITerrainManager* g_TerrainManager = nullptr;
IAnimation* g_Animation = nullptr;
IAnimationStateNetworkProvider* g_AnimationStateNetworkProvider = nullptr;
} // namespace

IAudio* GetIAudio()
{
    return g_Audio;
}

void SetIAudio(IAudio* implementation)
{
    g_Audio = implementation;
}

IPhysics* GetIPhysics()
{
    return g_Physics;
}

void SetIPhysics(IPhysics* implementation)
{
    g_Physics = implementation;
}

IRaycast* GetIRaycast()
{
    return g_Raycast;
}

void SetIRaycast(IRaycast* implementation)
{
    g_Raycast = implementation;
}

void SetIPhysics2D(IPhysics2D* implementation)
{
    g_Physics2D = implementation;
}

ITerrainManager* GetITerrainManager()
{
    return g_TerrainManager;
}

void SetITerrainManager(ITerrainManager* implementation)
{
    g_TerrainManager = implementation;
}

IAnimation* GetIAnimation()
{
    return g_Animation;
}

void SetIAnimation(IAnimation* implementation)
{
    g_Animation = implementation;
}

IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider()
{
    return g_AnimationStateNetworkProvider;
}

void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation)
{
    g_AnimationStateNetworkProvider = implementation;
}
