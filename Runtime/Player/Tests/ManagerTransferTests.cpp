/*
 * Checks how the time and input managers are stored as bytes, read back and described as type
 * trees. Expected bytes are built by hand with StoredBytes and compared with the result of Write,
 * so field order, width and padding are pinned independently of the transfer code. Load then feeds
 * stored bytes to a manager, and its getters show what was kept, repaired or reset. The fixtures
 * hold one manager through ScopedManager; tests that need an untouched target make another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/Tests/Support/StoredBytes.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
// Members stand in stored order, so a brace initialiser reads like the stream: the negative button
// comes before the positive one, both for the main and the alternative pair. Buttons are strings
// because key names are stored, not key codes.
struct AxisRecord
{
    std::string name, descriptive, descriptiveNegative;
    std::string negative, positive, altNegative, altPositive;
    float gravity, dead, sensitivity;
    uint8_t snap, invert;
    int32_t type, axis, joyNum;
};

// Must follow the stored order exactly. The two switches take one byte each, and Align pads after
// them so that the type starts on a boundary; dropping it would shift the three ints that follow.
void AppendAxis(StoredBytes& bytes, const AxisRecord& r)
{
    bytes.String(r.name).String(r.descriptive).String(r.descriptiveNegative);
    bytes.String(r.negative).String(r.positive).String(r.altNegative).String(r.altPositive);
    bytes.Float(r.gravity).Float(r.dead).Float(r.sensitivity).Byte(r.snap).Byte(r.invert).Align();
    bytes.Int(r.type).Int(r.axis).Int(r.joyNum);
}

// Depth, type, name, byte size, whether the simple-editor flag is set, version.
std::vector<std::string> DescribeTree(const TypeTreeNode& node, int depth = 0)
{
    // One row per node, such as "1 float m_TimeScale 4 simple". A version is printed only when it
    // differs from 1, so most rows have no suffix and a version 3 node ends in " v3". A node of
    // variable length shows -1 as its size.
    std::vector<std::string> rows{std::to_string(depth) + " " + node.typeName.c_str() + " " +
                                  node.fieldName.c_str() + " " + std::to_string(node.byteSize) +
                                  ((node.metaFlags & kMetaSimpleEditor) != 0 ? " simple" : "") +
                                  (node.version != 1 ? " v" + std::to_string(node.version) : "")};
    // Parents come before their children and siblings keep their order, so comparing the flat list
    // also checks the nesting and field order.
    for (const TypeTreeNode& child : node.children)
    {
        const std::vector<std::string> below = DescribeTree(child, depth + 1);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

class TimeManagerTransferTest : public testing::Test
{
protected:
    // Declared before the manager, so it is constructed first and destroyed last.
    ManualClock clock;
    ScopedManager<TimeManager> time{ClassID::TimeManager};
};

TEST_F(TimeManagerTransferTest, StoresItsThreeSettingsInOrder)
{
    time->SetFixedTimestep(0.05f);
    time->SetMaximumAllowedTimestep(0.25f);
    time->SetTimeScale(0.5f);
    EXPECT_EQ(Std(StoredBytes().Float(0.05f).Float(0.25f).Float(0.5f).Get()), Std(Write(*time)));

    TypeTreeNode tree;
    // The root's 12 bytes are the sum of the three 4-byte floats; a node holding anything of
    // variable length would show -1 instead.
    GenerateTypeTree(*time, tree, kNoTransferInstructionFlags);
    EXPECT_EQ((std::vector<std::string>{"0 TimeManager Base 12", "1 float Fixed Timestep 4 simple",
                                        "1 float Maximum Allowed Timestep 4 simple",
                                        "1 float m_TimeScale 4 simple"}),
              DescribeTree(tree));
}

TEST_F(TimeManagerTransferTest, StoredSettingsAreMadeConsistentWhenRead)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const char* const kScaleRangeError = "Time.timeScale is out of range. Needs to be between 0 and 100.";
    struct Case
    {
        // The first three values are stored in this order; the next three are what the getters
        // must return after the load. The log holds the exact messages in field order and is empty
        // where a value is corrected silently.
        float fixed, maximum, scale;
        float expectedFixed, expectedMaximum, expectedScale;
        std::vector<std::string> log;
    };
    // The fixed step is limited to 0.0001 to 10, and the maximum is then raised to at least that
    // step: a stored 50 becomes 10 and lifts the maximum from 0.333 to 10. Values that are not
    // finite take the default rather than the nearest limit, so an infinite scale reads as 1 while
    // 1e30 reads as 100.
    const Case cases[] = {
        {0.02f, 0.33333334f, 1.0f, 0.02f, 0.33333334f, 1.0f, {}},
        {0.0f, 0.33333334f, 1.0f, 0.0001f, 0.33333334f, 1.0f, {}},
        {50.0f, 0.33333334f, 2.0f, 10.0f, 10.0f, 2.0f, {}},
        {0.05f, 0.01f, 1.0f, 0.05f, 0.05f, 1.0f, {}},
        // A stored scale outside the setter's range is brought into it: 1e30 would owe the
        // fixed-step loop about 1e31 steps in one frame.
        {0.02f, 0.33333334f, 1e30f, 0.02f, 0.33333334f, 100.0f, {kScaleRangeError}},
        {0.02f, 0.33333334f, -1.0f, 0.02f, 0.33333334f, 0.0f, {kScaleRangeError}},
        {kNaN,
         0.33333334f,
         1.0f,
         0.02f,
         0.33333334f,
         1.0f,
         {"TimeManager: Fixed Timestep is not a finite number; using 0.02 instead."}},
        {0.02f,
         -kInfinity,
         kNaN,
         0.02f,
         0.33333334f,
         1.0f,
         {"TimeManager: Maximum Allowed Timestep is not a finite number; using 0.333333 instead.",
          "TimeManager: m_TimeScale is not a finite number; using 1 instead."}},
        {kInfinity,
         kNaN,
         kInfinity,
         0.02f,
         0.33333334f,
         1.0f,
         {"TimeManager: Fixed Timestep is not a finite number; using 0.02 instead.",
          "TimeManager: Maximum Allowed Timestep is not a finite number; using 0.333333 instead.",
          "TimeManager: m_TimeScale is not a finite number; using 1 instead."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fixed << " " << c.maximum << " " << c.scale);
        // A fresh manager for each case keeps one case's values from hiding a field that the next
        // load fails to set.
        ScopedManager<TimeManager> loaded(ClassID::TimeManager);
        LogCapture capture;
        Load(*loaded, StoredBytes().Float(c.fixed).Float(c.maximum).Float(c.scale).Get());
        EXPECT_EQ(c.log, capture.Texts());
        EXPECT_EQ(c.expectedFixed, loaded->GetFixedDeltaTime());
        // The record derived from the step must follow the repaired value, not the stored one: for
        // a stored 50 the smooth delta is 10 and the inverse is 1/10.
        EXPECT_EQ(c.expectedFixed, loaded->GetFixedTimeRecord().smoothDeltaTime);
        EXPECT_EQ(1.0f / c.expectedFixed, loaded->GetFixedTimeRecord().inverseDeltaTime);
        EXPECT_EQ(c.expectedMaximum, loaded->GetMaximumTimestep());
        EXPECT_EQ(c.expectedScale, loaded->GetTimeScale());
    }
}

TEST_F(TimeManagerTransferTest, ALoadedNaNStepStillEndsTheFixedStepLoop)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    LogCapture capture;
    Load(*time, StoredBytes().Float(kNaN).Float(kNaN).Float(kNaN).Get());
    // One message for each of the three NaN fields.
    EXPECT_EQ(3u, capture.Texts().size());
    time->ResetTime();
    time->Update();
    time->Update();
    int steps = 0;
    // The limit of 100 turns a loop that never ends into a failed count instead of a hung test.
    while (time->StepFixedTime() && steps < 100)
        ++steps;
    EXPECT_EQ(2, steps); // the step at time 0 and the one 0.02 s frame
}

class InputManagerTransferTest : public testing::Test
{
protected:
    ScopedManager<InputManager> input{ClassID::InputManager};
};

TEST_F(InputManagerTransferTest, StoresEachAxisWithItsButtonsByName)
{
    InputAxis axis("Steer");
    axis.descriptiveName = "Right";
    axis.descriptiveNegativeName = "Left!";
    axis.positiveButton = StringToKey("right");
    axis.negativeButton = StringToKey("left");
    // Names are turned into key codes here and must come back as the same names in the stored
    // bytes, for joystick buttons as well as keyboard keys.
    axis.altPositiveButton = StringToKey("joystick 3 button 7");
    // Key code 0 means no key and is stored as an empty string.
    axis.altNegativeButton = 0;
    axis.gravity = 2.5f;
    axis.dead = 0.125f;
    axis.sensitivity = 4.0f;
    axis.snap = true;
    axis.invert = false;
    axis.type = kJoystickAxis;
    axis.axis = 5;
    axis.joyNum = 3;
    axis.value = 0.75f; // live state is not stored
    // Replaces the default axes, so the stored count is 1.
    input->GetAxes().assign(1, axis);

    StoredBytes expected;
    expected.Int(1);
    AppendAxis(expected, {"Steer", "Right", "Left!", "left", "right", "", "joystick 3 button 7", 2.5f, 0.125f,
                          4.0f, 1, 0, kJoystickAxis, 5, 3});
    EXPECT_EQ(Std(expected.Get()), Std(Write(*input)));
}

TEST_F(InputManagerTransferTest, TheDefaultAxesRoundTripByteForByte)
{
    const dynamic_array<uint8_t> stored = Write(*input);
    ScopedManager<InputManager> loaded(ClassID::InputManager);
    // Starts with more axes than the stored 15, so the load has to shrink the list and not merely
    // overwrite its front.
    loaded->GetAxes().resize(40);
    Load(*loaded, stored);
    ASSERT_EQ(15u, loaded->GetAxes().size());
    // Equal bytes cover each stored field; the loop below also compares the key codes in memory,
    // which the bytes hold only as names.
    EXPECT_EQ(Std(stored), Std(Write(*loaded)));
    for (size_t i = 0; i < 15; ++i)
    {
        const InputAxis& a = input->GetAxes()[i];
        const InputAxis& b = loaded->GetAxes()[i];
        EXPECT_EQ(a.m_Name, b.m_Name);
        EXPECT_EQ(a.positiveButton, b.positiveButton);
        EXPECT_EQ(a.altPositiveButton, b.altPositiveButton);
        EXPECT_EQ(a.negativeButton, b.negativeButton);
        EXPECT_EQ(a.invert, b.invert);
        EXPECT_EQ(a.dead, b.dead);
    }
}

TEST_F(InputManagerTransferTest, UnknownKeyNamesReadAsNoKey)
{
    StoredBytes stored;
    stored.Int(1);
    // Matching is case-sensitive: "Space" is unknown while "space" gives 32. The name for joystick
    // 12 has a valid form but names no known key, so it reads as 0 too.
    AppendAxis(stored, {"Odd", "", "", "Space", "space", "no such key", "joystick 12 button 0", 1, 0.1f, 1, 0,
                        0, kKeyOrMouseButton, 0, 0});
    Load(*input, stored.Get());
    ASSERT_EQ(1u, input->GetAxes().size());
    const InputAxis& axis = input->GetAxes()[0];
    EXPECT_EQ(0, axis.negativeButton);
    EXPECT_EQ(32, axis.positiveButton);
    EXPECT_EQ(0, axis.altNegativeButton);
    EXPECT_EQ(0, axis.altPositiveButton);

    // Written back, the unknown names are gone.
    StoredBytes rewritten;
    rewritten.Int(1);
    AppendAxis(rewritten, {"Odd", "", "", "", "space", "", "", 1, 0.1f, 1, 0, 0, kKeyOrMouseButton, 0, 0});
    EXPECT_EQ(Std(rewritten.Get()), Std(Write(*input)));
}

TEST_F(InputManagerTransferTest, ReadingResetsTheLiveInputState)
{
    input->SetKeyState(StringToKey("space"), 1);
    input->SetJoystickPosition(1, 1, 0.5f);
    // The manager reads its own bytes, so its stored settings stay as they were and only the live
    // key and joystick state can change.
    Load(*input, Write(*input));
    EXPECT_FALSE(input->GetAnyKey());
    EXPECT_EQ(0.0f, input->GetJoystickPosition(1, 1));
}

TEST_F(InputManagerTransferTest, AnEmptyOrCorruptAxisListLeavesNoAxes)
{
    Load(*input, StoredBytes().Int(0).Get());
    EXPECT_TRUE(input->GetAxes().empty());
    // Asking for an axis that does not exist gives 0.
    EXPECT_EQ(0.0f, input->GetAxis("Horizontal"));

    // Counts that cannot fit in the stored bytes read as an empty list, never a huge one.
    for (int32_t count : {1, 1000000, -1})
    {
        SCOPED_TRACE(count);
        // Brings the default axes back, so an empty list afterwards can only come from the load.
        input->Reset();
        LogCapture capture;
        // Eight bytes follow the count. One axis needs at least 56: seven string lengths take 28,
        // three floats 12, the padded switches 4 and three ints 12. So even a count of 1 is
        // refused, and each refusal must be logged.
        Load(*input, StoredBytes().Int(count).Int(0).Int(0).Get());
        EXPECT_TRUE(input->GetAxes().empty());
        EXPECT_FALSE(capture.Empty());
    }
}

TEST_F(InputManagerTransferTest, DescribesTheAxisListAsAVectorOfInputAxis)
{
    TypeTreeNode tree;
    GenerateTypeTree(*input, tree, kNoTransferInstructionFlags);
    const std::vector<std::string> rows = DescribeTree(tree);
    std::vector<std::string> expected = {"0 InputManager Base -1", "1 vector m_Axes -1 simple",
                                         "2 Array Array -1 simple", "3 int size 4 simple",
                                         "3 InputAxis data -1 simple v3"};
    // A string is itself a tree: an Array with its size and a char element, which makes four rows.
    // Seven strings thus give 28 of the 41 expected rows.
    auto addString = [&](const char* name, bool simple)
    {
        const std::string flag = simple ? " simple" : "";
        expected.push_back(std::string("4 string ") + name + " -1" + flag);
        expected.push_back("5 Array Array -1" + flag);
        expected.push_back("6 int size 4" + flag);
        expected.push_back("6 char data 1" + flag);
    };
    // Children of m_Axes inherit its flag.
    addString("m_Name", true);
    addString("descriptiveName", true);
    addString("descriptiveNegativeName", true);
    addString("negativeButton", true);
    addString("positiveButton", true);
    addString("altNegativeButton", true);
    addString("altPositiveButton", true);
    for (const char* row : {"4 float gravity 4 simple", "4 float dead 4 simple",
                            "4 float sensitivity 4 simple", "4 bool snap 1 simple", "4 bool invert 1 simple",
                            "4 int type 4 simple", "4 int axis 4 simple", "4 int joyNum 4 simple"})
        expected.push_back(row);
    EXPECT_EQ(expected, rows);
}
} // namespace
