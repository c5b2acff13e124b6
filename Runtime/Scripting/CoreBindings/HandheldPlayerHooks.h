#pragma once

// What VexelEngine.Handheld asks of the layers above the core bindings: the full-screen movie
// player, the shell's loading activity indicator and the renderer's compiled-shader cache. A
// hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the player engine
// (InstallApplicationPlayerHooks, its subsystem row). An empty entry: no movie plays (false),
// no indicator is shown or hidden, no cache is cleared.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// A movie's background colour as bytes.
struct MovieColorBytes
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct HandheldPlayerHooks
{
    // Plays the movie (a path with "://" is a URL) full screen on the colour; true when it
    // started.
    bool (*playFullScreenMovie)(core::string_view path, MovieColorBytes background, int32_t controlMode,
                                int32_t scalingMode) = nullptr;
    // Shows the shell's loading indicator with the style (negative: none).
    void (*startActivityIndicator)(int32_t style) = nullptr;
    void (*stopActivityIndicator)() = nullptr;
    // Deletes the compiled-shader cache folder's files, when a folder is configured.
    void (*clearShaderCache)() = nullptr;
};

// One colour component as a byte: not greater than 0 (or not a number) 0, greater than 1
// 255, else value x 255 + 0.5 truncated.
uint8_t MovieColorComponentToByte(float value);
