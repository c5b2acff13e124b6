/*
 * Carries calls made on any thread to script methods on the main thread. Enqueue appends under the
 * mutex; Drain takes the whole list in one swap and then works without the lock. For each taken
 * message Deliver looks the object up by path, converts the argument to a managed value and sends
 * it.
 */
#include "Runtime/Platform/Device/PluginMessageQueue.h"

#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingCollections.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

PluginArgument PluginArgument::Integer(int32_t value)
{
    PluginArgument argument;
    argument.type = kInteger;
    argument.integerValue = value;
    return argument;
}

PluginArgument PluginArgument::Float(float value)
{
    PluginArgument argument;
    argument.type = kFloat;
    argument.floatValue = value;
    return argument;
}

PluginArgument PluginArgument::Text(std::string value)
{
    PluginArgument argument;
    argument.type = kText;
    argument.text = std::move(value);
    return argument;
}

PluginArgument PluginArgument::Array(std::vector<PluginArgument> values)
{
    PluginArgument argument;
    argument.type = kArray;
    argument.elements = std::move(values);
    return argument;
}

namespace
{
// Recursive: each array passes level + 1 to its elements. A value at level 11 becomes null, while
// the array around it keeps its length.
ScriptingObjectPtr Convert(const PluginArgument& argument, int level)
{
    if (level > kMaxPluginArgumentDepth)
        return nullptr;
    switch (argument.type)
    {
    case PluginArgument::kInteger:
        return BoxScriptingInt32(argument.integerValue);
    case PluginArgument::kFloat:
        return BoxScriptingSingle(argument.floatValue);
    case PluginArgument::kText:
        // The length is passed along, so text with a NUL inside is not cut there.
        return reinterpret_cast<ScriptingObjectPtr>(
            NewScriptingStringWithLength(argument.text.data(), argument.text.size()));
    case PluginArgument::kArray:
    {
        ScriptingArrayPtr array = NewScriptingArray(ScriptingSystemObjectClass(), argument.elements.size());
        for (size_t i = 0; i < argument.elements.size(); ++i)
            SetScriptingArrayObjectElement(array, i, Convert(argument.elements[i], level + 1));
        return reinterpret_cast<ScriptingObjectPtr>(array);
    }
    default:
        return nullptr;
    }
}

void Deliver(const PluginMessage& message)
{
    // The lookup happens at delivery, not when the message is queued. If no active object has that
    // path by then, the message is logged and dropped.
    Transform* transform = FindActiveTransformByPath(message.objectName.c_str());
    if (transform == nullptr)
    {
        LogPrintf("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    ScriptingObjectPtr argument = Convert(message.argument, 1);
    if (!SendScriptMessage(transform->GetGameObject(), message.methodName.c_str(), argument))
        LogPrintf("SendMessage: object %s does not have receiver for function %s!\n",
                  message.objectName.c_str(), message.methodName.c_str());
}
} // namespace

ScriptingObjectPtr ConvertPluginArgument(const PluginArgument& argument)
{
    return Convert(argument, 1);
}

void PluginMessageQueue::Enqueue(const char* objectName, const char* methodName,
                                 const PluginArgument& argument)
{
    // A std::string must not be built from a null pointer, so null names are replaced first.
    Enqueue(PluginMessage{objectName != nullptr ? objectName : "", methodName != nullptr ? methodName : "",
                          argument});
}

void PluginMessageQueue::Enqueue(PluginMessage message)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

void PluginMessageQueue::Drain()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        // A receiver that drains again finds its own frame's list already taken.
        if (m_Messages.empty() || m_Draining)
            return;
        // The flag must go up together with the swap: a nested drain would otherwise swap
        // m_Delivering while the loop below walks it.
        m_Delivering.swap(m_Messages);
        m_Draining = true;
    }
    // Delivered outside the lock: a receiver that queues appends to the fresh list, which
    // the next drain delivers, and producers on other threads never wait for the scripts.
    for (const PluginMessage& message : m_Delivering)
        Deliver(message);
    // Emptied before the flag drops, since the next swap turns this vector into the queue;
    // messages left here would be delivered a second time. clear keeps the capacity.
    m_Delivering.clear();
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Draining = false;
}

size_t PluginMessageQueue::GetQueuedCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Messages.size();
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // Never deleted, so a thread that still queues while the process exits finds a live object.
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

void DrainPluginMessages(PluginMessageQueue& queue)
{
    queue.Drain();
}

void DrainPluginMessages()
{
    GetPluginMessageQueue().Drain();
}
