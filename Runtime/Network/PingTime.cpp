/*
 * Measures one ICMP echo round trip over a connected socket and stores the result in a shared,
 * mutex-guarded record. Run resets the record and copies the address out under the lock, then does
 * the socket work without it, so the getters don't wait on the network. MeasureEcho sets the
 * receive time-out, connects, sends and waits, in that order; its bool result decides whether
 * Finish marks the record done.
 */
#include "Runtime/Network/PingTime.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Network/IcmpEcho.h"
#include "Runtime/Network/Internal/NetworkErrors.h"
#include "Runtime/Network/NetworkSystemCalls.h"
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
// Room for the IP header a raw socket hands over in front of the reply.
constexpr size_t kReceiveBufferSize = kEchoRequestSize + 60;

// Wraps from 65535 to 0; a new number per echo tells a late reply to an earlier ping from the
// current one.
std::atomic<uint16_t> s_NextSequence{0};

int64_t NowMilliseconds()
{
    return static_cast<int64_t>(GetTimeSinceStartup() * 1000.0);
}

enum class EchoResult
{
    kReply,
    kError,
    kNothing,
};

// Waits for the reply to our request, passing over everything else (on a raw socket, our own
// request and other programs' echoes) until the time-out.
EchoResult ReceiveReply(const NetworkSystemCalls& calls, int fd, bool raw, uint16_t identifier,
                        uint16_t sequence, int64_t sentAt)
{
    uint8_t buffer[kReceiveBufferSize];
    for (;;)
    {
        const ssize_t received = calls.receiveData(fd, buffer, raw ? sizeof(buffer) : kEchoRequestSize, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0)
            return EchoResult::kError;
        if (received == 0)
            return EchoResult::kNothing;
        if (IsEchoReply(buffer, static_cast<size_t>(received), raw, identifier, sequence))
            return EchoResult::kReply;
        // The socket time-out starts afresh with each receive, so steady unrelated traffic could
        // keep the loop going; this check ends it. With a limit of 1000, a foreign packet at 400
        // ms leads to another receive, one at 1000 ms ends the wait.
        if (NowMilliseconds() - sentAt >= kPingTimeoutMilliseconds)
        {
            // Gives the caller's error print the errno that a socket receive time-out sets.
            errno = EAGAIN;
            return EchoResult::kError;
        }
    }
}

bool ConnectTo(const NetworkSystemCalls& calls, int fd, const core::string& ip)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Only dotted IPv4 text passes, so a host name fails here. Bad text leaves errno unset, hence
    // the EINVAL for the caller's message.
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
    {
        errno = EINVAL;
        return false;
    }
    int result;
    do
        result = calls.connectSocket(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// One echo over an open socket: the time in milliseconds, -1 after an error; false when
// the record stays not done.
bool MeasureEcho(const NetworkSystemCalls& calls, int fd, bool raw, const core::string& ip, int32_t& time)
{
    // Whole seconds only: the integer division drops any remainder, so 1500 would give 1 second.
    const timeval timeout{kPingTimeoutMilliseconds / 1000, 0};
    if (calls.setSocketOption(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        PrintSystemError("Ping: Error setting socket options");
        return false;
    }
    if (!ConnectTo(calls, fd, ip))
    {
        PrintSystemError("Ping: Error during connect");
        return false;
    }
    const uint16_t identifier = static_cast<uint16_t>(getpid());
    const uint16_t sequence = s_NextSequence.fetch_add(1);
    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet, identifier, sequence);
    const int64_t sentAt = NowMilliseconds();
    ssize_t sent;
    do
        sent = calls.sendData(fd, packet, sizeof(packet), 0);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof(packet)))
    {
        PrintSystemError("Ping: Error sending ICMP packet");
        return false;
    }
    switch (ReceiveReply(calls, fd, raw, identifier, sequence, sentAt))
    {
    case EchoResult::kError:
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
        time = -1;
        // True with -1: a time-out counts as a finished measurement, unlike the setup and send
        // failures above.
        return true;
    case EchoResult::kNothing:
        LogPrintf("Ping: Nothing to receive");
        return false;
    case EchoResult::kReply:
        break;
    }
    time = static_cast<int32_t>(NowMilliseconds() - sentAt);
    return true;
}
} // namespace

PingTime::PingTime(const char* ip) : m_IP(ip ? ip : "") {}

int32_t PingTime::GetTime() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::GetIsDone() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IsDone;
}

core::string PingTime::GetIP() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IP;
}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_RefCount;
}

void PingTime::Release()
{
    m_Mutex.Lock();
    // Kept in a local because the mutex must be unlocked before delete destroys it, and after the
    // unlock another holder may free the record, so no member can be read.
    const bool last = --m_RefCount == 0;
    m_Mutex.Unlock();
    if (last)
        delete this;
}

void PingTime::Finish(int32_t time)
{
    // Both fields change under one lock, so a reader that sees done then gets the final time.
    Mutex::AutoLock lock(m_Mutex);
    m_Time = time;
    m_IsDone = true;
}

void PingTime::Run(PingTime& record)
{
    core::string ip;
    {
        Mutex::AutoLock lock(record.m_Mutex);
        record.m_Time = -1;
        record.m_IsDone = false;
        ip = record.m_IP;
    }
    if (ip.empty())
    {
        LogNetworkError("No IP present in PingTime structure.");
        return;
    }
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    bool raw = false;
    const int fd = OpenIcmpSocket(raw);
    if (fd < 0)
    {
        PrintSystemError("Ping: Error creating socket");
        return;
    }
    int32_t time = -1;
    const bool done = MeasureEcho(calls, fd, raw, ip, time);
    if (calls.closeSocket(fd) != 0)
        PrintSystemError("Ping: Error closing socket");
    // Otherwise the -1 and not-done state set at the start stand.
    if (done)
        record.Finish(time);
}
