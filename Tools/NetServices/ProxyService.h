#pragma once
// The proxy relay as a small service of our own: servers register (136) and are granted the
// proxy's own port as their relay port; a client names its server in its hello (132), and
// from then on the proxy relays the client's messages to the server (135, 133 unwrapped) and
// the server's wrapped messages to the client (134). A password, when set, guards it. One
// thread: Serve runs a pass.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Runtime/Network/Peer/NetPeer.h"

class ProxyService
{
public:
    explicit ProxyService(const std::string& password = "");
    ~ProxyService();

    // Binds 127.0.0.1 and the port (0: the system's choice); false when it cannot.
    bool Start(uint16_t port);
    void Stop();
    uint16_t GetPort() const;
    // Handles what arrived; malformed messages are logged and dropped.
    void Serve();

private:
    void Handle(const NetPacket& packet);
    void ClientHello(const NetPacket& packet);
    void FromServer(const NetPacket& packet);
    // The client's message, as the server receives it: 135, the client's address, the bytes.
    void RelayToServer(SystemAddress client, const uint8_t* data, size_t length);
    void Send(const uint8_t* data, size_t length, SystemAddress target);

    std::string m_Password;
    std::unique_ptr<INetPeer> m_Peer;
    // Registered servers by address, with nothing more to keep.
    std::map<uint64_t, bool> m_Servers;
    // Each client's server.
    std::map<uint64_t, SystemAddress> m_ClientServer;
};
