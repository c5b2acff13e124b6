// The skeleton components' test host: the object model with the scene, mesh, texture and
// shader classes, the time and delayed-call managers, the core and graphics bindings on a null
// device, and the managed runtime on the fixtures' data folder. The log's script entry is
// recorded with its level and context so that fixtures can read what was logged.

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Audio/Testing/NoDriverKitPort.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
struct LoggedEntry
{
    int32_t level;
    std::string message;
    // Instance ID of the object passed as the log's context, or 0 when the script passed none.
    int32_t contextID;
};

std::vector<LoggedEntry>& Logged()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}

// The 2D physics module, so that scenes carry real 2D bodies, colliders and joints, the 3D
// one for the platformer's character controller, and the audio module, so that a sample's
// sounds are real sources.
constexpr const EngineSubsystem* kRows[] = {&kPhysics2DSubsystem, &kPhysicsSubsystem, &kAudioSubsystem,
                                            &kCoreScriptBindingsSubsystem};

// Stands in for the input manager's buttons: every button reads the state the fixture set.
struct ButtonsStandIn
{
    // Both flags are levels rather than one-frame pulses: a press keeps reading as down in later
    // frames until the fixture calls SetButtons again.
    bool down = false;
    bool up = false;
};

ButtonsStandIn& Buttons()
{
    static ButtonsStandIn buttons;
    return buttons;
}

// The managed RaycastHit2D, field for field.
struct ScriptRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    // Stays null on a miss, since Answer2D clears the whole struct before it decides.
    ScriptingObjectPtr collider;
};

// The managed RaycastHit, field for field.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    Vector2f uv;
    ScriptingObjectPtr collider;
};

// Stands in for the 3D physics module's ray and sphere casts behind the script API: every
// probe is recorded, and a probe hits a flat ground at groundY when one is set.
struct PhysicsQueriesStandIn
{
    // One recorded cast. ProbeField flattens it to numbers, so a field added here is not visible
    // to fixtures until it is added there too.
    struct Probe
    {
        int32_t kind; // 0: ray, 1: capsule cast, 2: 2D ray, 3: 2D circle cast
        Vector3f origin;
        // The second end point of a capsule cast. The other kinds store the origin again, which
        // ProbeField reports as field 10 being 1.
        Vector3f otherEnd;
        Vector3f direction;
        float distance;
        int32_t layerMask;
        // 0 for the two ray kinds, which have no thickness.
        float radius;
    };
    std::vector<Probe> probes;
    bool hasGround = false;
    float groundY = 0;

    // Reads the last probe, so the caller must push its probe first; on an empty list back() would
    // be undefined. The hit is cleared before the ground test, so a miss leaves zeros and not
    // stale values. Only the origin decides the result: with the origin at y 5 and the ground at y
    // 2 the distance is 3, whatever the direction, length, mask or radius of the cast.
    bool Answer(ScriptRaycastHit* hit)
    {
        *hit = ScriptRaycastHit{};
        if (!hasGround)
            return false;
        hit->point = Vector3f(probes.back().origin.x, groundY, probes.back().origin.z);
        hit->normal = Vector3f(0, 1, 0);
        hit->distance = probes.back().origin.y - groundY;
        return true;
    }

    // A 2D probe hits the ground collider the fixture named, at groundY below the origin.
    void Answer2D(ScriptRaycastHit2D* hit)
    {
        *hit = ScriptRaycastHit2D{};
        // The 2D casts return nothing, so a null collider is what marks a miss. That is why a
        // ground height alone does not count as a hit until SetGround2D has named a collider.
        if (!hasGround || ground2D == nullptr)
            return;
        const Vector3f& origin = probes.back().origin;
        hit->point = Vector2f(origin.x, groundY);
        // The centre is put on the contact point for circle casts as well; the radius does not
        // shift it.
        hit->centroid = hit->point;
        hit->normal = Vector2f(0, 1);
        hit->distance = origin.y - groundY;
        hit->collider = ground2D;
    }
    // Set by SetGround2D, separately from hasGround and groundY, which the 3D casts share.
    ScriptingObjectPtr ground2D = nullptr;
};

PhysicsQueriesStandIn& PhysicsQueries()
{
    static PhysicsQueriesStandIn queries;
    return queries;
}

// Stands in for the player's running state, so that fixtures can take the editor's branches.
bool& GameRunning()
{
    // Starts as true, so a fixture that never calls SetGameRunning sees a playing game.
    static bool running = true;
    return running;
}

// Gives null for an index outside the log, which lets each reader pick its own fallback: -1 for
// the level, empty text, or 0 for the context. The pointer goes into the vector, so it must not be
// kept past the next log entry or ClearLog.
const LoggedEntry* LoggedAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(Logged().size()))
        return nullptr;
    return &Logged()[static_cast<size_t>(index)];
}

// Each name is the full managed class name that the calls below are registered under.
// RigComponentTests.Native is the fixtures' own control class, while the others take over single
// entries of engine classes.
const ScriptingClassCalls kDebug("VexelEngine.Debug");
const ScriptingClassCalls kNative("RigComponentTests.Native");
const ScriptingClassCalls kPhysics("VexelEngine.Physics");
const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kInput("VexelEngine.Input");
const ScriptingClassCalls kPhysics2D("VexelEngine.Physics2D");
const ScriptingClassCalls kRigidbody2D("VexelEngine.Rigidbody2D");

// The 2D body moves the follower and the side-scrolling sample ask for, recorded in order.
struct BodyMove
{
    int32_t kind; // 0: MovePosition, 1: MoveRotation, 2: velocity set
    int32_t bodyID;
    // Position or velocity as x and y. A rotation keeps its angle in x and leaves y at 0.
    Vector2f value;
};

std::vector<BodyMove>& BodyMoves()
{
    static std::vector<BodyMove> moves;
    return moves;
}

// Hands a move to the script one number at a time: field 0 is the kind, 1 the body's instance ID,
// 2 and 3 the value's x and y. A bad index or field gives -1, which is also a possible coordinate,
// so BodyMoveCount is the sure way to tell whether a move exists.
float BodyMoveField(int32_t index, int32_t field)
{
    const auto& moves = BodyMoves();
    if (index < 0 || index >= static_cast<int32_t>(moves.size()) || field < 0 || field > 3)
        return -1;
    const BodyMove& move = moves[static_cast<size_t>(index)];
    const float fields[] = {static_cast<float>(move.kind), static_cast<float>(move.bodyID), move.value.x,
                            move.value.y};
    return fields[field];
}

// One velocity serves every body. Both the script's setter and the fixture's SetBodyVelocity write
// it, but only the script's setter is recorded as a move.
Vector2f& BodyVelocity()
{
    static Vector2f velocity(0, 0);
    return velocity;
}

// Stands in for the input manager: every axis reads the value the fixture set.
float& AxisValue()
{
    static float value = 0;
    return value;
}

// Same scheme as BodyMoveField, with fields 0 to 10: kind, origin x to z, direction x to z,
// distance, layer mask, radius, and whether both ends coincide. For example, field 5 is the
// direction's y, so a straight downward ray gives -1 there. Fixtures use these numbers, so a new
// field belongs at the end.
float ProbeField(int32_t index, int32_t field)
{
    const auto& probes = PhysicsQueries().probes;
    if (index < 0 || index >= static_cast<int32_t>(probes.size()))
        return -1;
    const PhysicsQueriesStandIn::Probe& probe = probes[static_cast<size_t>(index)];
    const float fields[] = {static_cast<float>(probe.kind),
                            probe.origin.x,
                            probe.origin.y,
                            probe.origin.z,
                            probe.direction.x,
                            probe.direction.y,
                            probe.direction.z,
                            probe.distance,
                            static_cast<float>(probe.layerMask),
                            probe.radius,
                            probe.otherEnd == probe.origin ? 1.0f : 0.0f};
    // The bound comes from the array itself, so it follows when a field is appended.
    if (field < 0 || field >= static_cast<int32_t>(std::size(fields)))
        return -1;
    return fields[field];
}

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kDebug.Call("Internal_Log",
                [](int32_t level, ScriptingStringPtr message, ScriptingObjectPtr context)
                {
                    // The text is copied into the entry, so it stays readable after the managed
                    // string is gone.
                    Logged().push_back({level, ScriptingStringToStd(message).c_str(),
                                        context != nullptr ? ScriptingObjectGetInstanceID(context) : 0});
                }),
    kNative.Call("LogCount", [] { return static_cast<int32_t>(Logged().size()); }),
    kNative.Call("LogLevel",
                 [](int32_t index)
                 {
                     const LoggedEntry* entry = LoggedAt(index);
                     return entry != nullptr ? entry->level : -1;
                 }),
    kNative.Call("LogText",
                 [](int32_t index)
                 {
                     const LoggedEntry* entry = LoggedAt(index);
                     // A missing entry and an entry with empty text look the same here; LogLevel
                     // tells them apart by its -1.
                     return NewScriptingStringFromStd(
                         core::string(entry != nullptr ? entry->message.c_str() : ""));
                 }),
    kNative.Call("LogContext",
                 [](int32_t index)
                 {
                     const LoggedEntry* entry = LoggedAt(index);
                     return entry != nullptr ? entry->contextID : 0;
                 }),
    kNative.Call("ClearLog", [] { Logged().clear(); }),
    kNative.Call("NewTextAsset",
                 [](ScriptingStringPtr name, ScriptingStringPtr text)
                 {
                     auto* asset = static_cast<TextAsset*>(
                         CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
                     asset->SetName(ScriptingStringToStd(name).c_str());
                     asset->SetScript(ScriptingStringToStd(text));
                     // The script needs the managed object, so the native asset goes back as its
                     // wrapper, after name and text are set.
                     return Scripting::GetManagedWrapper(asset);
                 }),
    kNative.Call("PumpFrame", [] { PumpScriptFrame(); }),
    kNative.Call("SetFrameRate", [](int32_t framesPerSecond) { SetScriptFrameRate(framesPerSecond); }),
    kNative.Call("SetGameRunning", [](bool running) { GameRunning() = running; }),
    kApplication.Call("get_isPlaying", [] { return GameRunning(); }),
    kNative.Call("SetAxis", [](float value) { AxisValue() = value; }),
    kInput.Call("GetAxis", [](ScriptingStringPtr) { return AxisValue(); }),
    kNative.Call("SetGround",
                 [](bool hasGround, float groundY)
                 {
                     // Both values are written together. With hasGround false the height is stored
                     // but no cast uses it.
                     PhysicsQueries().hasGround = hasGround;
                     PhysicsQueries().groundY = groundY;
                 }),
    kNative.Call("ClearProbes", [] { PhysicsQueries().probes.clear(); }),
    kNative.Call("SetGround2D", [](ScriptingObjectPtr collider) { PhysicsQueries().ground2D = collider; }),
    kPhysics2D.Call("INTERNAL_CALL_Internal_Raycast",
                    [](const Vector2f* origin, const Vector2f* direction, float distance, int32_t layerMask,
                       float, float, ScriptRaycastHit2D* hit)
                    {
                        // The probe is stored before Answer2D runs, because the answer is worked
                        // out from the last probe. The 2D points get z 0, and the two unnamed
                        // floats stay in the signature so that the arguments line up with the
                        // managed declaration.
                        PhysicsQueries().probes.push_back(
                            {2, Vector3f(origin->x, origin->y, 0), Vector3f(origin->x, origin->y, 0),
                             Vector3f(direction->x, direction->y, 0), distance, layerMask, 0});
                        PhysicsQueries().Answer2D(hit);
                    }),
    kPhysics2D.Call("INTERNAL_CALL_Internal_CircleCast",
                    [](const Vector2f* origin, float radius, const Vector2f* direction, float distance,
                       int32_t layerMask, float, float, ScriptRaycastHit2D* hit)
                    {
                        // Differs from the ray only in the kind and the radius, which is recorded
                        // but does not change the answer.
                        PhysicsQueries().probes.push_back(
                            {3, Vector3f(origin->x, origin->y, 0), Vector3f(origin->x, origin->y, 0),
                             Vector3f(direction->x, direction->y, 0), distance, layerMask, radius});
                        PhysicsQueries().Answer2D(hit);
                    }),
    // A real clip of a tenth of a second of silence.
    kNative.Call("NewAudioClip",
                 [] { return Scripting::GetManagedWrapper(FloatClip(std::vector<float>(4410, 0.0f))); }),
    kNative.Call("ClearBodyMoves", [] { BodyMoves().clear(); }),
    kNative.Call("BodyMoveCount", [] { return static_cast<int32_t>(BodyMoves().size()); }),
    kNative.Call("BodyMoveField", &BodyMoveField),
    kRigidbody2D.Call("INTERNAL_CALL_MovePosition",
                      [](ScriptingObjectPtr self, const Vector2f* position) {
                          // The move is only noted down. The body itself stays where it is, so a
                          // fixture checks what was asked for and not where the body went.
                          BodyMoves().push_back({0, ScriptingObjectGetInstanceID(self), *position});
                      }),
    kRigidbody2D.Call("INTERNAL_CALL_MoveRotation",
                      [](ScriptingObjectPtr self, float angle) {
                          BodyMoves().push_back({1, ScriptingObjectGetInstanceID(self), Vector2f(angle, 0)});
                      }),
    kRigidbody2D.Call("INTERNAL_get_velocity",
                      [](ScriptingObjectPtr, Vector2f* value) { *value = BodyVelocity(); }),
    kRigidbody2D.Call("INTERNAL_set_velocity",
                      [](ScriptingObjectPtr self, const Vector2f* value)
                      {
                          // Stored as well as recorded, so that the script's next read of the
                          // velocity gives back what it wrote.
                          BodyVelocity() = *value;
                          BodyMoves().push_back({2, ScriptingObjectGetInstanceID(self), *value});
                      }),
    kInput.Call("GetButtonDown", [](ScriptingStringPtr) { return Buttons().down; }),
    kInput.Call("GetButtonUp", [](ScriptingStringPtr) { return Buttons().up; }),
    kNative.Call("SetButtons",
                 [](bool down, bool up)
                 {
                     Buttons().down = down;
                     Buttons().up = up;
                 }),
    kNative.Call("SetBodyVelocity", [](float x, float y) { BodyVelocity() = Vector2f(x, y); }),
    kNative.Call("ProbeCount", [] { return static_cast<int32_t>(PhysicsQueries().probes.size()); }),
    kNative.Call("ProbeField", &ProbeField),
    kPhysics
        .Call(
            "INTERNAL_CALL_Internal_Raycast",
            [](const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hit, float distance,
               int32_t layerMask)
            {
                PhysicsQueries().probes.push_back({0, *origin, *origin, *direction, distance, layerMask, 0});
                return PhysicsQueries().Answer(hit);
            }),
    kPhysics.Call(
        "INTERNAL_CALL_Internal_CapsuleCast",
        [](const Vector3f* point1, const Vector3f* point2, float radius, const Vector3f* direction,
           ScriptRaycastHit* hit, float distance, int32_t layerMask)
        {
            // Point1 becomes the origin, so the hit distance is measured from that end of the
            // capsule.
            PhysicsQueries().probes.push_back({1, *point1, *point2, *direction, distance, layerMask, radius});
            return PhysicsQueries().Answer(hit);
        }),
};

// The 2D physics settings the 2D bodies and casts need; the audio manager in pull mode on the
// no-sound output, so no sound library of the machine is opened and nothing is mixed.
void CreatePhysics2DManagers()
{
    Object* settings =
        CreateObjectOfClass(ClassID::Physics2DSettings, 0, kMemBaseObject, kCreateObjectDefault);
    // The object is made in code and not loaded from a settings file, so it is reset before it is
    // published as the manager.
    settings->Reset();
    SetManagerPtrInContext(kPhysics2DSettingsIndex, settings);
    auto* physics = static_cast<PhysicsManager*>(
        CreateObjectOfClass(ClassID::PhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    physics->PostLoad(kPostLoadCreatedFromCode);
    SetManagerPtrInContext(kPhysicsManagerIndex, physics);
    // Static, because the audio manager is given its address and goes on running after this
    // function returns.
    static NoDriverKitPort port;
    AudioManager* audio = nullptr;
    // A failed ASSERT leaves only this function, which therefore has to return void.
    ASSERT_TRUE(StartPullModeAudioManager(audio, &port));
}

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings,
                               &AddPhysics2DScriptBindings, &AddPhysicsScriptBindings,
                               &AddAudioScriptBindings};
} // namespace

// Must run before any managed call, and once per process. If the host does not start, the
// assertion returns before a frame is pumped.
void StartRigComponentRuntime()
{
    ASSERT_TRUE(StartGraphicsScriptHost({.rows = kRows,
                                         .createManagers = &CreatePhysics2DManagers,
                                         .bindings = kBindings,
                                         .standIns = kStandInCalls,
                                         .dataFolder = VEXEL_RIG_COMPONENT_TEST_DATA}));
    // Set ahead of the first frames so that they too last a sixtieth of a second. Expected values
    // in the tests rest on this rate: a quarter second is 15 frames.
    SetScriptFrameRate(60);
    // Two frames have already passed when a fixture begins, so it does not start on the very first
    // frame.
    PumpScriptFrame();
    PumpScriptFrame();
}

// The result is cast to an array without a check, so methodName has to name a static method that
// takes no arguments and returns an array. The lookup uses EXPECT because ASSERT cannot be used in
// a function that returns a value.
ScriptingArrayPtr CallComponentFixture(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("RigComponentTests", className);
    EXPECT_NE(klass, nullptr) << className;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr));
}

void ExpectComponentFixtureCases(const char* className, const char* methodName,
                                 std::span<const FixtureCase> cases)
{
    // A fatal failure inside a helper ends only that helper. This wrapper ends the test here too,
    // so no fixture is called on a runtime that did not start.
    ASSERT_NO_FATAL_FAILURE(StartRigComponentRuntime());
    ExpectFixtureCases(cases, CallComponentFixture(className, methodName));
}

// Every fixture test starts the runtime in its own body, and that may happen once per process;
// this main exists to register OneTestPerProcess for that reason. The environment has to be added
// before RUN_ALL_TESTS, and GoogleTest takes ownership of it, so it is not deleted here.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
