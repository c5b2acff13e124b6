#pragma once

// The player engine's answers to VexelEngine.Application (ApplicationPlayerHooks of the core
// bindings): level loads, screenshots, the background and frame-rate settings; and to
// VexelEngine.Handheld (HandheldPlayerHooks): the shell's activity indicator and the shader
// binary cache. Installed once, in the install column of the engine's subsystem table. Main
// thread.

#include <cstdint>

void InstallApplicationPlayerHooks();

// The frame rate the game asks for; starts at -1 (the platform's default rate).
int32_t GetTargetFrameRate();
// Also tells the shell (ShellCallbackHooks).
void SetTargetFrameRate(int32_t frameRate);
