#pragma once

// The player engine's answers to VexelEngine.Application (ApplicationPlayerHooks of the core
// bindings): level loads, screenshots, the background and frame-rate settings; and to
// VexelEngine.Handheld (HandheldPlayerHooks): the shell's activity indicator and the shader
// binary cache. Installed once,
// in the install column of the engine's subsystem table.

void InstallApplicationPlayerHooks();
