#pragma once

// The UI kit's test driver: the engine's C# test host with the kit's assembly and the
// fixture scripts (namespace "UIKitTests", Tests/Scripts/), one test per process since the
// runtime starts once. The scene starts with the rows a camera's drawing needs (the pixel
// host's way, on the null device) and has real game objects, transforms, cameras, script
// behaviours and materials (Native.NewMaterial makes one without a shader); the engine classes whose modules
// are not built yet (3D and 2D box colliders, audio listener and source, audio clips) are stand-ins, and the
// script members the kit calls on them, on the screen, on the clipboard and the platform's code, are
// recording bodies of this driver (GetKitStandIns). Time moves only when a test steps a frame: a manual clock
// drives the time manager, so tests never sleep. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/Testing/FixtureCases.h"

// What the stand-in bodies answer and what they recorded, by the instance ID of the
// component they were called on.
struct KitStandIns
{
    struct OneShot
    {
        int32_t source;
        int32_t clip;
        float volumeScale;
    };

    // VexelEngine.Application.platform: the handheld player (8) unless a test sets another.
    int32_t platform = 8;
    // VexelEngine.Screen.
    int32_t screenWidth = 960;
    int32_t screenHeight = 640;
    // The device profile's density unless a test sets another.
    float dpi = 0.0f;

    std::map<int32_t, Vector3f> boxCenters;
    std::map<int32_t, Vector3f> boxSizes;
    std::map<int32_t, Vector2f> box2DCenters;
    std::map<int32_t, Vector2f> box2DSizes;
    std::map<int32_t, bool> triggers;
    // VexelEngine.Rigidbody: a body is not kinematic and uses gravity until set otherwise.
    std::map<int32_t, bool> kinematic;
    std::map<int32_t, bool> gravity;
    // VexelEngine.Rigidbody.rotation (identity until set) and the rotations MoveRotation was given.
    std::map<int32_t, Quaternionf> bodyRotations;
    std::map<int32_t, std::vector<Quaternionf>> rotationMoves;
    std::map<int32_t, float> pitches;
    // VexelEngine.AudioSource.volume: 1 until set.
    std::map<int32_t, float> volumes;
    std::vector<OneShot> oneShots;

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
    // VexelEngine.GUILayout.Label: the texts, in call order.
    std::vector<std::string> guiLabels;
    // VexelEngine.Debug.DrawLine: start xyz, end xyz, colour rgba, duration, depth test.
    std::vector<std::vector<float>> debugLines;

    // VexelEngine.Animation and its states, by the component's instance ID: Play starts a
    // state (the first for the default clip) and stops the others, rewinding them; Sample
    // only counts.
    struct ClipState
    {
        std::string name;
        float time = 0.0f;
        float length = 1.0f;
        float speed = 1.0f;
        int32_t layer = 0;
        bool playing = false;
    };
    struct ClipPlayer
    {
        std::vector<std::unique_ptr<ClipState>> states;
        int32_t samples = 0;
        // The names CrossFade was given, in call order.
        std::vector<std::string> crossFades;
    };
    std::map<int32_t, ClipPlayer> clipPlayers;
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
