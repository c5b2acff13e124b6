// Game controllers over a scripted framework: the once-only probe, axes and buttons of both
// profiles, the pause presses of the first four controllers and the controllers' names.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"

namespace
{
// Plays the controller framework from a list of readings that a test fills in. There are eight
// handler slots, so a test may list at most eight controllers.
class ScriptedFramework final : public GameControllerSource
{
public:
    int32_t GetControllerCount() override { return static_cast<int32_t>(controllers.size()); }
    bool ReadController(int32_t index, GameControllerReading& reading) override
    {
        // An index outside the list fails and leaves the caller's reading untouched.
        if (index < 0 || index >= GetControllerCount())
            return false;
        reading = controllers[static_cast<size_t>(index)];
        return true;
    }
    bool HasPauseHandler(int32_t index) override { return handlers[static_cast<size_t>(index)] != nullptr; }
    void SetPauseHandler(int32_t index, PauseHandler handler) override
    {
        ++handlersSet;
        handlers[static_cast<size_t>(index)] = handler;
    }
    // Calls the installed handler as a real press would; a poll must have installed one first.
    void PressPause(int32_t index) { handlers[static_cast<size_t>(index)](index); }

    std::vector<GameControllerReading> controllers;
    PauseHandler handlers[8] = {};
    int handlersSet = 0;
};

class GameControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order counts. Held needs the key names, the reset forgets an earlier probe, and the
        // framework must be set before the probe because its outcome sticks.
        InitKeyNameMaps();
        ResetGameControllers();
        SetGameControllerFramework(&framework);
        ProbeGameControllerSupport();
    }
    void TearDown() override { ResetGameControllers(); }

    bool Held(int32_t joystick, int32_t button)
    {
        // Joysticks count from 1, so controller 0 is read as "joystick 1 button 0".
        return input->GetKey(
            StringToKey("joystick " + std::to_string(joystick) + " button " + std::to_string(button)));
    }
    void Poll()
    {
        // Clears the last frame's key transitions, so GetKeyDown answers for this poll alone.
        input->ClearFrameState();
        PollGameControllers();
    }

    ScopedManager<InputManager> input{ClassID::InputManager, 1};
    ScriptedFramework framework;
};

TEST_F(GameControllersTest, APausePressReadsAsButtonZeroForOnePollAndTwoCancelOut)
{
    // Five controllers: one more than the number whose pause presses are tracked.
    framework.controllers.resize(5);
    Poll();
    // The first poll gives each controller a handler, the fifth included. The same count at the
    // end shows that later polls install none again.
    EXPECT_EQ(framework.handlersSet, 5);
    framework.PressPause(0);
    Poll();
    EXPECT_TRUE(Held(1, 0));
    EXPECT_TRUE(input->GetKeyDown(StringToKey("joystick button 0")));
    Poll();
    EXPECT_FALSE(Held(1, 0));
    framework.PressPause(1);
    framework.PressPause(1);
    Poll();
    EXPECT_FALSE(Held(2, 0));
    // Only the first four controllers' presses are tracked.
    framework.PressPause(4);
    Poll();
    EXPECT_FALSE(Held(5, 0));
    EXPECT_EQ(framework.handlersSet, 5);
}

TEST_F(GameControllersTest, BothProfilesMapAxesAndButtonsAndASwitchActsNextPoll)
{
    GameControllerReading c;
    c.extended = true;
    c.leftStick = Vector2f(0.5f, 0.25f);
    c.rightStick = Vector2f(-1.0f, 1.0f);
    c.pad = Vector2f(1.0f, -1.0f);
    // Five inputs are pressed. The table below expects five buttons held and checks five others
    // that must stay up.
    c.up = c.a = c.y = c.leftShoulder = c.rightTrigger = true;
    framework.controllers = {c};
    Poll();
    // The vertical axes change sign: 0.25 reads as -0.25 and 1.0 as -1.0. The pad has no part in
    // these four.
    const float extendedAxes[] = {0.5f, -0.25f, -1.0f, -1.0f};
    for (int32_t axis = 0; axis < 4; ++axis)
        EXPECT_EQ(input->GetJoystickPosition(1, axis), extendedAxes[axis]) << axis;
    const struct
    {
        int32_t button;
        bool extended, basic;
    } kButtons[] = {{4, true, true},  {5, false, false},  {14, true, true}, {13, false, false},
                    {12, true, true}, {15, false, false}, {8, true, true},  {9, false, false},
                    {11, true, true}, {10, false, false}};
    for (const auto& b : kButtons)
        EXPECT_EQ(Held(1, b.button), b.extended) << b.button;

    // Losing the extended profile: the pad's two axes, no triggers.
    framework.controllers[0].extended = false;
    framework.controllers[0].rightTrigger = false;
    Poll();
    EXPECT_EQ(input->GetJoystickPosition(1, 0), 1.0f);
    // The pad's y of -1.0 is negated as well.
    EXPECT_EQ(input->GetJoystickPosition(1, 1), 1.0f);
    for (const auto& b : kButtons)
    {
        // Button 11 is skipped in this pass, so its last column is not read.
        if (b.button != 11)
        {
            EXPECT_EQ(Held(1, b.button), b.basic) << b.button;
        }
    }
}

TEST_F(GameControllersTest, NamesCarryProfileConnectionNumberAndVendorAndAreCutToTheBuffer)
{
    GameControllerReading wired;
    wired.extended = true;
    wired.attached = true;
    wired.vendorName = "Acme";
    GameControllerReading wireless;
    GameControllerReading longName;
    longName.vendorName = core::string(200, 'v');
    framework.controllers = {wired, wireless, longName};
    EXPECT_EQ(GetGameControllerCount(), 3);
    const struct
    {
        // Index 3 is one past the end and -1 lies before the start; both still succeed, with the
        // name "unknown".
        int32_t index;
        const char* name;
    } kCases[] = {{0, "[extended,wired] joystick 1 by Acme"},
                  {1, "[basic,wireless] joystick 2 by unknown"},
                  {3, "unknown"},
                  {-1, "unknown"}};
    for (const auto& c : kCases)
    {
        char name[128];
        ASSERT_TRUE(GetGameControllerName(c.index, name, sizeof(name)));
        EXPECT_STREQ(name, c.name);
    }
    char buffer[160];
    // The filler shows where writing stops: 127 characters and the terminator fill the 128 bytes
    // allowed, and the byte after them must still be 'Z'.
    memset(buffer, 'Z', sizeof(buffer));
    ASSERT_TRUE(GetGameControllerName(2, buffer, 128));
    EXPECT_EQ(strlen(buffer), 127u);
    EXPECT_EQ(buffer[128], 'Z');
    EXPECT_FALSE(GetGameControllerName(0, nullptr, 128));
}

TEST_F(GameControllersTest, WithoutAFrameworkThereAreNoControllersAndTheProbeRunsOnce)
{
    // Undoes the fixture's probe, so that the next one finds no framework. Setting one afterwards
    // and probing again must change nothing.
    ResetGameControllers();
    ProbeGameControllerSupport();
    framework.controllers.resize(1);
    SetGameControllerFramework(&framework);
    ProbeGameControllerSupport();
    EXPECT_EQ(GetGameControllerCount(), 0);
    Poll();
    EXPECT_EQ(framework.handlersSet, 0);
}
} // namespace
