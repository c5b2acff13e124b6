#pragma once

// The queue of input event records the platform layer fills between frames (the emulated
// mouse's presses, releases, moves and drags) and the GUI reads during the frame; the end
// of the frame empties it. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Player/InputEvent.h"

class InputEventQueue
{
public:
    // Appends a copy; an event of the ignore type (a record nobody filled) is never queued.
    void PushBack(const InputEvent& event)
    {
        if (event.type != InputEvent::kIgnore)
            m_Events.push_back(event);
    }
    // False when the queue is empty; otherwise takes the oldest event out.
    bool PopFront(InputEvent& event);
    size_t GetSize() const { return m_Events.size(); }
    const InputEvent& operator[](size_t index) const { return m_Events[index]; }
    void Clear() { m_Events.clear(); }
    // Events taken out from the front so far: a walk by index that lets callbacks pop
    // adjusts its index by the pops made during it.
    uint64_t GetPopCount() const { return m_PopCount; }

private:
    core::vector<InputEvent, kMemInput> m_Events;
    uint64_t m_PopCount = 0;
};

InputEventQueue& GetInputEventQueue();
// Empties the queue at the end of the frame.
void ClearInputEventQueue();
