// Delayed invokes of a script method by name: each is one delayed call on the behaviour
// with a private UTF-8 copy of the name as its user data (freed by the call's cleanup). The
// engine keeps no list of its own; cancelling and querying ask the delayed-call manager.

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// The fixed-step point and the update points, from the frame they are queued in.
constexpr int32_t kInvokeMode =
    DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate;
constexpr float kMinimumRepeatRate = 0.00001f;

void InvokeCallback(Object* behaviour, void* name)
{
    static_cast<MonoBehaviour*>(behaviour)->CallMethodByName(static_cast<const char*>(name));
}

void FreeNameCopy(void* name)
{
    FreeWithLabel(name, kMemString);
}

bool NameEquals(void* callName, void* name)
{
    return strcmp(static_cast<const char*>(callName), static_cast<const char*>(name)) == 0;
}

char* CopyName(const core::string& name)
{
    char* copy = static_cast<char*>(AllocateWithLabel(name.size() + 1, kMemString, 1, __FILE__, __LINE__));
    memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}
} // namespace

void MonoBehaviour::InvokeDelayed(ScriptingStringPtr name, float delay, float repeatRate)
{
    // Checked before anything is copied: raising ends the call at once.
    if (!(repeatRate > kMinimumRepeatRate) && repeatRate != 0.0f)
        RaiseVexelException("Invoke repeat rate has to be larger than 0.00001F)");
    GetDelayedCallManager().CallDelayed(&InvokeCallback, GetInstanceID(), delay,
                                        CopyName(ScriptingStringToStd(name)), repeatRate, &FreeNameCopy,
                                        kInvokeMode);
}

void MonoBehaviour::CancelInvokeByName(ScriptingStringPtr name)
{
    core::string text = ScriptingStringToStd(name);
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &InvokeCallback, &NameEquals, text.data());
}

void MonoBehaviour::CancelAllInvokes()
{
    GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &InvokeCallback, nullptr, nullptr);
}

bool MonoBehaviour::IsInvokingByName(ScriptingStringPtr name) const
{
    core::string text = ScriptingStringToStd(name);
    return GetDelayedCallManager().HasDelayedCall(GetInstanceID(), &InvokeCallback, &NameEquals, text.data());
}

bool MonoBehaviour::IsInvokingAny() const
{
    return GetDelayedCallManager().HasDelayedCall(GetInstanceID(), &InvokeCallback, nullptr, nullptr);
}
