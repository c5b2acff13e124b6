#pragma once

// What the core script bindings ask of the player's level loading, which sits above them: a
// hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the player engine
// (InstallPlayerLevelLoader). An empty entry: Object.DontDestroyOnLoad does nothing.

class Object;

struct LevelKeepHooks
{
    // Appends the object's instance ID to the objects kept across single level loads.
    void (*dontDestroyOnLoad)(Object* object) = nullptr;
};
