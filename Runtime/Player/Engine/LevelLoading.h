#pragma once

// The loaded-level state and the main-thread half of level loads: the loading thread reads
// a level's objects into an awake queue, and its operation's main-thread step hands them
// here with the load mode (0 single: PlayerLoadLevel, 1 additive: LoadLevelAdditive, 2 the
// first level: LoadMainDataLevel). Also the level lookups and questions of the script API.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class AwakeFromLoadQueue;
class Object;
class PreloadLevelOperation;

// The level's file and shared-asset file, by build index or (index -1) by name: first a
// stream "BuildPlayer-<name>" registered by a web archive (index -1), else the build
// settings' level whose scene name equals the name ignoring ASCII case. The level file
// must exist in the data folder. Not found: the build-settings error, false.
bool FindLevelToLoad(core::string_view name, int32_t index, core::string& levelPath,
                     core::string& sharedAssetsPath, int32_t& levelIndex);
// The stream "BuildPlayer-<name>" is registered with the persistent manager.
bool CanStreamedLevelBeLoaded(core::string_view name);
// The script API's level load: the level found, its operation queued with mode 1
// (additive) or 0 and the flag; null when the level is not found. The caller holds the
// result's reference.
PreloadLevelOperation* LoadLevelAsync(core::string_view name, int32_t index, bool additive,
                                      bool mustCompleteNextFrame);

// Load mode 0: the old level destroyed except the kept objects and what they depend on,
// the new objects made live, the game told.
void PlayerLoadLevel(int32_t levelIndex, const core::string& levelPath, AwakeFromLoadQueue& queue);
// Load mode 1: the objects joined to the current level; the index, name and managers stay.
void LoadLevelAdditive(const core::string& levelPath, AwakeFromLoadQueue& queue);
// Keeps the object (null: ID 0) across the next single loads; duplicates are not checked.
void DontDestroyOnLoad(Object* object);

// Level 0 from "mainData" with "sharedassets0.assets": queued on the loading thread and
// waited for, then the time manager starts over.
void LoadFirstLevel();
// The main-thread half of the first level's load (load mode 2).
void LoadMainDataLevel(AwakeFromLoadQueue& queue);

// Forgets the objects kept across loads and sets the loaded level; -1 at process start.
void ResetLoadedLevelState(int32_t levelIndex);
int32_t GetLoadedLevelIndex();
// The build settings' scene name of the loaded level, else the name a streamed level was
// loaded by, else "".
core::string GetLoadedLevelName();
// The build settings' level count; 0 without build settings.
int32_t GetLevelCount();
// A level operation is queued or in flight on the loading thread.
bool IsLoadingLevel();
// The keep list as it stands (destroyed objects are dropped at the next single load).
const dynamic_array<int32_t>& GetDontDestroyOnLoadIDs();

// Hands the loading thread's level operations to this loader; run at the engine's start.
void InstallPlayerLevelLoader();
