#pragma once

// The engine's start-up order for the object model with the scene classes installed, for
// test and benchmark programs: a subsystem table of the scene graph's level (the scene
// classes, the test classes and whatever installExtraClasses installs) started with
// StartObjectModel. StopSceneRuntime runs the shutdown order. Both are one-way per process.
void StartSceneRuntime(void (*installExtraClasses)() = nullptr);
void StopSceneRuntime();
