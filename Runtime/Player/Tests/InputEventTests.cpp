/*
 * Checks that input events copy by value, command name included, and that the event queue keeps
 * them in order. The command name is a C string behind a pointer, so the tests compare both
 * address and text: a copy needs equal text at another address. Events enter the queue by copy and
 * leave it through PopFront into a record of the caller, which may already own a name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/InputEventQueue.h"

namespace
{
// Apart from the type the fields get values other than zero, and type 0 differs from the 11 of a
// new record, so a field that a copy forgets shows up.
InputEvent MakeTouch(const char* command)
{
    InputEvent event;
    event.type = 0;
    event.mousePosition = Vector2f(3.0f, 4.0f);
    event.delta = Vector2f(-1.0f, 2.0f);
    event.button = 1;
    event.modifiers = 2;
    event.pressure = 0.5f;
    event.clickCount = 2;
    event.character = 'a';
    event.keyCode = 97;
    event.SetCommandName(command);
    return event;
}

// Leaves out the command name, whose pointer must differ between two records. The tests check it
// themselves.
void ExpectSameFields(const InputEvent& expected, const InputEvent& actual)
{
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_EQ(expected.mousePosition.x, actual.mousePosition.x);
    EXPECT_EQ(expected.mousePosition.y, actual.mousePosition.y);
    EXPECT_EQ(expected.delta.x, actual.delta.x);
    EXPECT_EQ(expected.delta.y, actual.delta.y);
    EXPECT_EQ(expected.button, actual.button);
    EXPECT_EQ(expected.modifiers, actual.modifiers);
    EXPECT_EQ(expected.pressure, actual.pressure);
    EXPECT_EQ(expected.clickCount, actual.clickCount);
    EXPECT_EQ(expected.character, actual.character);
    EXPECT_EQ(expected.keyCode, actual.keyCode);
}

TEST(InputEvent, ANewRecordIsOfType11WithEveryOtherFieldZeroAndNoCommandName)
{
    const InputEvent event;
    InputEvent zero;
    // The cast to void* keeps compilers from warning about a memset on a class with constructors.
    // Overwriting the name pointer loses nothing, since a new record has none.
    std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
    zero.type = 11;
    ExpectSameFields(zero, event);
    EXPECT_EQ(nullptr, event.commandName);
}

TEST(InputEvent, CopiesAndAssignmentsOwnADuplicateOfTheCommandName)
{
    const InputEvent source = MakeTouch("Copy");

    const InputEvent copy(source);
    ExpectSameFields(source, copy);
    ASSERT_NE(nullptr, copy.commandName);
    // A shared pointer would be released by both records.
    EXPECT_NE(source.commandName, copy.commandName);
    EXPECT_STREQ("Copy", copy.commandName);

    // The target already owns a longer name, which the assignment has to replace together with the
    // type.
    InputEvent target = MakeTouch("A longer old name");
    target.type = 4;
    target = source;
    ExpectSameFields(source, target);
    EXPECT_NE(source.commandName, target.commandName);
    EXPECT_STREQ("Copy", target.commandName);

    // A record without a name copies to one without: no empty string.
    const InputEvent unnamed;
    target = unnamed;
    EXPECT_EQ(nullptr, target.commandName);
    const InputEvent unnamedCopy(unnamed);
    EXPECT_EQ(nullptr, unnamedCopy.commandName);
}

TEST(InputEvent, SelfAssignmentKeepsTheCommandName)
{
    InputEvent event = MakeTouch("Paste");
    const char* before = event.commandName;
    // Going through a reference avoids the compiler's self-assignment warning. An assignment that
    // released the old name before duplicating the source would read freed memory here.
    InputEvent& self = event;
    event = self;
    EXPECT_EQ(before, event.commandName);
    EXPECT_STREQ("Paste", event.commandName);
}

TEST(InputEventQueue, KeepsOrderSkipsUnfilledRecordsAndOwnsCommandNames)
{
    InputEventQueue queue;
    const int32_t types[] = {0, InputEvent::kIgnore, 3, 1, InputEvent::kIgnore, 12};
    for (int32_t type : types)
    {
        // The event dies at the end of each round, so the queue has to own its duplicate of the
        // name.
        InputEvent event = MakeTouch("Copy");
        event.type = type;
        queue.PushBack(event);
    }
    // Six events are pushed, and the two of type kIgnore are dropped on the way in.
    ASSERT_EQ(queue.GetSize(), 4u);
    const int32_t expected[] = {0, 3, 1, 12};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(queue[i].type, expected[i]);
        EXPECT_STREQ(queue[i].commandName, "Copy");
    }

    // Already owns a name, so PopFront must replace "Cut" and not just fill an empty record.
    InputEvent out = MakeTouch("Cut");
    ASSERT_TRUE(queue.PopFront(out));
    EXPECT_EQ(out.type, 0);
    EXPECT_STREQ(out.commandName, "Copy");
    // After the pop, index 0 is the event of type 3. Its name reads the same but is a separate
    // string.
    EXPECT_NE(out.commandName, queue[0].commandName);
    queue.Clear();
    // Popping from an empty queue fails and leaves the record as it was, still with type 0 from
    // the earlier pop.
    EXPECT_FALSE(queue.PopFront(out));
    EXPECT_EQ(out.type, 0);
}
} // namespace
