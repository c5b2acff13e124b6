#pragma once

// A fixed table of global events that engine modules hook into: 8 events of 6 slots each.
// Filled during start-up on the main thread and invoked there.

#include <cstdint>

using GlobalCallback = void (*)();

class CallbackArray
{
public:
    static constexpr int32_t kSlotCount = 6;

    // Stores the function in the first free slot; with all six taken it is dropped
    // silently. The same function registered twice takes two slots.
    void Register(GlobalCallback callback);
    // Clears every slot that holds the function.
    void Unregister(GlobalCallback callback);
    // Calls every set slot in slot order.
    void Invoke() const;

private:
    GlobalCallback m_Slots[kSlotCount] = {};
};

// Events with callers in the engine; the others are never invoked.
enum GlobalCallbackEvent : int32_t
{
    // After a level was loaded and "OnLevelWasLoaded" was sent to every active game object.
    kGlobalCallbackLevelWasLoaded = 0,
    // During a level load, after the previous level's objects and level managers were
    // destroyed.
    kGlobalCallbackLevelObjectsDestroyed = 2,
    // At the end of the graphics start-up.
    kGlobalCallbackGraphicsInitialized = 5,
    kGlobalCallbackEventCount = 8,
};

struct GlobalCallbacks
{
    CallbackArray events[kGlobalCallbackEventCount];
};

GlobalCallbacks& GetGlobalCallbacks();
