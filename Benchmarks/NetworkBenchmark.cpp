// The network's bit stream and value packing. 32-bit big-endian writes into a bit stream,
// byte-aligned and at a 1-bit offset, against memcpy of the same bytes; and a delta pass
// over an unchanged transform state (position, rotation, scale: 10 floats) against the
// plain pass of the same state. Both sides of each run in one benchmark, in alternating
// blocks, so the machine's load weighs on both alike; each prints its ratio. Then 1000
// reliable 64-byte messages from a client to a server on loopback through two VexelPeers
// against two bare ENet hosts sending the same, serviced by the benchmark's own thread. The
// peers' socket intercept (pings, pongs and NAT punches) sees every datagram, as in a game.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <enet/enet.h>
#include <thread>
#include <vector>

#include "Benchmarks/BlockTiming.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/VexelPeer.h"

namespace
{
// Times equivalent pieces of work in short alternating blocks and reports their quotient. Setup
// comes first; each iteration then runs every side once through TimeBlock and adds the results to
// running totals, from which the counters are worked out after the loop, as 0 if a divisor is 0.
// The first two benchmarks work in memory on one BitStream that is reset before each timed pass.
// The third keeps a PeerPair and an ENetPair connected throughout and skips itself when either has
// not connected within 10 seconds.
constexpr int kWords = 4096;

void WriteWords(BitStream& stream, const std::vector<uint32_t>& words, uint32_t offsetBits)
{
    stream.Reset();
    // Zero bits leave the words byte-aligned; a single bit spreads each of them over five bytes
    // instead of four.
    stream.WriteBits(0, offsetBits);
    for (uint32_t word : words)
        stream.WriteUInt32(word);
    benchmark::DoNotOptimize(stream.GetData());
    benchmark::ClobberMemory();
}

void BM_BigEndianWriteRatio(benchmark::State& state)
{
    std::vector<uint32_t> words(kWords);
    for (int i = 0; i < kWords; ++i)
        words[i] = static_cast<uint32_t>(i) * 2654435761u;
    std::vector<uint8_t> copy(kWords * 4);
    BitStream stream;
    // Untimed, with the longer of the two forms (131,073 bits against 131,072), so the stream has
    // already held the largest content when timing starts.
    WriteWords(stream, words, 1);
    double memcpyTime = 0.0, alignedTime = 0.0, offsetTime = 0.0;
    for (auto _ : state)
    {
        memcpyTime += TimeBlock(
            [&]
            {
                std::memcpy(copy.data(), words.data(), copy.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            });
        alignedTime += TimeBlock([&] { WriteWords(stream, words, 0); });
        offsetTime += TimeBlock([&] { WriteWords(stream, words, 1); });
    }
    // Speed relative to memcpy, so higher is better: 0.25 means the writes take four times as
    // long. The ratio counters of the other two benchmarks go the other way, with lower being
    // better.
    const double aligned = alignedTime > 0.0 ? memcpyTime / alignedTime : 0.0;
    const double offset = offsetTime > 0.0 ? memcpyTime / offsetTime : 0.0;
    state.counters["aligned_rate_of_memcpy"] = aligned;
    state.counters["offset_rate_of_memcpy"] = offset;
    const double written = static_cast<double>(state.iterations()) * kWords;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWords * 4);
    std::fprintf(stderr,
                 "32-bit big-endian writes / memcpy of %d bytes: %.3f aligned, %.3f at a 1-bit offset "
                 "(%.2f, %.2f and %.3f ns a word)\n",
                 kWords * 4, aligned, offset, alignedTime * 1e9 / written, offsetTime * 1e9 / written,
                 memcpyTime * 1e9 / written);
}

struct TransformState
{
    Vector3f position{1.0f, 2.0f, 3.0f};
    Quaternionf rotation{0.0f, 0.7071f, 0.0f, 0.7071f};
    Vector3f scale{1.0f, 1.0f, 1.0f};
};

void SerializeTransform(NetworkValuePacker& packer, TransformState& transform)
{
    packer.SerializeVector3(transform.position, 0.001f);
    packer.SerializeQuaternion(transform.rotation, 0.001f);
    packer.SerializeVector3(transform.scale, 0.001f);
}

void BM_DeltaTransformRatio(benchmark::State& state)
{
    constexpr int kBlock = 1000;
    TransformState transform;
    BitStream stream;
    dynamic_array<uint8_t> previous(kMemTempAlloc);
    {
        // With no earlier state (null, size 0) this pass records one into previous. The timed
        // delta passes all compare with it, and as the transform is left alone they find nothing
        // changed.
        NetworkValuePacker first(stream, &previous, nullptr, 0, false);
        SerializeTransform(first, transform);
    }
    dynamic_array<uint8_t> next(kMemTempAlloc);
    next.reserve(previous.size());
    double plainTime = 0.0, deltaTime = 0.0;
    for (auto _ : state)
    {
        plainTime += TimeBlock(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                {
                    stream.Reset();
                    NetworkValuePacker packer(stream, false);
                    SerializeTransform(packer, transform);
                    benchmark::DoNotOptimize(packer.HasChanged());
                }
            });
        deltaTime += TimeBlock(
            [&]
            {
                for (int i = 0; i < kBlock; ++i)
                {
                    stream.Reset();
                    NetworkValuePacker packer(stream, &next, previous.data(), previous.size(), false);
                    SerializeTransform(packer, transform);
                    benchmark::DoNotOptimize(packer.HasChanged());
                }
            });
    }
    const double ratio = plainTime > 0.0 ? deltaTime / plainTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr, "delta pass over an unchanged transform / plain pass: %.3f (plain %.1f ns a pass)\n",
                 ratio, plainTime * 1e9 / (static_cast<double>(state.iterations()) * kBlock));
}

constexpr int kMessages = 1000;
constexpr size_t kMessageSize = 64;

// A client connected to a server, both VexelPeers on loopback; their threads do not sleep.
struct PeerPair
{
    VexelPeer server, client;
    SystemAddress serverAddress;
    bool ready = false;

    PeerPair()
    {
        server.Startup(3, 0, 0);
        server.SetMaximumIncomingConnections(1);
        // No fixed port is requested; the one the server got is read back, for the client to
        // connect to and for SendAndReceive to address.
        serverAddress = server.GetInternalAddress();
        client.Startup(2, 0, 0);
        client.Connect("127.0.0.1", serverAddress.port, "", 12, 500);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready && std::chrono::steady_clock::now() < end)
        {
            NetPacketPtr packet = client.Receive();
            // Null is tested ahead of the first byte, and packets other than the acceptance are
            // dropped. If the deadline passes, ready stays false.
            ready = packet != nullptr && packet->data[0] == kIdConnectionRequestAccepted;
        }
        // SendAndReceive counts packets without looking at them, so a notice left over from
        // connecting would pass for a message and end the first batch one short.
        while (server.Receive() != nullptr)
        {
        }
    }
    void SendAndReceive(const std::vector<uint8_t>& message)
    {
        for (int i = 0; i < kMessages; ++i)
            client.Send(message.data(), message.size(), NetPriority::kHigh, NetReliability::kReliableOrdered,
                        0, serverAddress, false);
        for (int received = 0; received < kMessages;)
            received += server.Receive() != nullptr ? 1 : 0;
    }
};

// The same over two bare ENet hosts.
struct ENetPair
{
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* toServer = nullptr;
    bool ready = false;

    ENetPair()
    {
        // Port 0 lets the system choose; the real port is read back from the socket for the
        // client's target.
        ENetAddress any{ENET_HOST_ANY, 0};
        server = enet_host_create(&any, 3, 2, 0, 0);
        client = enet_host_create(nullptr, 2, 2, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        ENetAddress target{};
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = bound.port;
        toServer = enet_host_connect(client, &target, 2, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ready && std::chrono::steady_clock::now() < end)
        {
            ENetEvent event;
            // ENet has no thread of its own, so this thread services both ends in turn or the
            // handshake would stall. The type is read only after a positive result, when event has
            // been filled in.
            enet_host_service(server, &event, 0);
            ready = enet_host_service(client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        }
    }
    ~ENetPair()
    {
        enet_host_destroy(client);
        enet_host_destroy(server);
    }
    void SendAndReceive(const std::vector<uint8_t>& message)
    {
        // Sending just queues the packets, which ENet then owns; they go out when the client is
        // serviced below.
        for (int i = 0; i < kMessages; ++i)
            enet_peer_send(toServer, 0,
                           enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
        ENetEvent event;
        for (int received = 0; received < kMessages;)
        {
            // The client is serviced in each round because it also has to take in acknowledgements
            // and resend what was lost; its own events are ignored.
            enet_host_service(client, &event, 0);
            // Drains what has arrived. Only receive events count, and their packets belong to the
            // receiver, who destroys them.
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    enet_packet_destroy(event.packet);
                    ++received;
                }
        }
    }
};

void BM_ReliableLoopbackRatio(benchmark::State& state)
{
    PeerPair peers;
    ENetPair bare;
    if (!peers.ready || !bare.ready)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    const std::vector<uint8_t> message(kMessageSize, 200);
    double peerTime = 0.0, bareTime = 0.0;
    for (auto _ : state)
    {
        bareTime += TimeBlock([&] { bare.SendAndReceive(message); });
        peerTime += TimeBlock([&] { peers.SendAndReceive(message); });
    }
    const double ratio = bareTime > 0.0 ? peerTime / bareTime : 0.0;
    state.counters["ratio"] = ratio;
    std::fprintf(
        stderr,
        "%d reliable %zu-byte messages, VexelPeer / bare ENet: %.3f (bare %.1f us, peer %.1f us a batch)\n",
        kMessages, kMessageSize, ratio, bareTime * 1e6 / static_cast<double>(state.iterations()),
        peerTime * 1e6 / static_cast<double>(state.iterations()));
}
} // namespace

BENCHMARK(BM_BigEndianWriteRatio);
BENCHMARK(BM_DeltaTransformRatio);
// Part of the work runs on the VexelPeers' threads, so wall-clock time rather than this thread's
// CPU time decides the iteration count.
BENCHMARK(BM_ReliableLoopbackRatio)->UseRealTime();
