#pragma once

// The engine's side of the platform's start / pause / quit calls: process-wide runtime
// start, engine start without and with graphics, the pause state, the quit request with
// the game's chance to cancel it, and the teardown of every engine object in a fixed
// order. Main thread only; none of these is safe to call from another thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

enum PlayerPause : int32_t
{
    kPlayerRunning = 0,
    kPlayerPaused = 2,
};

// Once per process, before anything else: the main thread, its allocators, the start-up
// callbacks, and RuntimeCleanup at exit.
void RuntimeInitialize();
void RuntimeCleanup();

// False (with the reason printed) when the data folder has no "mainData", the engine does
// not start or the preloaded global managers are missing.
bool PlayerInitEngineNoGraphics(core::string_view dataFolder, core::string_view applicationFolder);
// After the platform created the graphics device.
bool PlayerInitEngineGraphics();

int32_t GetPlayerPause();
void SetPlayerPause(int32_t pause);

// Answers a quit request: the game hears "OnApplicationQuit" and may cancel a quit that is
// not forced (false). Otherwise stops the loading, and with cleanUpEngine destroys the
// engine; true.
bool PlayerCleanup(bool cleanUpEngine, bool forceQuit);
bool NotifyPlayerQuit(bool forceQuit);

void RegisterBuiltinResourceFiles(core::string_view applicationFolder);
bool InitializeEngineNoGraphics();
// The feature modules' start-ups (the subsystem table's start-module column). Once, before
// the managed runtime starts: the runtime's start runs them.
void InstallEngineModuleStartups();
bool InitializeEngineGraphics();
void CleanupEngine();
// Destroys every live object in passes: scene objects, then assets, then the managers.
void DestroyAllObjects();

// The folder that holds "mainData"; empty before the engine start and after RuntimeCleanup.
const core::string& GetPlayerDataFolder();

bool GetPlayerRunInBackground();
void SetPlayerRunInBackground(bool runInBackground);

// The text printed at the engine's graphics start.
const char* GetEngineVersion();
