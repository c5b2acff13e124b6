#pragma once

// What the engine tells the platform shell: the shell's callbacks, in one hook table whose
// owner is the shell's application controller (Classes/Vexel/AppController.cpp), installed
// while it lives. An empty entry tells nobody. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"

struct ShellCallbackHooks
{
    // The graphics device exists; the shell sets up its main surface.
    void (*graphicsInitialized)() = nullptr;
    // The target frame rate was set; the shell paces its frames to it.
    void (*targetFrameRateChanged)(int32_t frameRate) = nullptr;
    // A single level load starts; the shell hides its on-screen keyboard when it is shown.
    void (*hideOnScreenKeyboard)() = nullptr;
    // Scripts show the loading activity indicator over the game view with the style
    // (negative: none) and hide it again.
    void (*startActivityIndicator)(int32_t style) = nullptr;
    void (*stopActivityIndicator)() = nullptr;
    // Scripts play a movie full screen (a text with "://" is a URL); true when it starts.
    bool (*playFullScreenMovie)(core::string_view path, MovieColorBytes background, int32_t controlMode,
                                int32_t scalingMode) = nullptr;
    // The game asked to quit (after the frame that asked): the shell ends the application as
    // when its user closes it, with resign, background and terminate. Empty: the engine shuts
    // the player down and ends the process itself.
    void (*quitRequested)() = nullptr;
};
