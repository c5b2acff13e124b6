// The managed layer of the mesh, particle, text and projector classes: overloads that fill
// defaults, value-type wrappers that copy and obsolete aliases, each run against recording
// bodies registered under the real internal-call names. The test process adds no graphics
// bindings, so no real body stands in the way.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

namespace
{
// Replaces the native side of several script classes with small lambdas that log the calls of
// interest as text, then compares that log with what the managed overloads should have forwarded.
// The lambdas capture nothing, so their log and the changeable values they hand back live in
// file-level variables. The fixture registers them before the script host starts and empties the
// log afterwards; a test then calls one script method and checks the log in call order.
constexpr const EngineSubsystem* kManagedOverloadTestsRows[] = {&kScriptingRuntimeSubsystem};

std::vector<std::string> s_Calls;
// Backing value of the text colour: the getter copies it out and the setter overwrites it, so a
// later read sees what was assigned.
ColorRGBAf s_TextColor{1, 1, 1, 1};
// The projector setters log without storing, so these stay 1 and 4 whatever a script assigns.
MonoBoolean s_Orthographic = 1;
float s_OrthographicSize = 4;

void Record(std::string call)
{
    s_Calls.push_back(std::move(call));
}

// What the legacy emitter's hand emission passes (see InternalEmitParticleArguments).
struct EmitArguments
{
    // Emit3 receives this struct by reference straight from managed memory, so the order and types
    // of the fields must match the script's struct.
    Vector3f position, velocity;
    float size, energy;
    ColorRGBAf color;
    float rotation, angularVelocity;
};

// Defined before the table that uses them, because objects in one source file are initialised in
// order of definition.
const ScriptingClassCalls kEmitter("VexelEngine.ParticleEmitter");
const ScriptingClassCalls kText("VexelEngine.TextMesh");
const ScriptingClassCalls kMesh("VexelEngine.Mesh");
const ScriptingClassCalls kProjector("VexelEngine.Projector");

const ScriptingInternalCall kRecordingCalls[] = {
    kEmitter.Call("get_minEmission", [](ScriptingObjectPtr) { return 2.0f; }),
    kEmitter.Call("get_maxEmission", [](ScriptingObjectPtr) { return 2.9f; }),
    kEmitter.Call("Emit2",
                  [](ScriptingObjectPtr, int32_t count) { Record("Emit2 " + std::to_string(count)); }),
    kEmitter.Call("Emit3",
                  [](ScriptingObjectPtr, const EmitArguments& a)
                  {
                      // Casting to int keeps the text short; the two rotations stay floats and
                      // print with six decimals, as 0.000000.
                      Record("Emit3 " + std::to_string(int(a.size)) + " " + std::to_string(int(a.energy)) +
                             " " + std::to_string(int(a.color.r)) + " " + std::to_string(a.rotation) + " " +
                             std::to_string(a.angularVelocity));
                  }),
    kText.Call("INTERNAL_get_color", [](ScriptingObjectPtr, ColorRGBAf* out) { *out = s_TextColor; }),
    kText.Call("INTERNAL_set_color",
               [](ScriptingObjectPtr, const ColorRGBAf& color)
               {
                   s_TextColor = color;
                   Record("set_color");
               }),
    kMesh.Call("Internal_Create", [](ScriptingObjectPtr) {}),
    kMesh.Call("Clear",
               [](ScriptingObjectPtr, MonoBoolean keep) { Record("Clear " + std::to_string(keep)); }),
    kMesh.Call("get_uv2",
               [](ScriptingObjectPtr) -> ScriptingArrayPtr
               {
                   Record("get_uv2");
                   return nullptr;
               }),
    kMesh.Call("set_uv2", [](ScriptingObjectPtr, ScriptingArrayPtr) { Record("set_uv2"); }),
    kProjector.Call("get_orthographic", [](ScriptingObjectPtr) { return s_Orthographic; }),
    kProjector.Call("set_orthographic", [](ScriptingObjectPtr, MonoBoolean value)
                    { Record("set_orthographic " + std::to_string(value)); }),
    kProjector.Call("get_orthographicSize", [](ScriptingObjectPtr) { return s_OrthographicSize; }),
    kProjector.Call("set_orthographicSize", [](ScriptingObjectPtr, float value)
                    { Record("set_orthographicSize " + std::to_string(int(value))); }),
};

class ManagedOverloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kManagedOverloadTestsRows);
        // Random.Range for the argument-less emission.
        AddCoreScriptBindings();
        AddScriptingInternalCalls(kRecordingCalls);
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        // Drops anything logged while the host was starting, so a test sees its own calls alone.
        s_Calls.clear();
    }

    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Overloads");
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, "Overloads", method, arguments.data()));
        // A null result becomes an empty string, so script methods that return no text can be
        // called too.
        return text != nullptr ? ScriptingStringToStd(text).c_str() : "";
    }
};

// Between 2.0 and 2.9 the drawn count truncates to 2 every time, never 3.
TEST_F(ManagedOverloadTest, EmissionOverloadsTruncateTheDrawnCountAndFillRotationZero)
{
    // Passed by address, and equal to the 50 drawn emissions expected below. The emission with an
    // explicit count of 7 follows, then the one with size 2, energy 3 and red 1.
    int32_t times = 50;
    Call("Emit", {&times});
    std::vector<std::string> expected(50, "Emit2 2");
    expected.push_back("Emit2 7");
    expected.push_back("Emit3 2 3 1 " + std::to_string(0.0f) + " " + std::to_string(0.0f));
    EXPECT_EQ(s_Calls, expected);
}

TEST_F(ManagedOverloadTest, AColourReadFromATextMeshIsACopyUntilAssignedBack)
{
    // The text starts at 1; 0.5 shows up after the assignment, and the single set_color proves
    // that changing the copy did not reach the text mesh.
    EXPECT_EQ(Call("TextColor"), "1 0.5");
    EXPECT_EQ(s_Calls, std::vector<std::string>{"set_color"});
}

TEST_F(ManagedOverloadTest, ClearKeepsTheLayoutAndObsoleteAliasesForward)
{
    Call("ClearAndAliases");
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Clear 1", "set_orthographic 1", "set_orthographicSize 5",
                                                 "get_uv2", "set_uv2"}));
}
} // namespace
