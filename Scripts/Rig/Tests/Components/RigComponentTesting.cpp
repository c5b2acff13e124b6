// The skeleton components' test host: the object model with the scene, mesh, texture and
// shader classes, the time and delayed-call managers, the core and graphics bindings on a null
// device, and the managed runtime on the fixtures' data folder. The log's script entry is
// recorded with its level and context so that fixtures can read what was logged.

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Camera/Testing/GraphicsScriptHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/TextAsset.h"

namespace
{
struct LoggedEntry
{
    int32_t level;
    std::string message;
    int32_t contextID;
};

std::vector<LoggedEntry>& Logged()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}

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
    struct Probe
    {
        int32_t kind; // 0: ray, 1: capsule cast
        Vector3f origin;
        Vector3f otherEnd;
        Vector3f direction;
        float distance;
        int32_t layerMask;
        float radius;
    };
    std::vector<Probe> probes;
    bool hasGround = false;
    float groundY = 0;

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
};

PhysicsQueriesStandIn& PhysicsQueries()
{
    static PhysicsQueriesStandIn queries;
    return queries;
}

// Stands in for the player's running state, so that fixtures can take the editor's branches.
bool& GameRunning()
{
    static bool running = true;
    return running;
}

const LoggedEntry* LoggedAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(Logged().size()))
        return nullptr;
    return &Logged()[static_cast<size_t>(index)];
}

const ScriptingClassCalls kDebug("VexelEngine.Debug");
const ScriptingClassCalls kNative("RigComponentTests.Native");
const ScriptingClassCalls kPhysics("VexelEngine.Physics");
const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kInput("VexelEngine.Input");

// Stands in for the input manager: every axis reads the value the fixture set.
float& AxisValue()
{
    static float value = 0;
    return value;
}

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
    if (field < 0 || field >= static_cast<int32_t>(std::size(fields)))
        return -1;
    return fields[field];
}

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kDebug.Call("Internal_Log",
                [](int32_t level, ScriptingStringPtr message, ScriptingObjectPtr context)
                {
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
                     PhysicsQueries().hasGround = hasGround;
                     PhysicsQueries().groundY = groundY;
                 }),
    kNative.Call("ClearProbes", [] { PhysicsQueries().probes.clear(); }),
    kNative.Call("ProbeCount", [] { return static_cast<int32_t>(PhysicsQueries().probes.size()); }),
    kNative.Call("ProbeField", &ProbeField),
    kPhysics.Call(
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
            PhysicsQueries().probes.push_back({1, *point1, *point2, *direction, distance, layerMask, radius});
            return PhysicsQueries().Answer(hit);
        }),
};

void (*const kBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings};
} // namespace

void StartRigComponentRuntime()
{
    ASSERT_TRUE(StartGraphicsScriptHost(
        {.bindings = kBindings, .standIns = kStandInCalls, .dataFolder = VEXEL_RIG_COMPONENT_TEST_DATA}));
    SetScriptFrameRate(60);
    PumpScriptFrame();
    PumpScriptFrame();
}

ScriptingArrayPtr CallComponentFixture(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("RigComponentTests", className);
    EXPECT_NE(klass, nullptr) << className;
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticMethod(klass, className, methodName, nullptr));
}

void ExpectComponentFixtureCases(const char* className, const char* methodName,
                                 std::span<const FixtureCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartRigComponentRuntime());
    ExpectFixtureCases(cases, CallComponentFixture(className, methodName));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
