#include "Runtime/Player/InputEventQueue.h"

bool InputEventQueue::PopFront(InputEvent& event)
{
    if (m_Events.empty())
        return false;
    event = m_Events.front();
    m_Events.erase(m_Events.begin());
    ++m_PopCount;
    return true;
}

InputEventQueue& GetInputEventQueue()
{
    static InputEventQueue queue;
    return queue;
}

void ClearInputEventQueue()
{
    GetInputEventQueue().Clear();
}
