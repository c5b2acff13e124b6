// VexelEngine.Gizmos: the player draws no gizmos. The calls are accepted and the state reads
// white and the identity whatever a script set; the ray forms ask for the line from the
// origin to the origin plus the direction.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;

std::vector<std::string> g_Lines;

std::string Text(const Vector3f& v)
{
    char text[64];
    snprintf(text, sizeof(text), "(%g, %g, %g)", v.x, v.y, v.z);
    return text;
}

// Stands in for the line call, which draws nothing, to see what the managed forms ask for.
const ScriptingClassCalls kGizmos("VexelEngine.Gizmos");
const ScriptingInternalCall kRecordingLine[] = {
    kGizmos.Call("INTERNAL_CALL_DrawLine", [](const Vector3f& from, const Vector3f& to)
                 { g_Lines.push_back(Text(from) + " -> " + Text(to)); }),
};
} // namespace

TEST(GizmosBindings, CallsDrawNothingAndTheStateNeverChanges)
{
    StartCoreBindingRuntime();
    LogCapture log;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("GizmosCases", "Results")),
              (Texts{"RGBA(1.000, 1.000, 1.000, 1.000)", "0 True", "True"}));
    EXPECT_TRUE(log.Empty());
}

TEST(GizmosBindings, RaysAskForTheLineToTheOriginPlusTheDirection)
{
    StartCoreBindingRuntime();
    // Registered after the core's table, so it is the one the runtime binds.
    AddScriptingInternalCalls(kRecordingLine);
    CallCoreBindingFixture("GizmosCases", "Rays");
    EXPECT_EQ(g_Lines, (Texts{"(1, 2, 3) -> (1, 2, 3)", "(1, 2, 3) -> (5, 7, 9)", "(1, 0, 0) -> (1, 1, 0)",
                              "(-1, -2, -3) -> (0.5, 0.25, 0.125)"}));
}
