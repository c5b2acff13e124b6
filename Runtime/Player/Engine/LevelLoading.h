#pragma once

// The loaded-level state and the first level's load: level 0 from "mainData" through the
// loading thread, whose main-thread step hands its objects to LoadMainDataLevel. Main
// thread.

#include <cstdint>

class AwakeFromLoadQueue;

// Level 0 from "mainData" with "sharedassets0.assets": queued on the loading thread and
// waited for, then the time manager starts over.
void LoadFirstLevel();
// The main-thread half of the first level's load (load mode 2).
void LoadMainDataLevel(AwakeFromLoadQueue& queue);

// Forgets the objects kept across loads and sets the loaded level; -1 at process start.
void ResetLoadedLevelState(int32_t levelIndex);
int32_t GetLoadedLevelIndex();

// Hands the loading thread's level operations to this loader; run at the engine's start.
void InstallPlayerLevelLoader();
