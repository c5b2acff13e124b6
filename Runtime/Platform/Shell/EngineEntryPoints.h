#pragma once

// The engine's entry points for the shell: start, frames, pause and stop, as plain
// functions. The shell calls them in this order: ParseLaunchArguments, StartEngineWithoutGraphics
// (launch), StartEngineGraphics and LoadFirstScene (first activation), then per tick
// UpdateFrameInput and RunPlayerFrame, SetPlayerPaused(true) and RunLastFrameBeforePause when
// the application resigns, SetPlayerPaused(false) when it is active again, and ShutdownPlayer
// when it terminates.
//
// A start that fails prints "   <what> intialization failed" and ends the process with
// status 1; a quit request of the game ends it with status 0 after the frame (through the
// shell's termination when the shell has a quit callback). Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

class ScreenManager;

// The engine's one-time runtime start, then the command line ("-batchmode", "-automated").
// Always 1.
int ParseLaunchArguments(int argc, const char* const* argv);

// The managed runtime over the bundle's "Data/Managed", then the engine on "Data"; then the
// screen manager gets the allowed orientations and the default orientation of the player
// settings.
void StartEngineWithoutGraphics(core::string_view bundlePath);
// The same on a data folder of any name; StartEngineWithoutGraphics passes its "Data".
void StartEngineWithDataFolder(core::string_view dataFolder, core::string_view bundlePath);
// The launch's screen steps from the player settings: the autorotation permissions become
// the allowed-orientation bits (portrait 1, upside down 2, landscape left 4, landscape
// right 8), and the default orientation 0..4 requests 1, 2, 4, 3, 5 (another value requests
// nothing).
void ApplyPlayerScreenSettings(ScreenManager& screen);
// The screen's device (the main context provider's), the shell's graphics callback, the
// engine's graphics start, the motion sensors and the touch slots.
void StartEngineGraphics();
// Loads the first level, then restarts the device's frame statistics.
void LoadFirstScene();

// One frame with rendering while the player runs; nothing while it is paused. After the
// frame a quit request of the game goes to the shell's quit callback, or without one shuts the
// player down and ends the process (status 0).
void RunPlayerFrame();
// One frame whatever the pause state (the frame the shell shows while it resigns).
void RunLastFrameBeforePause();
// While the player runs: samples the motion sensors and advances the touches.
void UpdateFrameInput();
// Pauses or resumes the player, then writes the preferences to lasting storage.
void SetPlayerPaused(bool paused);
// Forced engine clean-up with the managed runtime, then the runtime's own clean-up.
void ShutdownPlayer();
