#pragma once

// Filling the manager context: the global managers (indices 0-16) from "mainData" at
// start-up, and all 22 indices anew after every level load. Main thread; the loaders hold
// the persistent manager's lock only while they read the file's object table.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class AwakeFromLoadQueue;

// Reads PlayerSettings, InputManager, BuildSettings, GraphicsSettings and QualitySettings
// (indices 0, 1, 10, 6, 11, in that order) ahead of the rest and stores them. The first
// that is missing, or of the wrong class, stops the preload with "Could..... not preload
// global game manager #<index>   i=<position>" in the error string. True on success (the
// error string is then empty).
bool PlayerPreloadGlobalManagers(core::string_view mainDataPath, core::string& error);

// Fills indices 0-16 from the file; a manager the file lacks is created from code with the
// printed notice "Loading manager failed, creating from code <class ID>". Then checks that
// exactly one live object answers each index (ValidateGlobalManagers); duplicates and
// absences make the error string "PlayerLoadGlobalManagers: <problems>\n". On success the
// instance-ID floors are raised above the global managers' IDs.
bool PlayerLoadGlobalManagers(core::string_view mainDataPath, core::string& error);

// Clears every slot and stores, for each index whose class is registered, the one live
// manager derived from its class. Appends " Too many instances of <class>" or
// " Missing <class>" to problems for the global indices; level indices with no or several
// managers stay null silently.
void ValidateGlobalManagers(core::string& problems);

// After a level load: awakes the queue's manager group with mode 3 (and empties it), then
// fills all 22 indices from the live managers of each index's exact class. A missing one is
// created from code silently; of several, the one at the lowest address is kept and
// "Multiple managers are loaded of type: <class>" is logged.
void RebuildManagerContextAfterLevelLoad(AwakeFromLoadQueue& queue);

// The instance IDs of the context's level managers, in index order.
void CollectLevelGameManagerIDs(dynamic_array<int32_t>& instanceIDs);
// Destroys at once the level managers that are still in memory (their destructors clear
// slots 17-21); run before a new level replaces the old one.
void DestroyLevelGameManagers();
