// Plug-in messages: queued from any thread, delivered to script methods once per drain in
// queue order, with the arguments turned into managed values.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/loader.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/PluginMessageQueue.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"

using namespace scripttest;

namespace
{
PluginMessageQueue* g_Queue = nullptr;

void EnqueueFromScript(ScriptingStringPtr objectName, int32_t argument)
{
    g_Queue->Enqueue(ScriptingStringToStd(objectName).c_str(), "Take", PluginArgument::Integer(argument));
}

struct Receivers
{
    SceneBuilder scene;
    PluginMessageQueue queue;

    explicit Receivers(std::initializer_list<const char*> names)
    {
        StartScriptRuntime();
        mono_add_internal_call("ScriptTests.PluginNative::Enqueue",
                               reinterpret_cast<const void*>(&EnqueueFromScript));
        g_Queue = &queue;
        for (const char* name : names)
            AddScript(scene, scene.CreateGameObject(name), CreateScript("PluginReceiver"));
        ClearEvents();
    }
};

PluginArgument Nested(int arrays, PluginArgument inner)
{
    for (int i = 0; i < arrays; ++i)
        inner = PluginArgument::Array({inner});
    return inner;
}

PluginArgument OfType(int32_t type)
{
    PluginArgument argument = PluginArgument::Integer(5);
    argument.type = type;
    return argument;
}
} // namespace

TEST(PluginMessageQueue, ArgumentsArriveAsManagedValues)
{
    struct Case
    {
        PluginArgument argument;
        const char* received;
    };
    const Case cases[] = {
        {PluginArgument::Integer(-7), "A Int32 -7"},
        {PluginArgument::Float(2.5f), "A Single 2.5"},
        {PluginArgument::Text("caf\xc3\xa9"), "A \"caf\xc3\xa9\"(4)"},
        {PluginArgument::Text(std::string("a\0b", 3)), "A \"a\\0b\"(3)"},
        {PluginArgument::Array({PluginArgument::Integer(1), PluginArgument::Text("x"), OfType(9)}),
         "A [Int32 1,\"x\"(1),null]"},
        {PluginArgument::Array({}), "A []"},
    };
    Receivers receivers{"A"};
    for (const Case& c : cases)
    {
        receivers.queue.Enqueue("A", "Take", c.argument);
        receivers.queue.Drain();
        EXPECT_EQ(Events(), c.received);
        ClearEvents();
    }
}

TEST(PluginMessageQueue, OtherArgumentTypesSendNoArgument)
{
    // A null argument calls the receiver without one, as every script message does.
    Receivers receivers{"A"};
    for (int32_t type : {0, 1, 6, -2, 1000})
    {
        EXPECT_EQ(ConvertPluginArgument(OfType(type)), nullptr) << type;
        receivers.queue.Enqueue("A", "Ping", OfType(type));
        receivers.queue.Drain();
        EXPECT_EQ(Events(), "A ping") << type;
        ClearEvents();
    }
}

TEST(PluginMessageQueue, ArraysDeeperThanTenLevelsEndInNull)
{
    struct Case
    {
        int arrays;
        const char* received;
    };
    // The outermost array is level 1; the innermost value sits one level below the last array.
    const Case cases[] = {
        {9, "9 then Int32 1"},
        {10, "10 then null"},
        {11, "10 then null"},
    };
    Receivers receivers{"A"};
    for (const Case& c : cases)
    {
        receivers.queue.Enqueue("A", "Depth", Nested(c.arrays, PluginArgument::Integer(1)));
        receivers.queue.Drain();
        EXPECT_EQ(Events(), c.received) << c.arrays;
        ClearEvents();
    }
}

TEST(PluginMessageQueue, MissingObjectsAndReceiversArePrintedAndDropped)
{
    struct Case
    {
        const char* object;
        const char* method;
        const char* printed;
    };
    const Case cases[] = {
        {"Nobody", "Take", "SendMessage: object Nobody not found!\n"},
        {"Sleeper", "Take", "SendMessage: object Sleeper not found!\n"},
        {nullptr, "Take", "SendMessage: object  not found!\n"},
        {"A", "Nope", "SendMessage: object A does not have receiver for function Nope!\n"},
        {"A", nullptr, "SendMessage: object A does not have receiver for function !\n"},
    };
    Receivers receivers{"A"};
    GameObject& sleeper = receivers.scene.CreateGameObject("Sleeper", nullptr, false);
    AddScript(receivers.scene, sleeper, CreateScript("PluginReceiver"));
    ClearEvents();
    for (const Case& c : cases)
    {
        LogCapture capture;
        receivers.queue.Enqueue(c.object, c.method, PluginArgument::Integer(1));
        receivers.queue.Drain();
        EXPECT_EQ(capture.Console(), c.printed);
        EXPECT_EQ(receivers.queue.GetQueuedCount(), 0u);
    }
    EXPECT_EQ(Events(), "");
}

TEST(PluginMessageQueue, MessagesKeepQueueOrderAndArriveOnce)
{
    Receivers receivers{"A", "B"};
    receivers.queue.Enqueue("A", "Take", PluginArgument::Integer(1));
    receivers.queue.Enqueue("/B", "Take", PluginArgument::Integer(2));
    receivers.queue.Enqueue("A", "Take", PluginArgument::Integer(3));
    receivers.queue.Drain();
    EXPECT_EQ(Events(), "A Int32 1|B Int32 2|A Int32 3");
    ClearEvents();
    receivers.queue.Drain();
    EXPECT_EQ(Events(), "");
}

TEST(PluginMessageQueue, AMessageQueuedDuringDeliveryArrivesAtTheNextDrain)
{
    Receivers receivers{"A"};
    receivers.queue.Enqueue("A", "Requeue", PluginArgument::Integer(1));
    receivers.queue.Enqueue("A", "Take", PluginArgument::Integer(9));
    receivers.queue.Drain();
    EXPECT_EQ(Events(), "requeue Int32 1|A Int32 9");
    EXPECT_EQ(receivers.queue.GetQueuedCount(), 1u);
    ClearEvents();
    receivers.queue.Drain();
    EXPECT_EQ(Events(), "A Int32 2");
    EXPECT_EQ(receivers.queue.GetQueuedCount(), 0u);
}

TEST(PluginMessageQueue, ProducersOnOtherThreadsLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    Receivers receivers{"P0", "P1", "P2", "P3"};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back(
            [&receivers, t]
            {
                const std::string name = "P" + std::to_string(t);
                for (int i = 0; i < kEach; ++i)
                    receivers.queue.Enqueue(name.c_str(), "Take", PluginArgument::Integer(i));
            });
    // Drains while the producers run, then once more after them.
    for (int i = 0; i < 50; ++i)
        receivers.queue.Drain();
    for (std::thread& producer : producers)
        producer.join();
    receivers.queue.Drain();

    const std::string events = Events() + "|";
    int next[kThreads] = {};
    size_t start = 0;
    int delivered = 0;
    for (size_t bar = events.find('|'); bar != std::string::npos;
         start = bar + 1, bar = events.find('|', start))
    {
        const std::string event = events.substr(start, bar - start);
        const int producer = event[1] - '0';
        ASSERT_EQ(event, "P" + std::to_string(producer) + " Int32 " + std::to_string(next[producer]));
        ++next[producer];
        ++delivered;
    }
    EXPECT_EQ(delivered, kThreads * kEach);
}

TEST(PluginMessageQueue, TheProcessQueueIsOneObject)
{
    EXPECT_EQ(&GetPluginMessageQueue(), &GetPluginMessageQueue());
}
