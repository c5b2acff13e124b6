#pragma once

// Calls of script methods that native code outside the engine (plug-ins, platform callbacks
// on any thread) asks for: each message names a game object, a method and one argument, and
// the player loop delivers the queued messages once per frame on the main thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// One argument value; arrays nest.
struct PluginArgument
{
    enum : int32_t
    {
        kInteger = 2,
        kFloat = 3,
        kText = 4,
        kArray = 5,
    };
    // kInteger, kFloat, kText or kArray; any other value is no argument.
    int32_t type = 0;
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    // Bytes of UTF-8 text, NULs included.
    std::string text;
    std::vector<PluginArgument> elements;

    static PluginArgument Integer(int32_t value);
    static PluginArgument Float(float value);
    static PluginArgument Text(std::string value);
    static PluginArgument Array(std::vector<PluginArgument> values);
};

struct PluginMessage
{
    std::string objectName;
    std::string methodName;
    PluginArgument argument;
};

class PluginMessageQueue
{
public:
    // Appends a copy of the texts and the argument; any thread. A null name is the empty one.
    void Enqueue(const char* objectName, const char* methodName, const PluginArgument& argument);
    void Enqueue(PluginMessage message);

    // Main thread: delivers every message queued so far, in order, each once. Messages
    // queued while they are delivered (by a receiver or another thread) wait for the next
    // drain, so producers never wait for the scripts.
    void Drain();

    size_t GetQueuedCount() const;

private:
    mutable std::recursive_mutex m_Mutex;
    std::vector<PluginMessage> m_Messages;
    // The taken list, kept between drains for its capacity.
    std::vector<PluginMessage> m_Delivering;
    bool m_Draining = false;
};

// The process's queue, made on first use.
PluginMessageQueue& GetPluginMessageQueue();
void DrainPluginMessages(PluginMessageQueue& queue);
// The process queue's drain: the player loop's plug-in message point.
void DrainPluginMessages();

// The managed value of an argument: a boxed int, a boxed float, a string or an object array
// of the converted elements; null for any other type and for values nested more than
// kMaxPluginArgumentDepth levels deep (the outermost value is level 1).
constexpr int kMaxPluginArgumentDepth = 10;
ScriptingObjectPtr ConvertPluginArgument(const PluginArgument& argument);
