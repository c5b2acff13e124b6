/*
 * Checks message dispatch in three layers: NumberMessages gives identifiers their IDs,
 * BuildSupportMatrix turns a table per class into a lookup by class and message, and
 * MessageHandlerTable picks the handler that runs. The IDs index both the tables and the matrix,
 * so numbering has to come before any lookup through them. The stub handlers append to one global
 * log, which a test clears before it compares the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// Shared by the stubs below and not reset between tests. An entry holds the stub's name and the
// message ID it was given, so "B 9" means HandlerB ran for message 9.
std::vector<std::string> g_HandlerCalls;

void HandlerA(Object*, int32_t messageID, MessageData&)
{
    g_HandlerCalls.push_back("A " + std::to_string(messageID));
}
void HandlerB(Object*, int32_t messageID, MessageData&)
{
    g_HandlerCalls.push_back("B " + std::to_string(messageID));
}
void DefaultHandler(Object*, int32_t messageID, MessageData&)
{
    g_HandlerCalls.push_back("default " + std::to_string(messageID));
}
// Agrees to whatever it is asked, so a false from CanHandle or CanHandleMessage can't have come
// from here. The log entry shows whether the query was reached at all.
bool CanHandleQuery(Object*, int32_t messageID, MessageData& data)
{
    g_HandlerCalls.push_back("query " + std::to_string(messageID) + " type " + std::to_string(data.type));
    return true;
}

// One row of the numbering table below. An ID of -1 marks an identifier that takes no number.
struct MessageExpectation
{
    const MessageIdentifier* message;
    int32_t messageID;
};

// IDs are positions in the sorted names, counted from 0 to 54. A name sorts before a longer one
// that begins with it, so OnTriggerEnter gets 45 and its 2D form 46. Adding or renaming a message
// shifts the IDs of the names sorted after it, and the rows here have to follow.
TEST(MessageNumbering, FiftyFiveMessagesAreNumberedInByteWiseNameOrder)
{
    LogCapture capture;
    MessageHandler handler;
    handler.NumberMessages();
    // The built-in declarations agree with one another, so numbering them logs nothing.
    EXPECT_TRUE(capture.Empty());
    ASSERT_EQ(55, handler.GetMessageCount());

    const MessageExpectation expectations[] = {{&kOnTriggerEnter, 45},
                                               {&kOnTriggerExit, 47},
                                               {&kOnTriggerStay, 49},
                                               {&kOnCollisionEnter, 9},
                                               {&kOnCollisionExit, 11},
                                               {&kOnCollisionStay, 13},
                                               {&kOnCollisionEnter2D, 10},
                                               {&kOnCollisionExit2D, 12},
                                               {&kOnCollisionStay2D, 14},
                                               {&kOnTriggerEnter2D, 46},
                                               {&kOnTriggerExit2D, 48},
                                               {&kOnTriggerStay2D, 50},
                                               {&kOnJointBreak, 30},
                                               {&kOnTransformChanged, 44},
                                               {&kOnParticleCollision, 34},
                                               {&kOnDidModifyMeshValidity, 23},
                                               {&kOnDidModifyMeshDelete, 22},
                                               {&kOnDidModifyMeshBounds, 21},
                                               {&kOnDidModifyMesh, 20},
                                               {&kOnLayersChanged, 31},
                                               {&kOnDestroyedComponent, -1},
                                               {&kOnDidAddComponent, 17},
                                               {&kOnBecameVisible, 8},
                                               {&kOnBecameInvisible, 7},
                                               {&kOnWillRenderObject, 51},
                                               {&kOnPreCull, 38},
                                               {&kOnPostRender, 37},
                                               {&kOnPreRender, 39},
                                               {&kOnControllerColliderHit, 16},
                                               {&kOnAnimatorMove, 2},
                                               {&kOnAnimatorMoveBuiltin, 3},
                                               {&kOnAnimatorIK, 1},
                                               {&kForceRecreateCollider, 0},
                                               {&kRecreateRigidBodyDependencies2D, 52},
                                               {&kOnServerInitialized, 42},
                                               {&kOnPlayerConnected, 35},
                                               {&kOnConnectedToServer, 15},
                                               {&kOnPlayerDisconnected, 36},
                                               {&kOnDisconnectedFromServer, 27},
                                               {&kOnFailedToConnect, 28},
                                               {&kOnFailedToConnectToMasterServer, 29},
                                               {&kOnDisconnectedFromMasterServer, 26},
                                               {&kOnMasterServerEvent, 33},
                                               {&kOnLevelWasLoaded, 32},
                                               {&kOnApplicationPause, 5},
                                               {&kOnApplicationFocus, 4},
                                               {&kOnApplicationQuit, 6},
                                               {&kOnTerrainChanged, 43},
                                               {&kSetLightmapIndex, 53},
                                               {&kShiftLightmapIndex, 54},
                                               {&kOnDidModifyAnimatorController, 18},
                                               {&kOnDidModifyMotion, 24},
                                               {&kOnDidVelocityChange, 25},
                                               {&kOnDidModifyAvatar, 19},
                                               {&kOnRectTransformRemoved, 41},
                                               {&kOnRectTransformDimensionsChange, 40}};
    // The 55 numbered messages plus kOnDestroyedComponent, which stays at -1. The check catches a
    // row lost or added by mistake.
    ASSERT_EQ(56u, std::size(expectations));
    for (const MessageExpectation& expected : expectations)
    {
        EXPECT_EQ(expected.messageID, expected.message->messageID) << expected.message->name;
        // An unnumbered identifier can't be looked up by ID. GetMessageIdentifier(-1) returns
        // null, and reading its options below would dereference that.
        if (expected.messageID < 0)
            continue;
        EXPECT_STREQ(expected.message->name, handler.GetMessageName(expected.messageID));
        EXPECT_EQ(expected.message->parameterType, handler.GetMessageParameterType(expected.messageID));
        EXPECT_EQ(expected.message->options, handler.GetMessageIdentifier(expected.messageID)->options);
    }
    // Valid IDs run from 0 to 54, so -1 and 55 are the nearest values outside. The identifier
    // lookup answers null there, while the name lookup answers an empty string that can be printed
    // without a check.
    EXPECT_EQ(nullptr, handler.GetMessageIdentifier(-1));
    EXPECT_EQ(nullptr, handler.GetMessageIdentifier(55));
    EXPECT_STREQ("", handler.GetMessageName(55));
    EXPECT_STREQ("NetworkPlayer",
                 handler.GetMessageIdentifier(kOnPlayerConnected.messageID)->scriptParameterName);
}

// A handler whose classes 0..59 have the given tables.
MessageHandler BuildHandler(dynamic_array<MessageHandlerTable> tables)
{
    MessageHandler handler;
    // The matrix is laid out by message ID, so the messages are numbered before it is built.
    handler.NumberMessages();
    // The position in the array is the class ID. The tables are moved in, so the caller's array
    // must not be used afterwards.
    handler.BuildSupportMatrix(std::move(tables));
    return handler;
}

// OnTriggerEnter is declared with a Collider parameter, class ID 56. The table of class 53
// registers its handler with Collider2D, class ID 53, so building the matrix reports 53 != 56 and
// leaves that entry unsupported. The other two classes are unaffected by the rejected one.
TEST(MessageSupport, AHandlerWithAnotherParameterTypeIsReportedAndNotSupported)
{
    dynamic_array<MessageHandlerTable> tables(60, kMemDynamicArray);
    tables[53].SetHandler(kOnTriggerEnter.messageID, &HandlerA, ClassID::Collider2D);
    // Parameter type 0 is accepted for a message that does carry a parameter, with no report.
    tables[56].SetHandler(kOnTriggerEnter.messageID, &HandlerA, 0);
    tables[57].SetHandler(kOnTriggerEnter.messageID, &HandlerA, ClassID::Collider);
    // Capturing starts before the build because the mismatch is logged there, not when SetHandler
    // is called.
    LogCapture capture;
    const MessageHandler handler = BuildHandler(std::move(tables));

    EXPECT_EQ(
        std::vector<std::string>{"The message: OnTriggerEnter in the class with classID: 53 uses a parameter "
                                 "type that is different from the message's parameter type: 53 != 56."},
        capture.Texts());
    EXPECT_FALSE(handler.SupportsMessage(53, kOnTriggerEnter.messageID));
    EXPECT_TRUE(handler.SupportsMessage(56, kOnTriggerEnter.messageID));
    EXPECT_TRUE(handler.SupportsMessage(57, kOnTriggerEnter.messageID));
    // This table has neither a handler for OnTriggerExit nor a default one to fall back on.
    EXPECT_FALSE(handler.SupportsMessage(56, kOnTriggerExit.messageID));
}

// A default handler doesn't make a class support every message. Class 8 has nothing but a default,
// which covers OnBecameVisible and leaves out OnTransformChanged. Class 9 has an empty table and
// supports neither.
TEST(MessageSupport, ADefaultHandlerSupportsOnlyMessagesForScripts)
{
    dynamic_array<MessageHandlerTable> tables(60, kMemDynamicArray);
    tables[8].SetDefaultHandler(&DefaultHandler, &CanHandleQuery);
    const MessageHandler handler = BuildHandler(std::move(tables));
    EXPECT_TRUE(handler.SupportsMessage(8, kOnBecameVisible.messageID));
    EXPECT_FALSE(handler.SupportsMessage(8, kOnTransformChanged.messageID));
    EXPECT_FALSE(handler.SupportsMessage(9, kOnBecameVisible.messageID));
}

// The matrix covers classes 0 to 59 and messages 0 to 54. The pairs step just outside each edge,
// and some go far beyond the last class.
TEST(MessageSupport, LookupsOutsideTheMatrixAnswerFalse)
{
    dynamic_array<MessageHandlerTable> tables(60, kMemDynamicArray);
    tables[59].SetDefaultHandler(&DefaultHandler, &CanHandleQuery);
    const MessageHandler handler = BuildHandler(std::move(tables));
    // Class 59 is the last row and does support message 8. That makes the false answers for {59,
    // -1} and {59, 55} the work of the range check, not of an empty row.
    ASSERT_TRUE(handler.SupportsMessage(59, 8));
    for (const auto& [classID, messageID] :
         std::vector<std::pair<int32_t, int32_t>>{{-1, 8}, {60, 8}, {236, 8}, {4095, 8}, {59, -1}, {59, 55}})
    {
        EXPECT_FALSE(handler.SupportsMessage(classID, messageID)) << classID << " " << messageID;
        // The null object does no harm, as CanHandleQuery never looks at it. It would return true,
        // so a false means the range check answered first.
        EXPECT_FALSE(handler.CanHandleMessage(nullptr, classID, messageID)) << classID << " " << messageID;
    }
}

// InheritFrom copies an entry from the base just where the derived table has none. Message 3 comes
// from the base, message 9 keeps the derived handler, and the missing default is taken over
// together with its query.
TEST(MessageHandlerTable, OwnHandlersWinOverTheDefaultAndInheritanceFillsOnlyGaps)
{
    // Supplies the identifier for message 9 further down.
    MessageHandler numbering;
    numbering.NumberMessages();
    MessageHandlerTable base;
    base.SetHandler(3, &HandlerA, 0);
    base.SetHandler(9, &HandlerA, kMessageParameterCollision);
    base.SetDefaultHandler(&DefaultHandler, &CanHandleQuery);
    MessageHandlerTable derived;
    derived.SetHandler(9, &HandlerB, 0);
    derived.InheritFrom(base);

    EXPECT_EQ(&HandlerA, derived.GetHandler(3));
    EXPECT_EQ(&HandlerB, derived.GetHandler(9));
    // Handler and parameter type stay together. Had the base's collision type been merged in,
    // HandlerB would be listed with a type it wasn't registered for.
    EXPECT_EQ(0, derived.GetParameterType(9));
    // GetHandler reports specific handlers and doesn't fall back to the default, even though one
    // has been inherited by now. An ID past the registered ones gives null.
    EXPECT_EQ(nullptr, derived.GetHandler(100));

    g_HandlerCalls.clear();
    MessageData data;
    TestObject receiver(kMemBaseObject);
    derived.Invoke(&receiver, 9, data);
    // Message 8 has no handler of its own in either table, so Invoke falls back to the inherited
    // default.
    derived.Invoke(&receiver, 8, data);
    EXPECT_EQ((std::vector<std::string>{"B 9", "default 8"}), g_HandlerCalls);

    // The can-handle query came with the inherited default handler.
    g_HandlerCalls.clear();
    EXPECT_TRUE(derived.CanHandle(&receiver, kOnBecameVisible));
    EXPECT_FALSE(derived.CanHandle(&receiver, kOnTransformChanged));
    EXPECT_TRUE(derived.CanHandle(&receiver, *numbering.GetMessageIdentifier(9)));
    // Three questions lead to one query. OnTransformChanged is refused before the query is
    // reached, and message 9 is accepted because it has its own handler.
    EXPECT_EQ((std::vector<std::string>{"query 8 type 0"}), g_HandlerCalls);
}

// The default handler and its query are inherited as a pair or not at all. The derived table has a
// default without a query, and that missing query isn't filled from the base. With the base's
// CanHandleQuery in place, the last check would return true.
TEST(MessageHandlerTable, AnOwnDefaultHandlerIsKept)
{
    MessageHandlerTable base;
    base.SetDefaultHandler(&HandlerA, &CanHandleQuery);
    MessageHandlerTable derived;
    derived.SetDefaultHandler(&DefaultHandler, nullptr);
    derived.InheritFrom(base);
    EXPECT_EQ(&DefaultHandler, derived.GetDefaultHandler());
    EXPECT_FALSE(derived.CanHandle(nullptr, kOnBecameVisible));
}
} // namespace
