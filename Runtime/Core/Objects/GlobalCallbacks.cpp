/*
 * Keeps one process-wide table of plain function pointers where null marks a free slot; no method
 * takes a lock.
 */
#include "Runtime/Core/Objects/GlobalCallbacks.h"

namespace
{
// Constant-initialised: every slot is null before any static constructor runs.
GlobalCallbacks g_GlobalCallbacks;
} // namespace

void CallbackArray::Register(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        // A freed slot is refilled first: with A, B, C held, removing A and adding D gives call
        // order D, B, C.
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        if (slot == callback)
            slot = nullptr;
    }
}

void CallbackArray::Invoke() const
{
    for (GlobalCallback slot : m_Slots)
    {
        if (slot != nullptr)
            slot();
    }
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return g_GlobalCallbacks;
}
