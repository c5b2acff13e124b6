#pragma once
// A network manager made through the class registry, with the test's clock, messages and
// quit request, on a scripted peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/VexelPeer.h"
#include "Runtime/Network/Testing/FakePeer.h"
#include "Runtime/Network/Testing/NetworkTestServices.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"

// Real peers' time-outs short enough for a test's failures to end soon.
inline VexelPeerSettings ShortTimeouts()
{
    VexelPeerSettings settings;
    settings.connectionTimeoutMs = 1000;
    settings.attemptTimeoutMs = 600;
    return settings;
}

// A manager on a real peer with the test's services; the peer stays reachable.
struct LoopbackSide
{
    explicit LoopbackSide(const VexelPeerSettings& settings = ShortTimeouts(), int debugLevel = 1)
    {
        manager->SetServices(services.Make());
        auto owned = std::make_unique<VexelPeer>(settings);
        peer = owned.get();
        manager->SetPeer(std::move(owned));
        manager->SetDebugLevel(debugLevel);
    }
    bool Got(const RecordedNetworkMessage& message) const
    {
        return std::find(services.messages.begin(), services.messages.end(), message) !=
               services.messages.end();
    }

    NetworkTestServices services;
    ScopedManager<NetworkManager> manager{ClassID::NetworkManager};
    VexelPeer* peer = nullptr;
};

// Runs frames of every side until done answers true; false after 10 s of real time.
template <typename SideType>
bool PumpSidesUntil(std::initializer_list<SideType*> sides, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        for (SideType* side : sides)
            side->manager->NetworkUpdate();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Hooks that put every view in group 0 and record each call that runs as "side name N", N
// the call's one uint32 argument.
inline NetworkRPCHooks RecordingRPCHooks(std::vector<std::string>& ran, const char* side)
{
    NetworkRPCHooks hooks;
    hooks.viewGroup = [](const NetworkViewID&) { return std::optional<int32_t>(0); };
    hooks.invoke = [&ran, side](const ReceivedRPC& call)
    {
        uint32_t argument = 0;
        call.arguments->ReadUInt32(argument);
        ran.push_back(std::string(side) + " " + call.name + " " + std::to_string(argument));
    };
    return hooks;
}

// Starts the peer and connects it to 127.0.0.1 at the port; false when no accept came in 10 s.
inline bool ConnectRawPeer(VexelPeer& peer, uint16_t port)
{
    if (!peer.Startup(2, 1, 0) || !peer.Connect("127.0.0.1", port, "", 12, 500))
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end)
    {
        const NetPacketPtr packet = peer.Receive();
        if (packet != nullptr && !packet->data.empty() && packet->data[0] == kIdConnectionRequestAccepted)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

inline SystemAddress Loopback(uint16_t port, uint8_t last = 1)
{
    return SystemAddress{0x0000007Fu | (uint32_t{last} << 24), port};
}

class FakePeerManagerTest : public testing::Test
{
protected:
    FakePeerManagerTest()
    {
        manager->SetServices(services.Make());
        auto owned = std::make_unique<FakePeer>();
        peer = owned.get();
        manager->SetPeer(std::move(owned));
    }

    // A connected player at 127.0.0.1 and a port of its own.
    PlayerTableEntry Player(int32_t id) const
    {
        PlayerTableEntry entry;
        entry.playerID = id;
        entry.initIndex = id;
        entry.systemAddress = Loopback(static_cast<uint16_t>(30000 + id));
        entry.guid = std::to_string(1000 + id);
        return entry;
    }
    void Receive(std::vector<uint8_t> data, SystemAddress sender = Loopback(25001))
    {
        peer->Push(std::move(data), sender);
        manager->NetworkUpdate();
    }

    NetworkTestServices services;
    ScopedManager<NetworkManager> manager{ClassID::NetworkManager};
    FakePeer* peer = nullptr;
    LogCapture log;
};
