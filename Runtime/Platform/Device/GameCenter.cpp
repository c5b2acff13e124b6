#include "Runtime/Platform/Device/GameCenter.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
struct PendingCallback
{
    const char* name;
    int32_t value;
};

struct CallbackQueue
{
    std::recursive_mutex mutex;
    std::deque<PendingCallback> entries;
};

// The entry count, read without the lock by the frame's delivery so that an empty queue costs
// one load and no lock. Written under the queue's lock.
constinit std::atomic<size_t> g_PendingCount{0};

CallbackQueue& Queue()
{
    static CallbackQueue* queue = new CallbackQueue;
    return *queue;
}

// The static method of the managed platform class, with the value as its one integer argument
// or without one.
void CallManagedPlatform(const char* name, int32_t value)
{
    if (FindMonoManager() == nullptr)
    {
        ErrorString(Format("GameCenter: no scripting runtime to call %s.", name));
        return;
    }
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().gameCenterPlatform;
    void* arguments[] = {&value};
    ScriptingExceptionPtr exception = nullptr;
    CallScriptingMethodByName(klass, name, value == GameCenter::kNoArgument ? nullptr : arguments,
                              &exception);
}

std::atomic<GameCenter::Receiver> g_Receiver{&CallManagedPlatform};

void Deliver(const char* name, int32_t value)
{
    g_Receiver.load(std::memory_order_acquire)(name, value);
}

ScriptingObjectPtr NewPlaceholderImage(int32_t& instanceID)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->InitTexture(GameCenter::kPlaceholderImageSize, GameCenter::kPlaceholderImageSize,
                         kTexFormatARGB32, 0, 1, 0);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    instanceID = texture->GetInstanceID();
    return Scripting::GetManagedWrapper(texture);
}
} // namespace

GameCenter& GameCenter::Get()
{
    static GameCenter* instance = new GameCenter;
    return *instance;
}

GameCenter::GameCenter()
{
    // The platform's game kit is not on this system.
    m_Supported = false;
    LogPrintf("Warning, GameCenter is not supported on this device\n");
}

void GameCenter::QueueCallback(const char* name, int32_t value)
{
    CallbackQueue& queue = Queue();
    std::lock_guard<std::recursive_mutex> lock(queue.mutex);
    queue.entries.push_back({name, value});
    g_PendingCount.store(queue.entries.size(), std::memory_order_release);
}

void GameCenter::DeliverPendingCallback()
{
    if (g_PendingCount.load(std::memory_order_acquire) != 0)
        DeliverOldestCallback();
}

void GameCenter::DeliverOldestCallback()
{
    CallbackQueue& queue = Queue();
    // The call runs under the lock, which is recursive: a callback may queue again. The entry
    // is taken off first, so one that queues again cannot be delivered twice.
    std::lock_guard<std::recursive_mutex> lock(queue.mutex);
    if (queue.entries.empty())
        return;
    const PendingCallback entry = queue.entries.front();
    queue.entries.pop_front();
    g_PendingCount.store(queue.entries.size(), std::memory_order_release);
    if (entry.name != nullptr)
        Deliver(entry.name, entry.value);
}

size_t GameCenter::PendingCallbackCount()
{
    return g_PendingCount.load(std::memory_order_acquire);
}

GameCenter::Receiver GameCenter::SetCallbackReceiver(Receiver receiver)
{
    return g_Receiver.exchange(receiver != nullptr ? receiver : &CallManagedPlatform,
                               std::memory_order_acq_rel);
}

void GameCenter::Authenticate()
{
    if (!m_Supported)
    {
        Deliver("AuthenticateCallbackWrapper", 0);
        return;
    }
}

void GameCenter::LoadFriends()
{
    if (!Authenticated())
    {
        LogPrintf("Must authenticate first\n");
        Deliver("TriggerFriendsCallbackWrapper", 0);
    }
}

ScriptingObjectPtr GameCenter::UserImage()
{
    if (Authenticated() && m_LocalUserImageID != 0)
    {
        if (ScriptingObjectPtr stored = Scripting::GetManagedWrapperForInstanceID(m_LocalUserImageID))
            return stored;
    }
    return NewPlaceholderImage(m_LocalUserImageID);
}
