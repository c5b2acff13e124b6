#pragma once

// What VexelEngine.Application asks of the player engine, which sits above the core
// bindings: its level loading, screenshots, background and frame-rate settings. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the player engine
// (InstallApplicationPlayerHooks, its subsystem row). An empty entry: no level loads (null),
// the loaded level is -1 and nameless, nothing is loading or streamable, no screenshot is
// taken, the settings are neither stored nor read (the frame rate reads -1).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class AsyncOperation;

struct ApplicationPlayerHooks
{
    // The level by name (index -1) or build index, queued; null (the resolver logged why)
    // when it is not found. The caller holds the result's one reference.
    AsyncOperation* (*loadLevelAsync)(core::string_view name, int32_t index, bool additive,
                                      bool mustCompleteNextFrame) = nullptr;
    int32_t (*loadedLevelIndex)() = nullptr;
    core::string (*loadedLevelName)() = nullptr;
    bool (*isLoadingLevel)() = nullptr;
    bool (*canStreamedLevelBeLoaded)(core::string_view name) = nullptr;
    void (*requestScreenshot)(core::string_view fileName, int32_t superSize) = nullptr;
    // Stores the flag; switching it on also ends a pause of the player.
    void (*setRunInBackground)(bool runInBackground) = nullptr;
    int32_t (*getTargetFrameRate)() = nullptr;
    void (*setTargetFrameRate)(int32_t frameRate) = nullptr;
};
