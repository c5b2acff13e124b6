#pragma once

// The one owner of the player loop's hook table (PlayerLoopHooks.h): it gathers the entries
// of the feature modules the engine has (animation, the 3D and 2D physics now). Engine start, main thread; it
// stays installed for the process.
void InstallPlayerLoopHooks();
