#pragma once

// Fills in the class-registry slots of the managers this library implements (TimeManager,
// InputManager, DelayedCallManager, PlayerSettings, QualitySettings, BuildSettings). The
// player calls it on the main thread before RegisterCoreClasses.
void InstallPlayerManagerClasses();
