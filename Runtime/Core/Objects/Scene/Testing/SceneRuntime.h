#pragma once

// The engine's start-up order for the object model with the scene classes installed, for
// test and benchmark programs: runtime start-up callbacks, the scene classes and the test
// classes (and whatever installExtraClasses installs), class registration, the class
// tables, message numbering, the manager context, the class callbacks and the message
// tables. StopSceneRuntime runs the shutdown order. Both are one-way per process.
void StartSceneRuntime(void (*installExtraClasses)() = nullptr);
void StopSceneRuntime();
