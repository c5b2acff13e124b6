/*
 * Supplies the manager's services from plain fields a test can change at any moment. The functions
 * Make returns hold a pointer to this object, so it must stay in place and outlive them.
 */
#include "Runtime/Network/Testing/NetworkTestServices.h"

#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Network/Testing/FakePeer.h"

NetworkManagerServices NetworkTestServices::Make()
{
    NetworkManagerServices services;
    services.realtime = [this] { return now; };
    services.sendToAll = [this](const MessageIdentifier& message, std::optional<int32_t> argument)
    {
        messages.push_back(RecordedNetworkMessage{message.name, argument});
        if (onMessage)
            onMessage(messages.back());
    };
    services.quitRequested = [this] { return quitRequested; };
    services.havePublicAddress = [this] { return publicAddress; };
    services.makeTesterPeer = [this]() -> std::unique_ptr<INetPeer>
    {
        if (makeTesterPeer)
            return makeTesterPeer();
        auto peer = std::make_unique<FakePeer>();
        // Ownership goes to the caller and only this raw pointer stays behind, valid as long as
        // the caller keeps the peer. A test's own makeTesterPeer leaves it unset.
        testerPeer = peer.get();
        return peer;
    };
    return services;
}

std::vector<std::string> NetworkTestServices::Names() const
{
    std::vector<std::string> names;
    for (const RecordedNetworkMessage& message : messages)
        names.push_back(message.name);
    return names;
}

RecordedNetworkMessage Sent(const char* name, std::optional<int32_t> argument)
{
    return RecordedNetworkMessage{name, argument};
}
