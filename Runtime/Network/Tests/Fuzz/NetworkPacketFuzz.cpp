// Reads arbitrary bytes as what another peer sends: the first byte picks the reader (the
// client's hello, the server's answer, a remote procedure call, the manager's stored form,
// or a packet the manager's frame takes from a server's peer, a pinging client's or one
// awaiting its welcome, a server on the proxy, a client punching through, or the connection
// tester's, with the built-in calls and a user call registered). Every read
// must stay within its bytes, and every packet must be dropped or handled without harm.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Peer/Internal/PeerHandshake.h"
#include "Runtime/Network/Peer/Internal/RpcPacket.h"
#include "Runtime/Network/Testing/FakePeer.h"
#include "Runtime/Network/Testing/NetworkTestServices.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

enum class FrameRole
{
    kServer,
    kClientPinging,
    kClientAwaitingWelcome,
    // A server that uses the proxy at the sender's IP: relayed messages and grants are read.
    kProxyServer,
    // A client that asked the facilitator for a punch.
    kNatClient,
    // The connection tester in a NAT test, the bytes from the tester.
    kTester,
};

void RunFrame(const uint8_t* data, size_t size, FrameRole role)
{
    NetworkTestServices services;
    NetworkManager manager(kMemNetwork);
    manager.SetServices(services.Make());
    auto owned = std::make_unique<FakePeer>();
    FakePeer& peer = *owned;
    manager.SetPeer(std::move(owned));
    // A user call and every view there is, so that calls reach their routing and invocation.
    NetworkRPCHooks hooks;
    hooks.viewGroup = [](const NetworkViewID& viewID) { return std::optional<int32_t>(viewID.m_ID % 40); };
    hooks.invoke = [](const ReceivedRPC& call)
    {
        uint32_t argument = 0;
        call.arguments->ReadUInt32(argument);
    };
    manager.SetRPCHooks(hooks);
    manager.RegisterRPC("Hit");
    const SystemAddress sender{0x0100007Fu, 25001};
    if (role == FrameRole::kServer)
    {
        manager.InitializeServer(4, 0, false);
        PlayerTableEntry player;
        player.playerID = 1;
        player.systemAddress = SystemAddress{0x0100007Fu, 25001};
        manager.AddPlayer(player);
    }
    else if (role == FrameRole::kProxyServer)
    {
        manager.SetUseProxy(true);
        manager.SetProxyAddress(SystemAddress{0x0100007Fu, 10746});
        manager.InitializeServer(4, 0, false);
    }
    else if (role == FrameRole::kNatClient)
    {
        manager.SetFacilitatorAddress(sender);
        manager.ConnectToGuid("77", 0, "pw");
    }
    else if (role == FrameRole::kTester)
    {
        manager.SetConnectionTesterAddress("127.0.0.1", 25001);
        manager.TestConnection(true, true);
        services.testerPeer->Push({kIdConnectionRequestAccepted}, sender);
        services.testerPeer->Push(std::vector<uint8_t>(data, data + size), sender);
        manager.NetworkUpdate();
        return;
    }
    else if (role == FrameRole::kClientPinging)
        manager.ConnectToIPs({"127.0.0.1", "127.0.0.2"}, 25001, 0, "pw");
    else
    {
        manager.ConnectToSingleIP("127.0.0.1", 25001, 0, "");
        peer.Push({kIdConnectionRequestAccepted}, sender);
    }
    peer.Push(std::vector<uint8_t>(data, data + size), sender);
    manager.NetworkUpdate();
    // The welcome may have made a client: the same bytes once more, as a connected one.
    peer.Push(std::vector<uint8_t>(data, data + size), sender);
    manager.NetworkUpdate();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (SetLogPrintHook(&Quiet), true);
    (void)quiet;
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    switch (data[0] % 10)
    {
    case 0:
    {
        PeerHello hello;
        ReadPeerHello(rest, restSize, hello);
        break;
    }
    case 1:
    {
        PeerAnswer answer;
        ReadPeerAnswer(rest, restSize, answer);
        break;
    }
    case 2:
    {
        RpcPacketView view;
        if (ReadRpcPacket(rest, restSize, view) && view.bitCount > 0)
            (void)view.payload[(view.bitCount - 1) / 8];
        break;
    }
    case 3:
    {
        NetworkManager manager(kMemNetwork);
        dynamic_array<uint8_t> bytes;
        bytes.assign(rest, rest + restSize);
        ReadObjectFromMemory(manager, bytes, kTransferFileReferences);
        manager.GetPrefabGUID(0);
        break;
    }
    case 4:
        RunFrame(rest, restSize, FrameRole::kServer);
        break;
    case 5:
        RunFrame(rest, restSize, FrameRole::kClientPinging);
        break;
    case 7:
        RunFrame(rest, restSize, FrameRole::kProxyServer);
        break;
    case 8:
        RunFrame(rest, restSize, FrameRole::kNatClient);
        break;
    case 9:
        RunFrame(rest, restSize, FrameRole::kTester);
        break;
    default:
        RunFrame(rest, restSize, FrameRole::kClientAwaitingWelcome);
        break;
    }
    return 0;
}
