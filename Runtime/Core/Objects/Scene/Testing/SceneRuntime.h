#pragma once

// The engine's start-up order for the object model with the scene classes installed, for
// test and benchmark programs: the scene graph's row, the scene test classes, the rows the
// program asks for with the rows they need (ResolveEngineSubsystems: the engine table's
// order), and last whatever installExtraClasses installs (the program's own classes and
// stand-ins, which replace a row's entry of the same class), started with StartObjectModel.
// StopSceneRuntime runs the shutdown order. Both are one-way per process.

#include "Runtime/Core/Objects/EngineSubsystem.h"

void StartSceneRuntime(void (*installExtraClasses)() = nullptr);
void StartSceneRuntime(EngineSubsystemRows rows, void (*installExtraClasses)() = nullptr);
void StopSceneRuntime();
