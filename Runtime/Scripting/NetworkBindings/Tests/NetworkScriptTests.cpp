// Remote calls between the scripts of a server S and a client A, each a manager on a fake
// peer in this one process: arguments packed against the declarations, unpacked and invoked
// on arrival, the errors of both halves, the instantiation message and a script's own state.
// Each test starts the object model and the managed runtime in a process of its own.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Tests/Manager/FakeNetwork.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/NetworkBindings/NetworkBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

namespace
{
// Runs two network managers against each other and checks what the managed scripts report. The
// fixture connects client A to server S and gives each side a game object with the same view ID
// and the same two scripts. A test then makes a call through one side's view, pumps the fake wire,
// and compares the event text the scripts recorded or the errors in the log. The current manager
// is one shared context pointer, so it has to be switched to a node's manager before anything is
// done on that node's behalf.
constexpr EngineSubsystem kNetworkScriptRow = {.name = "Network script bindings",
                                               .install = &InstallNetworkScriptHooks};
constexpr const EngineSubsystem* kRows[] = {&kNamedObjectsSubsystem,  &kPlayerManagersSubsystem,
                                            &kNetworkSubsystem,       &kScriptingRuntimeSubsystem,
                                            &kScriptClassesSubsystem, &kNetworkScriptRow};
// The managed namespace in which both the script classes and the static Arguments helper are
// looked up.
constexpr const char* kFixtures = "NetworkBindingTests";
// Both sides use this one ID, which is how a call made through S's view finds A's. The scripts
// print it as "SceneID: 5 Level Prefix: 0".
const NetworkViewID kViewID = NetworkViewID::Scene(5);

// Holds the connected pair for one test. Member order matters here: the scene is declared after
// the nodes, so its objects go first.
class NetworkScriptTest : public testing::Test
{
protected:
    // A fatal failure here skips the test body, so a test never runs with null views; TearDown
    // still runs.
    void SetUp() override
    {
        ASSERT_TRUE(
            StartScriptHost({.rows = kRows, .withTags = false, .dataFolder = VEXEL_SCRIPT_TEST_DATA}));
        // Built before the managers: every manager takes the names the scripts reported.
        receiver = &scripttest::CreateScript("Receiver", kFixtures);
        second = &scripttest::CreateScript("Second", kFixtures);
        // The address is stored with its first octet in the lowest byte, so it is the same one
        // that A connects to below.
        S = std::make_unique<FakeNode>("S", SystemAddress{0x0100000Au, 25000});
        A = std::make_unique<FakeNode>("A", SystemAddress{0x0200000Au, 25001});
        // Peer time is in milliseconds and scripts see seconds: 1000 here is the "at 1" of the
        // expected events.
        S->peer->time = 1000;
        A->peer->time = 1000;
        S->manager->InitializeServer(8, 25000, false);
        A->manager->ConnectToSingleIP("10.0.0.1", 25000, 0, "");
        // The acceptance is handed to A directly; the update then processes it, and the pump
        // carries the rest of the handshake.
        A->peer->Push({kIdConnectionRequestAccepted}, S->address);
        A->manager->NetworkUpdate();
        Pump();
        // The server is player 0, so the first client is 1. These are the "from" numbers in the
        // events.
        ASSERT_EQ(A->manager->GetPlayerID(), 1);
        viewS = &Networked(*S, {receiver, second});
        viewA = &Networked(*A, {receiver, second});
        // Whatever the scripts recorded while being set up must not show in a test's first
        // comparison.
        scripttest::ClearEvents();
    }
    // Runs before the members are destroyed, so the context never points at a deleted manager
    // while the scene and nodes go away.
    void TearDown() override { SetManagerPtrInContext(NetworkManager::kContextIndex, nullptr); }

    // A game object on the node's side with a view of kViewID and the scripts, each told
    // the node's name.
    NetworkView& Networked(FakeNode& node, std::vector<MonoScript*> scripts)
    {
        // The view and scripts are created with this node's manager current, which leaves the
        // manager of the last node built in the context.
        SetManagerPtrInContext(NetworkManager::kContextIndex, node.manager.Get());
        GameObject& object = scene.CreateGameObject(node.name.c_str());
        auto& view = scene.AddComponent<NetworkView>(object, ClassID::NetworkView);
        view.SetViewID(kViewID);
        for (MonoScript* script : scripts)
        {
            // Scripts are added in list order, and that order decides which one is offered an
            // arriving call first.
            MonoBehaviour& behaviour = scripttest::AddScript(scene, object, *script);
            // The name becomes the first word of each event, which tells S's scripts from A's
            // although both run in one process.
            SetScriptingObjectFieldByName(
                behaviour.GetInstance(), "who",
                reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(node.name.c_str())));
        }
        return view;
    }

    void Pump() { PumpFakeNetwork({S.get(), A.get()}, wire, false); }

    // Builds the managed argument array by running a static method of the fixture class Arguments.
    // Each pointer is the address of a value, such as an int32_t, which must stay alive until the
    // call returns.
    static ScriptingArrayPtr Arguments(const char* method, std::vector<void*> arguments = {})
    {
        return reinterpret_cast<ScriptingArrayPtr>(
            CallStaticMethod(GetMonoManager().FindClass(kFixtures, "Arguments"), "Arguments", method,
                             arguments.empty() ? nullptr : arguments.data()));
    }
    // S's call, delivered; the events it made.
    std::string CallFromS(const char* name, int32_t mode, ScriptingArrayPtr arguments)
    {
        // Clearing first limits the result to this call. The modes seen in these tests are 0 for
        // the server, 1 for the others and 2 for everyone including the sender.
        scripttest::ClearEvents();
        SetManagerPtrInContext(NetworkManager::kContextIndex, S->manager.Get());
        SendScriptRPC(*viewS, name, mode, arguments);
        Pump();
        return scripttest::Events();
    }
    // Only sends that carry a call name count, so handshake and state traffic on the same wire is
    // left out.
    size_t CallsSentBy(const FakeNode& node) const
    {
        size_t count = 0;
        for (const WireSend& send : wire)
            count += send.from == node.name && !send.send.rpcName.empty() ? 1 : 0;
        return count;
    }

    // Constructed before SetUp runs, so it also catches what is logged during startup.
    LogCapture log;
    std::vector<WireSend> wire;
    MonoScript* receiver = nullptr;
    MonoScript* second = nullptr;
    std::unique_ptr<FakeNode> S;
    std::unique_ptr<FakeNode> A;
    // Destroyed before the managers.
    SceneBuilder scene;
    NetworkView* viewS = nullptr;
    NetworkView* viewA = nullptr;
};

TEST_F(NetworkScriptTest, ArgumentsArriveByDeclaration)
{
    // Both roles register the names, and a method that runs as a coroutine is registered like a
    // plain one.
    EXPECT_TRUE(A->peer->IsRegistered("Hit"));
    EXPECT_TRUE(S->peer->IsRegistered("Later"));
    int32_t five = 5;
    // For all: S runs it first, as its own sender; A gets S's time in its clock.
    EXPECT_EQ(CallFromS("Hit", 2, Arguments("Of", {&five})),
              "S Hit 5 from 0 view SceneID: 5 Level Prefix: 0 at 1|"
              "A Hit 5 from 0 view SceneID: 5 Level Prefix: 0 at 1");
    // Mode 1 leaves out the sender, so only A reports.
    EXPECT_EQ(CallFromS("Move", 1, Arguments("Move")), "A Move 7 0.5 1,2,3");
    EXPECT_EQ(CallFromS("Flag", 1, Arguments("Flag")), "A Flag True 0 AllocatedID: 0 0,0,0.6,0.8");
    EXPECT_EQ(CallFromS("Arrays", 1, Arguments("Arrays")), "A Arrays True 3 -5 2.5 0 AllocatedID: 0 9 1 13");
    // An empty array is its count alone, after the 16-bit view ID and the 3-bit mode.
    int32_t zero = 0;
    EXPECT_EQ(CallFromS("Bytes", 1, Arguments("Bytes", {&zero})), "A Bytes 0");
    EXPECT_EQ(wire.back().send.bitCount, 16u + 3u + 32u);
    // The client's call to the server.
    scripttest::ClearEvents();
    SetManagerPtrInContext(NetworkManager::kContextIndex, A->manager.Get());
    // S's clock stays at 1000, so the expected 2.5 can only come from the time A sent.
    A->peer->time = 2500;
    EXPECT_TRUE(SendScriptRPC(*viewA, "Hit", 0, Arguments("Of", {&five})));
    Pump();
    EXPECT_EQ(scripttest::Events(), "S Hit 5 from 1 view SceneID: 5 Level Prefix: 0 at 2.5");
}

// Each row breaks one rule of the declaration and must return false, log its text and put no call
// on the wire.
TEST_F(NetworkScriptTest, RefusedSendsSayWhyAndSendNothing)
{
    struct Row
    {
        const char* name;
        ScriptingArrayPtr arguments;
        const char* error;
    };
    // Hit declares two parameters, the second a message info. One argument is therefore enough, as
    // the first test shows, while none is two short and is refused.
    const Row rows[] = {
        {"Hit", Arguments("Null"), "Sending RPC failed because 'Hit' parameter 0 was null"},
        {"Hit", Arguments("None"),
         "Sending RPC 'Hit' failed because the number of supplied parameters doesn't match the rpc "
         "declaration. "
         "Expected 2 but got 0 parameters."},
        // One short is allowed only for a message info.
        {"Twice", Arguments("None"),
         "Sending RPC 'Twice' failed because the number of supplied parameters doesn't match the RPC "
         "declaration. "
         "Expected 1 but got 0 parameters."},
        {"Move", Arguments("Two"),
         "Sending RPC failed because 'Move' parameter 1 didn't match the RPC declaration. Expected 'Single' "
         "but got "
         "'Int32'"},
        {"Hit", Arguments("Wrong"),
         "Sending RPC failed because 'Hit' parameter 0 didn't match the RPC declaration. Expected 'Int32' "
         "but got "
         "'String'"},
        {"Flat", Arguments("Vector2"),
         "Sending RPC failed because 'Flat' parameter 0 (Vector2) is not supported."},
        {"Names", Arguments("Names"),
         "Sending RPC failed because 'Names' parameter 0 (String[]) is not supported."},
        {"Plain", Arguments("Two"),
         "RPC call failed because the function 'Plain' in 'Receiver' does not have the RPC attribute. You "
         "need to "
         "add the RPC attribute in front of the function declaration"},
        {"Nothing", Arguments("None"),
         "RPC call failed because the function 'Nothing' does not exist in the any script attached to'S'"},
    };
    for (const Row& row : rows)
    {
        SetManagerPtrInContext(NetworkManager::kContextIndex, S->manager.Get());
        EXPECT_FALSE(SendScriptRPC(*viewS, row.name, 1, row.arguments)) << row.error;
        EXPECT_TRUE(log.Has(row.error)) << row.error;
    }
    // Checked once after the loop, so a call sent by any row would show.
    EXPECT_EQ(CallsSentBy(*S), 0u);
    // Without a connection nothing is packed.
    S->manager->Disconnect(0, true);
    int32_t zero = 0;
    // The same call goes through while connected, so only the missing connection can refuse it.
    // S's manager is still current from the loop.
    EXPECT_FALSE(SendScriptRPC(*viewS, "Bytes", 1, Arguments("Bytes", {&zero})));
    EXPECT_TRUE(log.Has("Can't send RPC function since no connection was started."));
}

// Too long a string is an error in the log but not a refusal: the shortened text still arrives.
TEST_F(NetworkScriptTest, LongStringsAreCutOnACharacterAndSent)
{
    int32_t length = 5000;
    EXPECT_EQ(CallFromS("Text", 1, Arguments("Text", {&length})), "A Text 4096");
    EXPECT_TRUE(log.Has("Strings sent via RPC calls may not be larger than 4096 UTF8 characters"));
    // 1700 characters of three bytes: the cut keeps the 1365 that fit whole in 4096 bytes.
    int32_t count = 1700;
    // 1365 characters take 4095 bytes; one more would end at 4098, so a byte is left unused rather
    // than a character split.
    EXPECT_EQ(CallFromS("Text", 1, Arguments("Euros", {&count})), "A Text 1365");
}

TEST_F(NetworkScriptTest, TheFirstScriptThatTakesTheCallRunsIt)
{
    // Both scripts declare it; only the first runs it.
    int32_t three = 3;
    EXPECT_EQ(CallFromS("Twice", 1, Arguments("Of", {&three})), "A Twice first 3");
    // The first one throws: logged, and the second runs instead.
    EXPECT_EQ(CallFromS("Throws", 1, Arguments("None")), "A Throws first|A Throws second");
    // The exception ends in the log and does not stop the delivery. The first script had already
    // recorded its event before throwing.
    EXPECT_TRUE(log.Has("InvalidOperationException: first script"));
    // A second declaration that does not take the arguments stops the send.
    SetManagerPtrInContext(NetworkManager::kContextIndex, S->manager.Get());
    // The script is added on S's side only, because the sender checks its own object's scripts.
    // Receiver would still take the number, yet the whole send is refused.
    scripttest::AddScript(scene, viewS->GetGameObject(), scripttest::CreateScript("Mismatch", kFixtures));
    EXPECT_FALSE(SendScriptRPC(*viewS, "Twice", 1, Arguments("Of", {&three})));
    EXPECT_TRUE(
        log.Has("Sending RPC failed because 'Twice' parameter 0 didn't match the RPC declaration. Expected "
                "'String' but got 'Int32'"));
}

TEST_F(NetworkScriptTest, AnEnumeratorRunsAsACoroutine)
{
    EXPECT_EQ(CallFromS("Later", 1, Arguments("None")), "A Later start");
    // The arriving call runs the method up to its first yield; the next frame resumes it. Clearing
    // in between shows that the second event belongs to the frame.
    scripttest::ClearEvents();
    scripttest::RunFrame();
    EXPECT_EQ(scripttest::Events(), "A Later resumed");
}

// Packets are built by hand because the sending half would not produce a count that disagrees with
// its data.
TEST_F(NetworkScriptTest, ALyingArrayCountInvokesNothing)
{
    // The first count is the largest 32-bit value, -1 if read as signed; the second is an ordinary
    // number that still exceeds the single byte that follows.
    for (const uint32_t count : {0xFFFFFFFFu, 1000u})
    {
        BitStream payload;
        kViewID.WritePacked(payload);
        // The fields follow the order of a real call: view ID, 3-bit mode, then the arguments,
        // here a count and one element.
        payload.WriteBits(1, 3);
        payload.WriteUInt32(count);
        payload.WriteUInt8(9);
        FakeSend call;
        call.rpcName = "Bytes";
        call.data.assign(payload.GetData(), payload.GetData() + payload.GetNumberOfBytesUsed());
        // 16 + 3 + 32 + 8 = 59 bits occupy 8 bytes, so the exact bit count has to travel with the
        // data.
        call.bitCount = static_cast<uint32_t>(payload.GetNumberOfBitsUsed());
        scripttest::ClearEvents();
        A->peer->Push(FakePeer::RpcPacket(call, 1000), S->address);
        SetManagerPtrInContext(NetworkManager::kContextIndex, A->manager.Get());
        A->manager->NetworkUpdate();
        EXPECT_EQ(scripttest::Events(), "");
    }
    EXPECT_EQ(
        log.Count("Failed to invoke arriving RPC method because the parameters didn't match the function "
                  "declaration. 'Bytes' of 'Second'."),
        0);
    // One line for each of the two packets, all against Receiver.
    EXPECT_EQ(
        log.Count("Failed to invoke arriving RPC method because the parameters didn't match the function "
                  "declaration. 'Bytes' of 'Receiver'."),
        2);
}

TEST_F(NetworkScriptTest, InstantiatedScriptsHearTheSenderAndTime)
{
    // A's manager is still current here, since SetUp built A's object last.
    GameObject& clone = viewA->GetGameObject();
    GameObject& child = scene.CreateGameObject("child", clone);
    // A script component with no script behind it. The warning names the child, so the hook must
    // look below the clone itself.
    scene.AddComponent(child, ClassID::MonoBehaviour);
    // The hook is called directly with sender 0 and time 1.25. The reported view is the unassigned
    // ID, not the clone's own.
    A->manager->GetRPCHooks().instantiated(clone, 0, 1.25);
    EXPECT_EQ(scripttest::Events(), "A Instantiated from 0 view AllocatedID: 0 at 1.25");
    EXPECT_TRUE(log.Has("Network instantiated object, child, has a missing script component attached"));
}

TEST_F(NetworkScriptTest, AnObservedScriptSerializesThroughABoundStream)
{
    MonoBehaviour* script = nullptr;
    GameObject& object = viewS->GetGameObject();
    // Stops at the first script component, which is Receiver because Networked adds it first.
    for (int32_t i = 0; i < object.GetComponentCount() && script == nullptr; ++i)
    {
        if (object.GetComponentClassIDAtIndex(i) == ClassID::MonoBehaviour)
            script = static_cast<MonoBehaviour*>(object.GetComponentPtrAtIndex(i));
    }
    ASSERT_NE(script, nullptr);
    viewS->SetObserved(script);
    GameObject& other = viewA->GetGameObject();
    // Index 2 relies on the build order: the object's own first component, the view, then
    // Receiver.
    viewA->SetObserved(static_cast<Component*>(other.GetComponentPtrAtIndex(2)));
    SetManagerPtrInContext(NetworkManager::kContextIndex, S->manager.Get());
    // Moves the manager's clock on so that the update has state to send. The peer's time is
    // untouched, hence "at 1" on arrival.
    S->services.now += 1.0;
    S->manager->NetworkUpdate();
    Pump();
    // Writing: no sender and no time; reading: the server's ID and the message's time.
    EXPECT_EQ(scripttest::Events(), "S Serialize bound True from -1 view SceneID: 5 Level Prefix: 0 at -1|"
                                    "A Serialize bound True from 0 view SceneID: 5 Level Prefix: 0 at 1");
    // The script kept the stream it was given. It was bound during the callback and must no longer
    // be afterwards.
    EXPECT_EQ(scripttest::ToStd(CallStaticMethod(GetMonoManager().FindClass(kFixtures, "Receiver"),
                                                 "Receiver", "KeptBound", nullptr)),
              "False");
}
} // namespace
