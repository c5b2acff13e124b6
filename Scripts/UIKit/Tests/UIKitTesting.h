#pragma once

// The UI kit's test driver: the engine's C# test host with the kit's assembly and the
// fixture scripts (namespace "UIKitTests", Tests/Scripts/), one test per process since the
// runtime starts once. The scene starts with the rows a camera's drawing needs (the pixel
// host's way, on the null device) and has real game objects, transforms, cameras, script
// behaviours and materials (Native.NewMaterial makes one without a shader), and the real 3D and 2D physics,
// audio (in pull mode: no output device, nothing mixed) and animation modules. The state machine (Animator)
// is a stand-in, and the script members the kit calls on it, on fonts, the screen, the clipboard and the
// platform's code are recording bodies of this driver (GetKitStandIns). Time moves only when a test steps a
// frame: a manual clock drives the time manager, so tests never sleep. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

// What the stand-in bodies answer and what they recorded, by the instance ID of the
// component they were called on.
struct KitStandIns
{
    // VexelEngine.Application.platform: the handheld player (8) unless a test sets another.
    int32_t platform = 8;
    // VexelEngine.Screen.
    int32_t screenWidth = 960;
    int32_t screenHeight = 640;
    // The device profile's density unless a test sets another.
    float dpi = 0.0f;

    // VexelEngine.Font: the requests made, and the records GetCharacterInfo answers by
    // character (a character without one answers false).
    struct GlyphRequest
    {
        std::string text;
        int32_t size;
        int32_t style;
    };
    struct CharacterRecord
    {
        float uv[4];
        float vert[4];
        float width;
        bool flipped;
    };
    std::vector<GlyphRequest> glyphRequests;
    std::map<uint16_t, CharacterRecord> characters;
    // VexelEngine.Font: the material (by instance ID) and family names set on each font.
    std::map<int32_t, int32_t> fontMaterials;
    std::map<int32_t, std::vector<std::string>> fontNames;
    // VexelEngine.Texture: the size every texture reports.
    int32_t textureWidth = 64;
    int32_t textureHeight = 64;
    // The active colour space: 0 gamma, 1 linear.
    int32_t colorSpace = 0;

    // VexelEngine.Application.isPlaying: -1 the player's own answer, else 0 or 1 as a test set.
    int32_t playing = -1;
    // VexelEngine.Debug.DrawLine: start xyz, end xyz, colour rgba, duration, depth test.
    std::vector<std::vector<float>> debugLines;

    // VexelEngine.Animator: one state on layer 0; Update moves the normalised time by the
    // seconds times the speed over the length.
    struct StateMachine
    {
        std::string state;
        float normalizedTime = 0.0f;
        float length = 1.0f;
        float speed = 1.0f;
        int32_t plays = 0;
    };
    std::map<int32_t, StateMachine> stateMachines;
};

KitStandIns& GetKitStandIns();

// One play of an audio source's PlayOneShot, by instance IDs.
struct KitOneShot
{
    int32_t source;
    int32_t clip;
    float volumeScale;
};
// The one-shots every audio source holds (none is mixed, so none ends), by source, each in
// play order.
std::vector<KitOneShot> KitOneShots();

// Starts everything above and makes the persistent data folder (the platform's documents
// folder), a preference store in a folder of its own, and the time and delayed-call
// managers; the clock follows the manual clock from here on.
void StartUIKitRuntime();

// The folder behind VexelEngine.Application.persistentDataPath.
std::string KitPersistentDataPath();

// Moves the manual clock by the seconds, then runs one frame of the player loop's script
// points (Start, Update, LateUpdate, the delayed calls and destruction). The fixtures reach it
// as UIKitTests.Frames.Step.
void StepFrame(double seconds);

// The static method of the fixture class UIKitTests.`className`; its result.
ScriptingObjectPtr CallKitFixture(const char* className, const char* methodName, void** arguments = nullptr);
// The same for a fixture that answers an array (of doubles from CaseResults, or of strings).
ScriptingArrayPtr CallKitFixtureArray(const char* className, const char* methodName,
                                      void** arguments = nullptr);
