/*
 * Declares identifiers that reuse message names with other options or parameter types, then
 * numbers the messages and checks the reports and the surviving definitions. The identifiers are
 * static and must be constructed before NumberMessages, which receives no list and works on the
 * identifiers already declared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
TEST(MessageNumbering, ConflictingDeclarationsAreReportedOnceAndTheFirstWins)
{
    static MessageIdentifier optionsConflict("OnBecameVisible", 5);
    static MessageIdentifier parameterConflict("OnTriggerEnter", 1, ClassID::Collider2D);
    static MessageIdentifier scriptClassConflict("OnLevelWasLoaded", 1, kMessageParameterInt, "Level");
    static MessageIdentifier unnumbered("OnBecameVisible", MessageIdentifier::kDontNumber);
    LogCapture capture;
    MessageHandler handler;
    handler.NumberMessages();

    const std::string definitions =
        ". The parameter of one message has to be the same across all definitions of "
        "that message.";
    EXPECT_EQ((std::vector<std::string>{
                  "There are conflicting options of the message: OnBecameVisible",
                  "There are conflicting definitions of the message: OnTriggerEnter" + definitions,
                  "There are conflicting definitions of the message: OnLevelWasLoaded" + definitions}),
              capture.Texts());
    // The repeated names add no messages. OnBecameVisible keeps options 1 rather than 5, and
    // OnTriggerEnter keeps Collider rather than Collider2D.
    EXPECT_EQ(55, handler.GetMessageCount());
    EXPECT_EQ(1, handler.GetMessageIdentifier(8)->options);
    EXPECT_EQ(ClassID::Collider, handler.GetMessageParameterType(45));
    // Every identifier of a numbered name carries the name's ID.
    EXPECT_EQ(8, optionsConflict.messageID);
    EXPECT_EQ(45, parameterConflict.messageID);
    // kDontNumber leaves this identifier at -1, although its name has ID 8.
    EXPECT_EQ(-1, unnumbered.messageID);
}

} // namespace
