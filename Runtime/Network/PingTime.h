#pragma once
// The record behind one script ping: the address, and the echo time once measured on the
// ping thread. Owned by reference count: the script object holds one reference and the ping
// thread another while the record is queued or measured; the last Release frees it.
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include <cstdint>

class PingTime
{
public:
    // Time -1, not done, one reference (the caller's).
    explicit PingTime(const char* ip);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    int32_t GetTime() const;
    bool GetIsDone() const;
    core::string GetIP() const;

    void Retain();
    void Release();

    // The measurement, on the ping thread: one echo to the address, waiting at most a
    // second for its reply. The time stays -1 and the record not done when the echo cannot
    // be sent; a receive error or time-out gives -1, done.
    static void Run(PingTime& record);

private:
    ~PingTime() = default;
    void Finish(int32_t time);

    // Every field below is guarded by m_Mutex.
    mutable Mutex m_Mutex;
    int32_t m_Time = -1;
    bool m_IsDone = false;
    core::string m_IP;
    int32_t m_RefCount = 1;
};
