#pragma once

// The module's kit objects as the manager and the materials reach them: the cloth scene
// pool and the creation of the main scene. Main thread.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics/PhysKit.h"

// One slot per pool entry; null slots are empty. Empty without an SDK object.
dynamic_array<PhysKit::Scene*>& GetClothScenePool();
// A scene as every scene of the module starts: kit defaults, gravity (0, -9.81, 0) and the
// variable timing of up to 8 steps of at most 1 s.
PhysKit::Scene* CreateTimedScene(PhysKit::SDK& sdk);
