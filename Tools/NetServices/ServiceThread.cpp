/*
 * Repeats a pass on one owned thread; Stop sets a flag and joins, so it returns once the pass
 * under way has finished.
 */
#include "Tools/NetServices/ServiceThread.h"

#include <chrono>

void ServiceThread::Start(std::function<void()> pass)
{
    // Assigning to a std::thread that is still joinable would end the program.
    Stop();
    m_Stop = false;
    m_Thread = std::thread(
        [this, pass = std::move(pass)]
        {
            while (!m_Stop)
            {
                pass();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
}

void ServiceThread::Stop()
{
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
}
