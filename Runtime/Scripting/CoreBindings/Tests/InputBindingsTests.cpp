// VexelEngine.Input over an input manager in the manager context and a touch input the test
// installs: key tests by code and name with their errors, the frames of a key, axes, mouse
// buttons outside the keys, touches and acceleration samples with their errors, and the
// sensor stand-ins, and the names of the game controllers a scripted framework reports.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// Native state is prepared first, then a fixture script asks for it through the managed calls and
// returns one text per answer or caught error. Keys, axes and the mouse position are set on an
// input manager placed in the manager context, while touches and controllers come from fake
// sources installed by pointer. Those fakes are locals of their tests, so each test that installs
// one ends by resetting the source. The remaining tests leave out the manager or the touch source
// to pin down the answers without them.
constexpr const EngineSubsystem* kInputRows[] = {&kPlayerManagersSubsystem};

using Texts = std::vector<std::string>;

// The manager has to be in the context before GetInputManager() is called and before a script asks
// for input; the test without a manager skips this helper for that reason.
InputManager& StartWithInputManager()
{
    StartCoreBindingRuntime(kInputRows);
    Object* input = CreateObjectOfClass(ClassID::InputManager, 0, kMemBaseObject, kCreateObjectDefault);
    SetManagerPtrInContext(kInputManagerIndex, input);
    return GetInputManager();
}

// Reports two touches but has only the first: the slots and the count disagree.
class TwoTouchesOneSlot final : public TouchInput
{
public:
    int32_t GetTouchCount() const override { return 2; }
    bool GetTouch(int32_t index, Touch& touch) const override
    {
        // Index 1 is inside the reported count of 2 and still fails here. That separates the two
        // errors: an index outside the count gives "Index out of bounds.", this one "Internal
        // error."
        if (index != 0)
            return false;
        touch.id = 3;
        touch.position = Vector2f(10.0f, 20.0f);
        touch.rawPosition = Vector2f(5.0f, 6.0f);
        touch.deltaPosition = Vector2f(1.0f, -1.0f);
        touch.deltaTime = 0.5f;
        touch.tapCount = 2;
        // The script shows this phase as "Moved".
        touch.phase = 1;
        return true;
    }
    int32_t GetAccelerationCount() const override { return 1; }
    bool GetAcceleration(int32_t index, AccelerationSample& sample) const override
    {
        sample.acceleration = Vector3f(0.0f, -1.0f, 0.5f);
        sample.deltaTime = 0.25f;
        // The sample is filled for every index, so the return value alone says whether it counts.
        return index == 0;
    }
    Vector3f GetLastAcceleration() const override { return Vector3f(0.0f, -1.0f, 0.5f); }
};

// Controllers that are there but never pressed.
class StillControllers final : public GameControllerSource
{
public:
    int32_t GetControllerCount() override { return static_cast<int32_t>(controllers.size()); }
    bool ReadController(int32_t index, GameControllerReading& reading) override
    {
        // The range is checked before the cast below, which would turn a negative index into a
        // huge one.
        if (index < 0 || index >= GetControllerCount())
            return false;
        reading = controllers[static_cast<size_t>(index)];
        return true;
    }
    bool HasPauseHandler(int32_t) override { return true; }
    void SetPauseHandler(int32_t, PauseHandler) override {}

    std::vector<GameControllerReading> controllers;
};
} // namespace

TEST(InputBindings, KeyCodesNamesAxesAndMouseButtons)
{
    InputManager& input = StartWithInputManager();
    // Two axes share one name to show how they combine. The script must read -0.8, the value
    // further from zero, and neither the sum -0.3 nor the first axis's 0.5.
    InputAxis positive("Mixed");
    positive.value = 0.5f;
    InputAxis negative("Mixed");
    negative.value = -0.8f;
    input.GetAxes().push_back(positive);
    input.GetAxes().push_back(negative);
    input.SetKeyState(569, 1);
    EXPECT_EQ(
        FixtureTexts(CallCoreBindingFixture("InputCases", "KeyCodes")),
        (Texts{"False", "VexelException: Invalid KeyCode enum.", "VexelException: Invalid KeyCode enum.",
               "True", "VexelException: Input Key named: no such key is unknown", "False", "False", "False",
               "-0.8", "0", "False"}));
}

TEST(InputBindings, WithoutAnInputManagerEveryCallRaisesAndQuittingDoesNothing)
{
    StartCoreBindingRuntime(kInputRows);
    const std::string raised = "VexelException: There is no input: the input manager was never created.";
    // The same text is expected seven times, once for each call that raises.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("InputCases", "WithoutManager")), Texts(7, raised));
}

TEST(InputBindings, AKeyIsDownInItsFirstFrameHeldWhileDownAndUpInTheFrameItRises)
{
    InputManager& input = StartWithInputManager();
    // Each use runs the script again, so it samples the keys at that moment. The first three texts
    // read held, went down, came up; the last has only held and went down.
    const auto state = [] { return FixtureTexts(CallCoreBindingFixture("InputCases", "KeyState")); };
    EXPECT_EQ(state(), (Texts{"False False False", "False False False", "False False False", "False False"}));
    input.SetKeyState('a', 1);
    input.SetKeyState(kMouseButtonKeyBase, 1);
    EXPECT_EQ(state(), (Texts{"True True False", "True True False", "True True False", "True True"}));
    // This ends the frame: the "went down" mark is dropped while the key stays held, so "True True
    // False" becomes "True False False".
    input.ClearFrameState();
    EXPECT_EQ(state(), (Texts{"True False False", "True False False", "True False False", "True False"}));
    input.SetKeyState('a', 0);
    input.SetKeyState(kMouseButtonKeyBase, 0);
    EXPECT_EQ(state(), (Texts{"False False True", "False False True", "False False True", "False False"}));
    // The "came up" mark also lasts one frame, and after this call nothing is left of the press.
    input.ClearFrameState();
    EXPECT_EQ(state(), (Texts{"False False False", "False False False", "False False False", "False False"}));
}

TEST(InputBindings, TouchesAndAccelerationSamplesWithTheirErrors)
{
    StartWithInputManager();
    TwoTouchesOneSlot touches;
    SetTouchInput(&touches);
    EXPECT_EQ(
        FixtureTexts(CallCoreBindingFixture("InputCases", "Touches")),
        (Texts{"2", "VexelException: Index out of bounds.", "VexelException: Index out of bounds.",
               "VexelException: Internal error.", "3 (10.0, 20.0) (5.0, 6.0) (1.0, -1.0) 0.5 2 Moved",
               "(0.0, -1.0, 0.5) 0.25", "VexelException: Index out of bounds.", "1", "(0.0, -1.0, 0.5)"}));
    // The installed pointer refers to a local object, so it is taken back before that object goes
    // out of scope. A failed EXPECT does not leave the test, so this line is still reached.
    SetTouchInput(nullptr);
}

TEST(InputBindings, TheOlderTouchAndSampleRecordsCarryTheSameValuesAndErrors)
{
    StartWithInputManager();
    TwoTouchesOneSlot touches;
    SetTouchInput(&touches);
    // The same fake serves the older records, so the touch and the sample must show the numbers of
    // the test above, and the error for the missing second touch must match too.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("InputCases", "OlderTouches")),
              (Texts{"2 1", "VexelException: Index out of bounds.", "VexelException: Internal error.",
                     "3 (10.0, 20.0) (1.0, -1.0) 0.5 2 Moved", "True True True", "(0.0, -1.0, 0.5) 0.25 0.25",
                     "VexelException: Index out of bounds.", "1 (0.0, -1.0, 0.5)", "32 16"}));
    SetTouchInput(nullptr);
}

TEST(InputBindings, JoystickNamesDescribeEachControllerInOrderCutToTheirBuffer)
{
    StartWithInputManager();
    StillControllers framework;
    const struct
    {
        bool extended, attached;
        const char* vendor;
    } kControllers[] = {{true, true, "Acme Pads"}, {false, false, ""}, {true, false, nullptr}};
    // This string is declared outside the loop and lives to the end of the test, so a reading that
    // refers to its characters stays valid while the script asks for names. A null vendor in the
    // table selects it.
    const std::string longVendor(300, 'v');
    for (const auto& c : kControllers)
    {
        GameControllerReading reading;
        reading.extended = c.extended;
        reading.attached = c.attached;
        reading.vendorName = c.vendor != nullptr ? c.vendor : longVendor.c_str();
        framework.controllers.push_back(reading);
    }
    // The order matters: earlier controller state is dropped, then the fake is installed, and only
    // then does the probe look for a framework.
    ResetGameControllers();
    SetGameControllerFramework(&framework);
    ProbeGameControllerSupport();
    const std::string longName = "[extended,wireless] joystick 3 by " + longVendor;
    // Index 0 is shown as joystick 1, attached reads as wired, and an empty vendor becomes
    // "unknown". The third name is 34 characters of prefix and 300 of vendor, so the cut at 127
    // keeps 93 of the vendor's.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("InputCases", "JoystickNames")),
              (Texts{"[extended,wired] joystick 1 by Acme Pads", "[basic,wireless] joystick 2 by unknown",
                     longName.substr(0, 127)}));
    ResetGameControllers();
}

TEST(InputBindings, WithoutTouchesOrSensorsTheAnswersAreEmptyAndAtRest)
{
    InputManager& input = StartWithInputManager();
    // The position comes back as the last text, with 0 added as z.
    input.SetMousePosition(Vector2f(7.0f, 8.0f));
    LogCapture capture;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("InputCases", "Sensors")),
              (Texts{"True 0", "40 32", "True True True", "False False (0.0, 0.0, 0.0) (0.0, 0.0, 0.0, 1.0)",
                     // A start waits for the first fix (initializing).
                     "1 0 0 0", "False 0", "1", "0", "True True True", "(7.0, 8.0, 0.0)"}));
    const std::string line = "Location service updates are not enabled. Check Handheld.locationServiceStatus "
                             "before querying last location.\n";
    // The whole console is compared, so the warning must appear exactly twice and nothing else may
    // be printed.
    EXPECT_EQ(capture.Console(), line + line);
}
