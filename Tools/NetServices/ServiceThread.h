#pragma once
// Runs a service's pass on a thread of its own, about once a millisecond, until stopped.
#include <atomic>
#include <functional>
#include <thread>

class ServiceThread
{
public:
    ServiceThread() = default;
    ~ServiceThread() { Stop(); }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    void Start(std::function<void()> pass);
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};
