/*
 * Checks the finished message tables: their size, which classes support which message, and how a
 * call reaches a handler. The handlers under test are registered by the class init callbacks of
 * the test environment, which append a line to the shared start-up record when they run. Support
 * is answered from the tables alone, while the question whether one object can handle a message
 * may call back into its class.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Objects/Tests/Startup/StartupEnvironment.h"

namespace
{
TEST(MessageTables, CoverEveryRegisteredClassAndNumberedMessage)
{
    const MessageHandler& handler = GetMessageHandler();
    EXPECT_EQ(55, handler.GetMessageCount());
    // One row per possible class ID from 0 to 235, gaps included, which is why this is larger than
    // the 157 registered classes.
    EXPECT_EQ(236, handler.GetClassCount());
    // This message takes no part in the numbering and keeps -1.
    EXPECT_EQ(-1, kOnDestroyedComponent.messageID);
    EXPECT_EQ(235, GetHighestComponentClassID());
}

TEST(MessageTables, DerivedClassesInheritTheirAncestorsHandlers)
{
    const MessageHandler& handler = GetMessageHandler();
    const int32_t layersChanged = kOnLayersChanged.messageID;
    struct Case
    {
        int32_t classID;
        bool supports;
    };
    // Only Behaviour registers this handler. WheelJoint2D gets it through 229, 230 and 8, while
    // classes above or beside Behaviour do not.
    for (const Case& c :
         {Case{ClassID::Behaviour, true}, Case{ClassID::Camera, true}, Case{ClassID::MonoBehaviour, true},
          Case{ClassID::WheelJoint2D, true}, Case{ClassID::Component, false}, Case{ClassID::Transform, false},
          Case{ClassID::GameObject, false}})
    {
        EXPECT_EQ(c.supports, handler.SupportsMessage(c.classID, layersChanged)) << c.classID;
    }
    // Handlers pass down and not up: the one Camera registers stays unknown to its base.
    EXPECT_FALSE(handler.SupportsMessage(ClassID::Behaviour, kOnBecameVisible.messageID));
    EXPECT_TRUE(handler.SupportsMessage(ClassID::Camera, kOnBecameVisible.messageID));
}

TEST(MessageTables, AMismatchedHandlerIsNotEnteredWhileAnUncheckedOneIs)
{
    const MessageHandler& handler = GetMessageHandler();
    // Camera registered with type 53 against the message's 56, so its entry is dropped; Light
    // registered with 0, which skips the type check.
    EXPECT_FALSE(handler.SupportsMessage(ClassID::Camera, kOnTriggerEnter.messageID));
    EXPECT_TRUE(handler.SupportsMessage(ClassID::Light, kOnTriggerEnter.messageID));
}

TEST(MessageTables, ScriptBehavioursReceiveMessagesForScriptsThroughTheirDefaultHandler)
{
    const MessageHandler& handler = GetMessageHandler();
    EXPECT_TRUE(handler.SupportsMessage(ClassID::MonoBehaviour, kOnBecameVisible.messageID));
    EXPECT_TRUE(handler.SupportsMessage(ClassID::MonoBehaviour, kOnApplicationQuit.messageID));
    // The default handler does not cover each message: this one is not passed on to scripts.
    EXPECT_FALSE(handler.SupportsMessage(ClassID::MonoBehaviour, kOnTransformChanged.messageID));

    TestObject behaviour(kMemBaseObject, ClassID::MonoBehaviour);
    std::vector<std::string>& calls = GetStartupRecord().messageCalls;
    // The record is shared by the whole run, so earlier calls are dropped before the exact
    // comparison below.
    calls.clear();
    EXPECT_TRUE(handler.CanHandleMessage(&behaviour, ClassID::MonoBehaviour, kOnBecameVisible.messageID));
    // The tables support this message, but the class's own query function turns it down for the
    // object.
    EXPECT_FALSE(handler.CanHandleMessage(&behaviour, ClassID::MonoBehaviour, kOnApplicationQuit.messageID));
    MessageData data;
    handler.InvokeMessage(&behaviour, ClassID::MonoBehaviour, kOnBecameVisible.messageID, data);
    // Its own inherited handler still wins over the default one.
    handler.InvokeMessage(&behaviour, ClassID::MonoBehaviour, kOnLayersChanged.messageID, data);
    const std::string visible = std::to_string(kOnBecameVisible.messageID);
    // Two queries for two CanHandleMessage calls and none for the invocations: InvokeMessage does
    // not ask first, so that is up to its caller.
    EXPECT_EQ((std::vector<std::string>{
                  "query " + visible, "query " + std::to_string(kOnApplicationQuit.messageID),
                  "default " + visible, "handler " + std::to_string(kOnLayersChanged.messageID)}),
              calls);
}

TEST(MessageTables, ClassIDsOutsideTheTableSupportNothing)
{
    const MessageHandler& handler = GetMessageHandler();
    for (int32_t classID : {-1, 236, 4095, 1 << 30})
    {
        EXPECT_FALSE(handler.SupportsMessage(classID, kOnLayersChanged.messageID)) << classID;
        // The null object shows that the class ID is refused before the object is used.
        EXPECT_FALSE(handler.CanHandleMessage(nullptr, classID, kOnLayersChanged.messageID)) << classID;
    }
}
} // namespace
