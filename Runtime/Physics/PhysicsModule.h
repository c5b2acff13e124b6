#pragma once

// The 3D physics module's spine: its start-up (module record, the registration of its 23
// classes), the kit objects it owns (the SDK object, the main scene, the inactive-body
// scene, the cloth scene pool), its module interfaces (IRaycast, IPhysics), the player-loop
// entries and the shutdown. Main thread, except where noted.

#include <cstdint>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Physics/PhysKit.h"

// Installs RegisterPhysicsModule as the 3D physics module's start-up. Before the managed
// runtime starts.
void InstallPhysicsModuleStartup();
// The module's row of the engine's table (its start-module column), with the rows it needs.
extern const EngineSubsystem kPhysicsSubsystem;
// Adds the module record, whose class registration is RegisterPhysicsClasses.
void RegisterPhysicsModule();
// Installs PhysicsManager and PhysicMaterial and registers the 23 classes' callbacks.
void RegisterPhysicsClasses(void* unused);
// PhysicsManager's class init and cleanup callbacks.
void InitializePhysics();
void CleanupPhysics();

// The kit objects; null when absent (before start-up, after shutdown, or when the SDK
// object could not be made).
PhysKit::SDK* GetPhysicsSDK();
PhysKit::Scene* GetMainScene();
PhysKit::Scene* GetInactiveBodyScene();

// The kit the next start-up makes its SDK object with; the Bullet kit unless a test chose
// another. Before start-up.
void SetPhysKitFactory(PhysKit::CreateSDKFunction factory);

// The length of the cloth scene pool for a processor count: 1 below 2 processors, else
// 4 per processor up to 32.
int32_t ClothScenePoolSize(int32_t processorCount);

// The player loop's entries; each does nothing without a PhysicsManager.
void PhysicsStepZeroTime();
void PhysicsRestoreInterpolatedPoses();
void PhysicsFixedUpdate();
void PhysicsUpdateInterpolation();
void PhysicsStepCloth();
// On the event raised once the previous scene's objects are unloaded: an empty main scene
// is replaced by a fresh one, the materials carried over.
void RecreatePhysicsScenesIfEmpty();
