#pragma once

// The headless run of the engine: the managed runtime and the engine on a data folder, a
// number of frames through the null device, then shutdown. Both the runner and, until the
// platform shell drives a window, the player executable run it.
//
//   -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]
//
// Returns 1 on a usage error; otherwise ends the process (0 after the frames or on quit,
// 1 when the managed runtime or the engine does not start).
int RunHeadlessPlayer(int argc, char** argv);
