#pragma once

// The script classes' answers to the unused-asset collection (UnusedAssetScriptingHooks,
// Runtime/Loading/UnusedAssetCollection.h): what scripts still reach, through the liveness
// walk of the managed heap, and the last call an unused scriptable object gets. Installed by
// InstallScriptClasses; the player removes them at its clean-up. Main thread.

void InstallUnusedAssetScripting();
void RemoveUnusedAssetScripting();
