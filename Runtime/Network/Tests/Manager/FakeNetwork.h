#pragma once
// A server S and clients A, B, each a manager on its own FakePeer, joined by a hand-run
// network: Pump moves every recorded send to its target's queue and lets each manager take
// its packets, until nothing moves. The clock is the peers' own time, set by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Testing/FakePeer.h"
#include "Runtime/Network/Testing/NetworkTestServices.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"

struct FakeNode
{
    FakeNode(const char* nodeName, SystemAddress nodeAddress) : name(nodeName), address(nodeAddress)
    {
        manager->SetServices(services.Make());
        auto owned = std::make_unique<FakePeer>();
        peer = owned.get();
        peer->internalAddress = address;
        peer->externalAddress = address;
        peer->guid = 100 + address.port;
        manager->SetPeer(std::move(owned));
    }

    std::string name;
    SystemAddress address;
    NetworkTestServices services;
    ScopedManager<NetworkManager> manager{ClassID::NetworkManager};
    FakePeer* peer = nullptr;
};

// A user call as a node ran it.
struct RanCall
{
    std::string node;
    std::string name;
    int32_t mode;
    int32_t argument;
    bool operator==(const RanCall&) const = default;
};

// A send on the wire, with the sending node's name.
struct WireSend
{
    std::string from;
    FakeSend send;
};

// Moves every send of the nodes to its target (recorded on the wire; not delivered while
// held) and runs each manager's update, until all is quiet.
inline void PumpFakeNetwork(const std::vector<FakeNode*>& nodes, std::vector<WireSend>& wire, bool held)
{
    const auto nodeAt = [&nodes](SystemAddress address) -> FakeNode*
    {
        for (FakeNode* node : nodes)
        {
            if (node->address == address)
                return node;
        }
        return nullptr;
    };
    for (int round = 0; round < 20; ++round)
    {
        bool moved = false;
        for (FakeNode* from : nodes)
        {
            std::vector<FakeSend> sends = std::move(from->peer->sent);
            from->peer->sent.clear();
            for (const FakeSend& send : sends)
            {
                wire.push_back({from->name, send});
                FakeNode* to = nodeAt(send.target);
                if (to == nullptr || held)
                    continue;
                to->peer->Push(send.rpcName.empty() ? send.data : FakePeer::RpcPacket(send, from->peer->time),
                               from->address);
                moved = true;
            }
        }
        for (FakeNode* node : nodes)
        {
            if (node->peer->Pending() != 0)
            {
                moved = true;
                // What a node's packets make (views, clones) joins that node's manager.
                SetManagerPtrInContext(NetworkManager::kContextIndex, node->manager.Get());
                node->manager->NetworkUpdate();
            }
        }
        if (!moved)
            return;
    }
    ADD_FAILURE() << "the network did not settle";
}

class FakeNetworkTest : public testing::Test
{
protected:
    FakeNetworkTest()
    {
        for (FakeNode* node : Nodes())
        {
            NetworkRPCHooks hooks;
            hooks.viewGroup = [this](const NetworkViewID& id) -> std::optional<int32_t>
            {
                const auto found = viewGroups.find(id.m_ID);
                return found == viewGroups.end() ? std::nullopt : std::optional<int32_t>(found->second);
            };
            hooks.invoke = [this, node](const ReceivedRPC& call)
            {
                uint32_t argument = 0;
                call.arguments->ReadUInt32(argument);
                ran.push_back(RanCall{node->name, call.name, call.mode, static_cast<int32_t>(argument)});
            };
            node->manager->SetRPCHooks(hooks);
            node->manager->RegisterRPC("Hit");
        }
    }

    ~FakeNetworkTest() override { SetManagerPtrInContext(NetworkManager::kContextIndex, nullptr); }

    std::vector<FakeNode*> Nodes() { return {&S, &A, &B}; }
    // Moves every send to its target and runs each manager's update, until all is quiet.
    void Pump() { PumpFakeNetwork(Nodes(), wire, held); }

    // S serves; A, then B connect and are welcomed.
    void Connect(FakeNode& client)
    {
        client.manager->ConnectToSingleIP("10.0.0.1", 25000, 0, "");
        client.peer->Push({kIdConnectionRequestAccepted}, S.address);
        client.manager->NetworkUpdate();
        Pump();
    }
    void StartAll()
    {
        S.manager->InitializeServer(8, 25000, false);
        Connect(A);
        Connect(B);
    }

    static BitStream Argument(uint32_t value)
    {
        BitStream stream;
        stream.WriteUInt32(value);
        return stream;
    }

    std::vector<WireSend> wire;
    std::map<uint32_t, int32_t> viewGroups{{7, 0}};
    std::vector<RanCall> ran;
    // While set, sends are recorded on the wire but not delivered.
    bool held = false;
    LogCapture log;
    FakeNode S{"S", SystemAddress{0x0100000Au, 25000}};
    FakeNode A{"A", SystemAddress{0x0200000Au, 25001}};
    FakeNode B{"B", SystemAddress{0x0300000Au, 25002}};
};

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}
