#pragma once
// The network manager's seams as a test holds them: a clock it moves by hand, every script
// message recorded (with an optional reaction, as a script's handler would have), and the
// quit request.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"

class FakePeer;

struct RecordedNetworkMessage
{
    std::string name;
    std::optional<int32_t> argument;
    bool operator==(const RecordedNetworkMessage&) const = default;
};

class NetworkTestServices
{
public:
    double now = 100.0;
    bool quitRequested = false;
    std::vector<RecordedNetworkMessage> messages;
    // Runs after each message is recorded.
    std::function<void(const RecordedNetworkMessage&)> onMessage;
    // What the connection tester sees of this machine.
    bool publicAddress = false;
    // The tester's peer; when unset, a FakePeer the test reaches through testerPeer.
    std::function<std::unique_ptr<INetPeer>()> makeTesterPeer;
    FakePeer* testerPeer = nullptr;

    NetworkManagerServices Make();
    std::vector<std::string> Names() const;
};

// A message recorded with its int argument, or none.
RecordedNetworkMessage Sent(const char* name, std::optional<int32_t> argument = std::nullopt);
