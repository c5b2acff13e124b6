// Reads arbitrary bytes as what another peer sends: the first byte picks the reader (the
// client's hello, the server's answer, a remote procedure call, the manager's stored form,
// or a packet the manager's frame takes from a server's or a client's peer). Every read
// must stay within its bytes, and every packet must be dropped or handled without harm.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Network/NetworkManager.h"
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

void RunFrame(const uint8_t* data, size_t size, bool server)
{
    NetworkTestServices services;
    NetworkManager manager(kMemNetwork);
    manager.SetServices(services.Make());
    auto owned = std::make_unique<FakePeer>();
    FakePeer& peer = *owned;
    manager.SetPeer(std::move(owned));
    if (server)
    {
        manager.InitializeServer(4, 0, false);
        PlayerTableEntry player;
        player.playerID = 1;
        player.systemAddress = SystemAddress{0x0100007Fu, 25001};
        manager.AddPlayer(player);
    }
    else
        manager.ConnectToIPs({"127.0.0.1", "127.0.0.2"}, 25001, 0, "pw");
    peer.Push(std::vector<uint8_t>(data, data + size), SystemAddress{0x0100007Fu, 25001});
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
    switch (data[0] % 6)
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
    default:
        RunFrame(rest, restSize, data[0] % 6 == 4);
        break;
    }
    return 0;
}
