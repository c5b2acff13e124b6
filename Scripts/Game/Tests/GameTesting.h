#pragma once

// The game scripts' test driver: the engine's C# test host with the game's plug-ins and the
// game's scripts compiled with the fixtures (namespace "GameTests", Scripts/), one test per
// process since the runtime starts once. The scene has real game objects and script
// behaviours; the player preferences are a file-backed store in a temporary folder. The
// platform code and the editor flag are stand-ins a test sets, and the ad plug-in's seven
// entry points are recording bodies exported by the test executable (GetGameStandIns).
// Frames run only when a test steps one. Main thread.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

// The value a fixture gives a true result.
inline constexpr double kFixtureTrue = 1;

struct GameStandIns
{
    // VexelEngine.Application.platform and isEditor.
    int32_t platform = 8;
    bool isEditor = false;
    // What isIpadAdMob_ answers.
    bool tablet = false;
    // The ad plug-in calls in order: the entry point's name, its arguments after a space
    // ("installAdMobIOS_ P 1", "addTestDeviceIDIOS_ a").
    std::vector<std::string> adCalls;
};

GameStandIns& GetGameStandIns();

// Starts the object model, the game managers, the bindings and the runtime; once per process.
void StartGameRuntime();
// The environment variable that names the preference store's folder instead of a temporary one.
inline constexpr const char* kGameHomeVariable = "VEXEL_GAME_HOME";
// The folder of the file-backed preference store.
std::string GamePreferencesFolder();
// A static method of a fixture class of "GameTests".
ScriptingObjectPtr CallGameFixture(const char* className, const char* methodName, void** arguments = nullptr);
// Starts the runtime and checks the fixture's results against the cases.
void ExpectGameFixtureCases(const char* className, const char* methodName,
                            std::span<const FixtureCase> cases);
// One frame of the player loop's script points (Start, Update, delayed destruction).
void StepGameFrame();
