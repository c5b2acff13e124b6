/*
 * Feeds an InputManager raw key, joystick and mouse state and checks what its axes and buttons
 * answer. State goes in through the setters, ProcessInput turns it into axis values for a given
 * time step, and ClearFrameState ends the frame by dropping key downs, key ups and mouse movement
 * while held keys and joystick positions stay. Key and button queries answer straight from the key
 * state, but axis values change only with ProcessInput, so tests of axes must call it after
 * setting state. Some tests use the default axes, others replace the list by a single axis of
 * their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
class InputManagerTest : public testing::Test
{
protected:
    // Replaces the axis list by one axis and returns it.
    InputAxis& UseSingleAxis(const InputAxis& axis)
    {
        // The returned reference points into the manager's own list, so it shows the live values.
        // It lasts until the list is replaced or cleared.
        input->GetAxes().assign(1, axis);
        return input->GetAxes()[0];
    }

    // The order matters: ProcessInput also uses the key downs and the mouse movement of the frame,
    // which ClearFrameState then drops.
    void Frame(float deltaTime)
    {
        input->ProcessInput(deltaTime);
        input->ClearFrameState();
    }

    // Created without a context index. The last test publishes a second manager under one, for the
    // code that looks managers up globally.
    ScopedManager<InputManager> input{ClassID::InputManager};
};

// Built on the "right" and "left" keys. Fields not set here keep the defaults of InputAxis.
InputAxis KeyAxis(float sensitivity, float gravity, bool snap)
{
    InputAxis axis("Test");
    axis.positiveButton = StringToKey("right");
    axis.negativeButton = StringToKey("left");
    axis.sensitivity = sensitivity;
    axis.gravity = gravity;
    axis.snap = snap;
    return axis;
}

// The row is the joystick number, where 0 means all joysticks merged, and the column is the axis
// on it.
InputAxis JoystickAxis(int32_t row, int32_t column, float dead, float sensitivity)
{
    InputAxis axis("Stick");
    axis.type = kJoystickAxis;
    axis.joyNum = row;
    axis.axis = column;
    axis.dead = dead;
    axis.sensitivity = sensitivity;
    return axis;
}

TEST_F(InputManagerTest, TheDefaultAxesAreTheFifteenOfTheProject)
{
    // What one default axis must hold. Buttons are given by key name and compared through
    // StringToKey.
    struct Expected
    {
        const char* name;
        int32_t type;
        int32_t axis;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        float gravity;
        float dead;
        float sensitivity;
        bool snap;
        bool invert;
    };
    // Six names occur twice, first for keys and later for the joystick, with the three mouse axes
    // in between. Position matters, as two axes of one name can be told apart only by index.
    const Expected expected[] = {
        {"Horizontal", 0, 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false},
        {"Vertical", 0, 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false},
        {"Fire1", 0, 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, 0, "left cmd", "", "mouse 2", "", 1000, 0.001f, 1000, false, false},
        {"Jump", 0, 0, "space", "", "", "", 1000, 0.001f, 1000, false, false},
        {"Mouse X", 1, 0, "", "", "", "", 0, 0, 0.1f, false, false},
        {"Mouse Y", 1, 1, "", "", "", "", 0, 0, 0.1f, false, false},
        {"Mouse ScrollWheel", 1, 2, "", "", "", "", 0, 0, 0.1f, false, false},
        {"Horizontal", 2, 0, "", "", "", "", 0, 0.19f, 1, false, false},
        {"Vertical", 2, 1, "", "", "", "", 0, 0.19f, 1, false, true},
        {"Fire1", 0, 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false},
        {"Jump", 0, 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false},
    };
    const InputManager::Axes& axes = input->GetAxes();
    ASSERT_EQ(15u, axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        SCOPED_TRACE(i);
        const InputAxis& axis = axes[i];
        const Expected& e = expected[i];
        EXPECT_EQ(e.name, std::string(axis.m_Name.c_str()));
        EXPECT_TRUE(axis.descriptiveName.empty());
        EXPECT_TRUE(axis.descriptiveNegativeName.empty());
        EXPECT_EQ(e.type, axis.type);
        EXPECT_EQ(e.axis, axis.axis);
        EXPECT_EQ(0, axis.joyNum);
        EXPECT_EQ(StringToKey(e.positive), axis.positiveButton);
        EXPECT_EQ(StringToKey(e.negative), axis.negativeButton);
        EXPECT_EQ(StringToKey(e.altPositive), axis.altPositiveButton);
        EXPECT_EQ(StringToKey(e.altNegative), axis.altNegativeButton);
        EXPECT_EQ(e.gravity, axis.gravity);
        EXPECT_EQ(e.dead, axis.dead);
        EXPECT_EQ(e.sensitivity, axis.sensitivity);
        EXPECT_EQ(e.snap, axis.snap);
        EXPECT_EQ(e.invert, axis.invert);
    }
    // The loop runs both sides through StringToKey, so these literals pin the key codes
    // themselves: 323 for "mouse 0" and 333 for "joystick button 3".
    EXPECT_EQ(323, axes[2].altPositiveButton);
    EXPECT_EQ(333, axes[14].positiveButton);
}

TEST_F(InputManagerTest, ResetRestoresTheDefaultAxes)
{
    // Emptied first, so the fifteen axes found afterwards must come from Reset.
    input->GetAxes().clear();
    input->Reset();
    ASSERT_EQ(15u, input->GetAxes().size());
    EXPECT_EQ("Jump", std::string(input->GetAxes()[14].m_Name.c_str()));
}

TEST_F(InputManagerTest, KeyStatesGiveOneDownPerPressAndOneUpPerRelease)
{
    const int32_t space = StringToKey("space");
    input->SetKeyState(space, 1);
    EXPECT_TRUE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKey(space));
    // Ends the frame: the key down is forgotten, but the key stays held.
    input->ClearFrameState();
    input->SetKeyState(space, 1); // repeated while held
    EXPECT_FALSE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKey(space));
    input->SetKeyState(space, 0);
    // The release reports a key up in its own frame, when the key no longer counts as held.
    EXPECT_TRUE(input->GetKeyUp(space));
    EXPECT_FALSE(input->GetKey(space));
    input->ClearFrameState();
    input->SetKeyState(space, 2); // any state but 1 releases; the key is not held
    EXPECT_FALSE(input->GetKeyUp(space));
    EXPECT_FALSE(input->GetAnyKey());
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAndNoKeyAreIgnored)
{
    // 0 is the code for no key, kKeyCodeCount is the first code past the end, and the rest lie far
    // outside on both sides.
    for (int32_t key : {0, -1, -570, kKeyCodeCount, 100000})
    {
        SCOPED_TRACE(key);
        input->SetKeyState(key, 1);
        EXPECT_FALSE(input->GetKey(key));
        EXPECT_FALSE(input->GetKeyDown(key));
        EXPECT_FALSE(input->GetAnyKey());
    }
    // Unassigned buttons of the default axes stay unpressed.
    EXPECT_FALSE(input->GetButton("Jump"));
    // The last valid code still works, so the limit is not off by one.
    input->SetKeyState(kKeyCodeCount - 1, 1);
    EXPECT_TRUE(input->GetKey(kKeyCodeCount - 1));
}

TEST_F(InputManagerTest, AnyKeyCountsHeldAndThisFramesKeysIncludingMouseButtons)
{
    EXPECT_FALSE(input->GetAnyKey());
    // The second mouse button, key code 324, which is also the alternative button of the default
    // "Fire2" axis.
    input->SetKeyState(kMouseButtonKeyBase + 1, 1);
    EXPECT_TRUE(input->GetAnyKey());
    EXPECT_TRUE(input->GetAnyKeyThisFrame());
    EXPECT_TRUE(input->GetKey(324));
    // From the next frame on the key counts as held but no longer as pressed this frame.
    input->ClearFrameState();
    EXPECT_TRUE(input->GetAnyKey());
    EXPECT_FALSE(input->GetAnyKeyThisFrame());
    EXPECT_TRUE(input->GetButton("Fire2"));
    input->ResetInputAxes();
    EXPECT_FALSE(input->GetAnyKey());
}

TEST_F(InputManagerTest, AKeyPressedAndReleasedBetweenFramesStillMovesItsAxis)
{
    const int32_t right = StringToKey("right");
    // Press and release arrive before any ProcessInput, so the key is up again when the axis is
    // computed. The press remembered for the frame has to count, or quick taps would be lost.
    input->SetKeyState(right, 1);
    input->SetKeyState(right, 0);
    input->ProcessInput(0.1f);
    // One step of sensitivity 3 over 0.1 s. The raw value goes straight to 1.
    EXPECT_FLOAT_EQ(0.3f, input->GetAxis("Horizontal"));
    EXPECT_EQ(1.0f, input->GetAxisRaw("Horizontal"));
    EXPECT_TRUE(input->GetButtonDown("Horizontal"));
    EXPECT_TRUE(input->GetButtonUp("Horizontal"));
    input->ClearFrameState();
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(0.0f, input->GetAxis("Horizontal")); // gravity 3 brings 0.3 back to 0
    EXPECT_EQ(0.0f, input->GetAxisRaw("Horizontal"));
}

// One key axis driven frame by frame: which buttons are held, and the value and raw
// value expected after each frame of 0.1 s.
struct KeyAxisCase
{
    // Names the rule under test. The tests themselves are numbered, because these texts are not
    // valid test names.
    const char* what;
    float sensitivity;
    float gravity;
    bool snap;
    bool invert;
    float deltaTime;
    // "+" positive held, "-" negative held, "b" both, "." neither.
    std::string presses;
    std::vector<float> values;
    std::vector<float> rawValues;
};

class KeyAxisTest : public InputManagerTest, public testing::WithParamInterface<KeyAxisCase>
{
};

// Toward a held key the value moves by sensitivity times the time step. In "+..." with sensitivity
// 5 and gravity 3 it reaches 0.5, falls to 0.2 and then stops at 0 instead of passing to -0.1. On
// a change of direction gravity adds to sensitivity: in "--+" with 3 and 1, -0.6 rises by 0.4 to
// -0.2. With snap that frame goes to 0 and the rise starts one frame later.
TEST_P(KeyAxisTest, FollowsItsKeys)
{
    const KeyAxisCase& c = GetParam();
    InputAxis axis = KeyAxis(c.sensitivity, c.gravity, c.snap);
    axis.invert = c.invert;
    // Refers to the manager's copy, which ProcessInput updates. The local axis serves only for its
    // button codes from here on.
    const InputAxis& live = UseSingleAxis(axis);
    for (size_t frame = 0; frame < c.presses.size(); ++frame)
    {
        SCOPED_TRACE(frame);
        const char press = c.presses[frame];
        // Both states are set in each frame, so a button missing from the pattern is released.
        // With "b" the directions cancel out and the raw value is 0.
        input->SetKeyState(axis.positiveButton, press == '+' || press == 'b' ? 1 : 0);
        input->SetKeyState(axis.negativeButton, press == '-' || press == 'b' ? 1 : 0);
        Frame(c.deltaTime);
        // The value adds up rounded steps and needs a tolerance. Raw values are exactly -1, 0 or
        // 1.
        EXPECT_NEAR(c.values[frame], live.value, 1e-6f);
        EXPECT_EQ(c.rawValues[frame], live.rawValue);
        EXPECT_EQ(live.value, input->GetAxis("Test"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAxisTest,
    testing::Values(
        //          what                                          sens grav snap   invert dt    presses  values                            raw values
        KeyAxisCase{"rises by sensitivity and stops at 1",         3,   0,   false, false, 0.1f, "++++",  {0.3f, 0.6f, 0.9f, 1.0f},        {1, 1, 1, 1}},
        KeyAxisCase{"falls back by gravity and stops at 0",        5,   3,   false, false, 0.1f, "++...", {0.5f, 1.0f, 0.7f, 0.4f, 0.1f},  {1, 1, 0, 0, 0}},
        KeyAxisCase{"never passes 0 when falling back",            5,   3,   false, false, 0.1f, "+...",  {0.5f, 0.2f, 0.0f, 0.0f},        {1, 0, 0, 0}},
        KeyAxisCase{"mirrors for the negative button",             3,   3,   false, false, 0.1f, "--..",  {-0.3f, -0.6f, -0.3f, 0.0f},     {-1, -1, 0, 0}},
        KeyAxisCase{"both directions leave the value",             3,   3,   false, false, 0.1f, "+bb.",  {0.3f, 0.3f, 0.3f, 0.0f},        {1, 0, 0, 0}},
        KeyAxisCase{"snap jumps to 0, then rises",                 3,   3,   true,  false, 0.1f, "--++",  {-0.3f, -0.6f, 0.0f, 0.3f},      {-1, -1, 1, 1}},
        KeyAxisCase{"without snap gravity helps the turn",         3,   1,   false, false, 0.1f, "--+",   {-0.3f, -0.6f, -0.2f},           {-1, -1, 1}},
        KeyAxisCase{"no gravity holds the value",                  3,   0,   false, false, 0.1f, "+..",   {0.3f, 0.3f, 0.3f},              {1, 0, 0}},
        KeyAxisCase{"a time scale of 0 moves only snap and raw",   3,   3,   true,  false, 0.0f, "+-",    {0.0f, 0.0f},                    {1, -1}},
        KeyAxisCase{"inversion negates value and raw value",       3,   3,   false, true,  0.1f, "++.",   {-0.3f, -0.6f, -0.3f},           {-1, -1, 0}}),
    [](const testing::TestParamInfo<KeyAxisCase>& info) { return "Case" + std::to_string(info.index); });
// clang-format on

TEST_F(InputManagerTest, JoystickAxesApplyTheDeadZoneAndScale)
{
    struct Case
    {
        float dead;
        float sensitivity;
        float raw;
        float value;
    };
    // Sensitivity scales the input first. What exceeds the dead zone is then stretched over the
    // remaining range, keeps its sign and stops at 1. With a dead zone of 0.19, 0.5 gives 0.31 /
    // 0.81, about 0.383, and 1.0 at sensitivity 0.5 gives the same. Input no larger than the dead
    // zone reads 0.
    const Case cases[] = {
        {0.19f, 1, 0.1f, 0.0f},
        {0.19f, 1, -0.1f, 0.0f},
        {0.19f, 1, 0.5f, (0.5f - 0.19f) / (1 - 0.19f)},
        {0.19f, 1, -0.5f, -((0.5f - 0.19f) / (1 - 0.19f))},
        {0.19f, 1, 2.0f, 1.0f},
        {0.19f, 1, -2.0f, -1.0f},
        {0.19f, 0.5f, 1.0f, (0.5f - 0.19f) / (1 - 0.19f)},
        {0.0f, 1, 0.25f, 0.25f},
        // A dead zone that covers the whole range reads 0, never a division by zero.
        {1.0f, 1, 1.0f, 0.0f},
        {1.0f, 1, -1.0f, 0.0f},
        {1.5f, 1, 0.9f, 0.0f},
        {1.0f, 1, 3.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dead " << c.dead << ", raw " << c.raw);
        const InputAxis& axis = UseSingleAxis(JoystickAxis(1, 4, c.dead, c.sensitivity));
        input->SetJoystickPosition(1, 4, c.raw);
        input->ProcessInput(0.1f);
        EXPECT_EQ(c.value, axis.value);
        // The raw value keeps the position as it was set, even beyond 1 and inside the dead zone.
        EXPECT_EQ(c.raw, axis.rawValue);
        EXPECT_EQ(c.value, input->GetAxisRaw("Stick")); // the processed value, not the raw one
    }
}

TEST_F(InputManagerTest, JoystickCellsOutsideTheTableAreIgnored)
{
    // A valid cell set beforehand, which none of the rejected writes below may change.
    input->SetJoystickPosition(3, 5, 0.5f);
    // The table has 12 rows of 20 columns. Row and column need separate checks: in one flat array
    // (0, 20) would land on (1, 0). The lowest 32-bit integer is there to catch an index
    // calculation that overflows.
    for (auto [row, column] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 0}, {0, -1}, {12, 0}, {0, 20}, {11, 20}, {-2147483647 - 1, 5}, {3, 1000}})
    {
        SCOPED_TRACE(testing::Message() << row << ", " << column);
        input->SetJoystickPosition(row, column, 0.75f);
        EXPECT_EQ(0.0f, input->GetJoystickPosition(row, column));
        // An axis set up for such a cell must read 0 as well, since its row and column are
        // ordinary data that can hold any number.
        const InputAxis& axis = UseSingleAxis(JoystickAxis(row, column, 0, 1));
        input->ProcessInput(0.1f);
        EXPECT_EQ(0.0f, axis.value);
    }
    EXPECT_EQ(0.5f, input->GetJoystickPosition(3, 5));
    // The last cell of the table, which is valid and was never written.
    EXPECT_EQ(0.0f, input->GetJoystickPosition(11, 19));
}

TEST_F(InputManagerTest, RowZeroMergesTheJoysticksByLargestMagnitude)
{
    input->SetJoystickPosition(0, 0, 0.9f); // never kept: rebuilt at every ProcessInput
    // In column 0 the larger magnitude, 0.7, wins and keeps its sign.
    input->SetJoystickPosition(1, 0, 0.5f);
    input->SetJoystickPosition(2, 0, -0.7f);
    input->SetJoystickPosition(1, 1, 0.5f);
    input->SetJoystickPosition(5, 1, -0.5f); // a tie: the lower joystick wins
    // The last joystick and the last column take part in the merging too.
    input->SetJoystickPosition(11, 19, -0.25f);
    input->ProcessInput(0.1f);
    EXPECT_EQ(-0.7f, input->GetJoystickPosition(0, 0));
    EXPECT_EQ(0.5f, input->GetJoystickPosition(0, 1));
    EXPECT_EQ(-0.25f, input->GetJoystickPosition(0, 19));
    EXPECT_EQ(0.0f, input->GetJoystickPosition(0, 2));
}

TEST_F(InputManagerTest, TheDefaultJoystickVerticalIsInverted)
{
    // The default joystick axes read row 0, so a position set on joystick 1 reaches them through
    // the merging in ProcessInput. Full deflection gives (1 - 0.19) / (1 - 0.19) = 1, negated by
    // the inversion. The keyboard axis of the same name stands at 0 and loses to the larger
    // magnitude.
    input->SetJoystickPosition(1, 1, 1.0f);
    input->ProcessInput(0.1f);
    EXPECT_EQ(-1.0f, input->GetAxis("Vertical"));
    input->SetJoystickPosition(1, 0, 1.0f);
    input->ProcessInput(0.1f);
    EXPECT_EQ(1.0f, input->GetAxis("Horizontal"));
}

TEST_F(InputManagerTest, MouseAxesScaleTheMovementWithoutClamping)
{
    // x and y are the movement and z is the wheel. At a sensitivity of 0.1 a movement of 20 gives
    // 2.0, beyond the limit of 1 that holds for key and joystick axes.
    input->SetMouseDelta(Vector3f(20.0f, -3.0f, 1.0f));
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(2.0f, input->GetAxis("Mouse X"));
    EXPECT_FLOAT_EQ(-0.3f, input->GetAxis("Mouse Y"));
    EXPECT_FLOAT_EQ(0.1f, input->GetAxis("Mouse ScrollWheel"));
    // For a mouse axis this query returns the scaled value too. The unscaled movement is found in
    // the axis's own rawValue, checked below.
    EXPECT_FLOAT_EQ(2.0f, input->GetAxisRaw("Mouse X"));

    InputAxis other("Other");
    other.type = kMouseMovement;
    other.axis = 7; // any axis past y reads the wheel
    other.sensitivity = 2.0f;
    const InputAxis& axis = UseSingleAxis(other);
    input->ProcessInput(0.1f);
    EXPECT_EQ(2.0f, axis.value);
    EXPECT_EQ(1.0f, axis.rawValue);

    // Mouse movement belongs to one frame, so without new movement the axis drops to 0 at once,
    // with no gravity involved.
    input->ClearFrameState();
    EXPECT_EQ(0.0f, input->GetMouseDelta().x);
    input->ProcessInput(0.1f);
    EXPECT_EQ(0.0f, axis.value);
}

TEST_F(InputManagerTest, AxesOfOneNameAnswerTogether)
{
    // Keyboard Fire1 (left ctrl, mouse 0) and joystick Fire1 (joystick button 0).
    input->SetKeyState(StringToKey("joystick button 0"), 1);
    // Buttons answer before ProcessInput has run, because they read the key state directly.
    EXPECT_TRUE(input->GetButton("Fire1"));
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    EXPECT_FALSE(input->GetButton("Fire2"));
    // At a sensitivity of 1000 this tiny step gives 0.0005 * 1000 = 0.5. An ordinary frame time
    // would only show the limit of 1.
    input->ProcessInput(0.0005f);
    EXPECT_FLOAT_EQ(0.5f, input->GetAxis("Fire1"));
    EXPECT_EQ(1.0f, input->GetAxisRaw("Fire1"));

    // Largest magnitude wins; the first axis wins a tie.
    input->GetAxes().assign(3, InputAxis("Same"));
    // Values are written directly and ProcessInput is not called, as it would compute them anew.
    input->GetAxes()[0].value = 0.25f;
    input->GetAxes()[1].value = -0.5f;
    input->GetAxes()[2].value = 0.5f;
    EXPECT_EQ(-0.5f, input->GetAxis("Same"));
    // Names must match exactly, in case and in trailing spaces. An unknown name gives 0.
    EXPECT_EQ(0.0f, input->GetAxis("same"));
    EXPECT_EQ(0.0f, input->GetAxis("Same "));
}

TEST_F(InputManagerTest, ButtonDownAndUpIgnoreAxesThatAreNotKeyAxes)
{
    InputAxis stick = JoystickAxis(1, 0, 0.1f, 1);
    // A joystick axis can carry a button. GetButton looks at it whatever the axis type, while the
    // down and up queries skip the axis.
    stick.positiveButton = StringToKey("joystick 1 button 2");
    UseSingleAxis(stick);
    input->SetKeyState(stick.positiveButton, 1);
    EXPECT_TRUE(input->GetButton("Stick"));
    EXPECT_FALSE(input->GetButtonDown("Stick"));
    // The release would count as a key up for a key axis.
    input->SetKeyState(stick.positiveButton, 0);
    EXPECT_FALSE(input->GetButtonUp("Stick"));
}

TEST_F(InputManagerTest, AnEmptyAxisListAnswersNothing)
{
    input->GetAxes().clear();
    input->SetKeyState(StringToKey("space"), 1);
    input->ProcessInput(0.1f);
    // Known, unknown and empty names all get the neutral answer, even with "space" held.
    for (const char* name : {"Horizontal", "Jump", "", "Mouse X"})
    {
        EXPECT_EQ(0.0f, input->GetAxis(name));
        EXPECT_EQ(0.0f, input->GetAxisRaw(name));
        EXPECT_FALSE(input->GetButton(name));
        EXPECT_FALSE(input->GetButtonDown(name));
        EXPECT_FALSE(input->GetButtonUp(name));
    }
}

TEST_F(InputManagerTest, ResetInputAxesClearsAllLiveState)
{
    input->SetKeyState(StringToKey("right"), 1);
    input->SetJoystickPosition(2, 3, 0.5f);
    input->SetMouseDelta(Vector3f(1, 2, 3));
    input->ProcessInput(0.1f);
    // The clearing is reached through CheckConsistency here, so running that check on a manager in
    // use also drops its held keys, joystick positions, mouse movement and axis values.
    input->CheckConsistency();
    EXPECT_FALSE(input->GetAnyKey());
    EXPECT_EQ(0.0f, input->GetJoystickPosition(2, 3));
    EXPECT_EQ(0.0f, input->GetMouseDelta().z);
    for (const InputAxis& axis : input->GetAxes())
    {
        EXPECT_EQ(0.0f, axis.value);
        EXPECT_EQ(0.0f, axis.rawValue);
    }
}

TEST_F(InputManagerTest, FlagsStartAsTheApplicationExpects)
{
    EXPECT_FALSE(input->GetShouldQuit());
    EXPECT_TRUE(input->GetSimulateMouseWithTouches());
    EXPECT_FALSE(input->GetTextFieldInput());
    EXPECT_TRUE(input->GetEatKeyPressOnTextFieldFocus());
    input->SetEatKeyPressOnTextFieldFocus(false);
    EXPECT_FALSE(input->GetEatKeyPressOnTextFieldFocus());
    input->SetEatKeyPressOnTextFieldFocus(true);
    EXPECT_TRUE(input->GetEatKeyPressOnTextFieldFocus());
    EXPECT_FALSE(input->GetIMEIsSelected());
    EXPECT_EQ(0, input->GetIMECompositionMode());
    EXPECT_TRUE(input->GetInputString().empty());
    input->SetShouldQuit(true);
    EXPECT_TRUE(input->GetShouldQuit());
    input->SetShouldQuit(false);
    EXPECT_FALSE(input->GetShouldQuit());
    // Given as two components. The three-component position that is read back has z at 0.
    input->SetMousePosition(Vector2f(12.0f, 34.0f));
    EXPECT_EQ(12.0f, input->GetMousePosition().x);
    EXPECT_EQ(34.0f, input->GetMousePosition().y);
    EXPECT_EQ(0.0f, input->GetMousePosition().z);
    EXPECT_STREQ("InputManager", input->GetName());
}

TEST_F(InputManagerTest, ProcessInputStepsWithTheTimeManagersDeltaTime)
{
    ManualClock clock;
    // The time manager must be in the context before ProcessInput is called without an argument,
    // as that form takes its time step from there.
    ScopedManager<TimeManager> time(ClassID::TimeManager, kTimeManagerIndex);
    ScopedManager<InputManager> published(ClassID::InputManager, kInputManagerIndex);
    EXPECT_EQ(published.Get(), &GetInputManager());
    EXPECT_EQ(time.Get(), &GetTimeManager());
    // A capture rate of 10 fixes the time step at 0.1 s, whatever the clock says.
    time->SetCaptureFramerate(10);
    time->Update();
    // "d" is the alternative positive button of the default "Horizontal" axis, whose sensitivity
    // is 3.
    published->SetKeyState(StringToKey("d"), 1);
    published->ProcessInput();
    EXPECT_FLOAT_EQ(0.1f * 3.0f, published->GetAxis("Horizontal"));
}
} // namespace
