/*
 * Runs pings through a PingQueue against the real loopback, a socket that stays silent and a fake
 * echo server. The queue works in the background, so tests start pings, wait until none is running
 * and then look at the PingTime records. The fakes are plain functions installed as the network
 * system calls; they share their state through s_Server, and its mutex guards what the test and
 * the pinging thread both touch. A reply is held back until the test allows it, which makes the
 * order of events certain.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/IcmpEcho.h"
#include "Runtime/Network/PingQueue.h"
#include "Runtime/Network/PingTime.h"
#include "Runtime/Network/Tests/ScopedNetworkSystemCalls.h"
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// Polls without a time limit, so a reply that is never allowed hangs the test. Idle means that no
// ping is running; queued ones may still be waiting.
void WaitUntilIdle(const PingQueue& queue)
{
    while (queue.IsPinging())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A socket layer that answers every echo request, one reply for each the test lets through.
struct EchoServer
{
    std::mutex mutex;
    std::condition_variable released;
    // Counts permits, so an Allow made before the receiver starts to wait isn't lost.
    int repliesAllowed = 0;
    uint8_t lastRequest[kEchoRequestSize] = {};

    void Allow()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++repliesAllowed;
        released.notify_all();
    }
};
// The system calls are plain function pointers and carry no context, so the fakes find the
// fixture's server here.
EchoServer* s_Server = nullptr;

int FakeOpen(int, int type, int)
{
    // Just the datagram socket can be opened. The descriptor is a mere number: the fakes below
    // ignore it.
    return type == SOCK_DGRAM ? 1000 : -1;
}

int FakeSetOption(int, int, int, const void*, socklen_t)
{
    return 0;
}

int FakeConnect(int, const sockaddr*, socklen_t)
{
    return 0;
}

ssize_t FakeSend(int, const void* data, size_t length, int)
{
    std::lock_guard<std::mutex> lock(s_Server->mutex);
    // Copies no more than the buffer holds, yet the full length is returned so that the send looks
    // complete.
    std::memcpy(s_Server->lastRequest, data, std::min(length, sizeof(s_Server->lastRequest)));
    return static_cast<ssize_t>(length);
}

ssize_t FakeReceive(int, void* data, size_t length, int)
{
    std::unique_lock<std::mutex> lock(s_Server->mutex);
    // The predicate covers spurious wakeups and a permit given before the wait. Waiting lets go of
    // the mutex, without which Allow would block.
    s_Server->released.wait(lock, [] { return s_Server->repliesAllowed > 0; });
    --s_Server->repliesAllowed;
    const size_t size = std::min(length, sizeof(s_Server->lastRequest));
    std::memcpy(data, s_Server->lastRequest, size);
    // ICMP type 0 is an echo reply. The other bytes stay as sent, so the identifier and sequence
    // number match the request.
    static_cast<uint8_t*>(data)[0] = 0;
    return static_cast<ssize_t>(size);
}

int FakeClose(int)
{
    return 0;
}

class FakeEchoServer : public ::testing::Test
{
protected:
    FakeEchoServer()
    {
        // Set before Install, since from then on a fake may be called and would use it.
        s_Server = &server;
        system.calls.openSocket = &FakeOpen;
        system.calls.setSocketOption = &FakeSetOption;
        system.calls.connectSocket = &FakeConnect;
        system.calls.sendData = &FakeSend;
        system.calls.receiveData = &FakeReceive;
        system.calls.closeSocket = &FakeClose;
        system.Install();
    }
    // The fakes use the pointer unchecked, so a queue must be gone before the fixture is. One
    // local to the test body is.
    ~FakeEchoServer() override { s_Server = nullptr; }

    EchoServer server;
    ScopedNetworkSystemCalls system;
};

// The other end of the silent socket: nothing ever comes back through it.
int s_SilentPeer = -1;

// A connected pair of real sockets, so options and the receive timeout work as usual while no data
// arrives. The other end has to stay open during the ping, for closing it could end the wait
// early.
int SilentOpen(int, int, int)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0)
        return -1;
    s_SilentPeer = pair[1];
    return pair[0];
}

// Opening an ICMP socket depends on the rights of the process, so the loopback test tries it first
// and skips itself on failure.
bool CanOpenIcmpSocket()
{
    bool raw = false;
    const int fd = OpenIcmpSocket(raw);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}
} // namespace

TEST(Ping, LoopbackAnswers)
{
    if (!CanOpenIcmpSocket())
        GTEST_SKIP() << "this process may open no ICMP socket";
    PingTime* record = new PingTime("127.0.0.1");
    {
        PingQueue queue;
        queue.StartPing(*record);
        WaitUntilIdle(queue);
    }
    EXPECT_TRUE(record->GetIsDone());
    // 0 is a valid time for a fast answer; -1 stands for none.
    EXPECT_GE(record->GetTime(), 0);
    record->Release();
}

TEST(Ping, AnAddressThatNeverAnswersTimesOutAfterASecond)
{
    LogCapture log;
    ScopedNetworkSystemCalls system;
    system.calls.openSocket = &SilentOpen;
    // A Unix socket pair can't be connected to an internet address, so connecting is faked while
    // the other calls stay real.
    system.calls.connectSocket = &FakeConnect;
    system.Install();
    PingTime* record = new PingTime("192.0.2.1");
    const auto start = std::chrono::steady_clock::now();
    {
        PingQueue queue;
        queue.StartPing(*record);
        WaitUntilIdle(queue);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    close(s_SilentPeer);
    EXPECT_TRUE(record->GetIsDone());
    // A timeout still counts as done; the time of -1 tells it from an answer.
    EXPECT_EQ(record->GetTime(), -1);
    // A receive that runs into its socket timeout fails with EAGAIN, whose text ends the message.
    EXPECT_EQ(log.Console(),
              std::string("Ping: Error receiving ICMP packet response. Possibly a timeout.: ") +
                  std::strerror(EAGAIN) + "\n");
    record->Release();
}

TEST(Ping, AnEmptyAddressIsNeverDone)
{
    LogCapture log;
    PingTime* record = new PingTime("");
    {
        PingQueue queue;
        queue.StartPing(*record);
        WaitUntilIdle(queue);
    }
    // Unlike a timeout, a refused ping leaves the record not done, although the time is -1 in both
    // cases.
    EXPECT_FALSE(record->GetIsDone());
    EXPECT_EQ(record->GetTime(), -1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"No IP present in PingTime structure."}));
    record->Release();
}

TEST_F(FakeEchoServer, PingsRunOneAfterTheOtherFromTheUpdate)
{
    PingTime* first = new PingTime("192.0.2.1");
    PingTime* second = new PingTime("192.0.2.2");
    {
        PingQueue queue;
        queue.StartPing(*first);
        queue.StartPing(*second);
        EXPECT_EQ(queue.GetQueuedCount(), 1u);
        // The first ping can't have finished, as no reply is allowed yet, so this Update has to
        // leave the second in the queue.
        queue.Update();
        EXPECT_EQ(queue.GetQueuedCount(), 1u);
        server.Allow();
        WaitUntilIdle(queue);
        EXPECT_TRUE(first->GetIsDone());
        EXPECT_GE(first->GetTime(), 0);
        EXPECT_FALSE(second->GetIsDone());
        // Finishing a ping doesn't start the next one; an Update does.
        queue.Update();
        EXPECT_EQ(queue.GetQueuedCount(), 0u);
        server.Allow();
        WaitUntilIdle(queue);
        EXPECT_TRUE(second->GetIsDone());
    }
    first->Release();
    second->Release();
}

TEST_F(FakeEchoServer, RecordsReleasedByTheirScriptsAreFreedOnce)
{
    PingQueue queue;
    PingTime* running = new PingTime("192.0.2.1");
    PingTime* waiting = new PingTime("192.0.2.2");
    queue.StartPing(*running);
    queue.StartPing(*waiting);
    // Both records are let go while the queue still needs them: one is waiting for its reply, the
    // other for its turn. There is nothing to expect here; the test passes if no record is used
    // after it is freed or freed twice.
    running->Release();
    waiting->Release();
    server.Allow();
    WaitUntilIdle(queue);
    // The waiting record goes with the queue.
}
