/*
 * Runs a network peer on top of ENet with one service thread. Each pass of that thread sends the
 * outbox, turns ENet's events into handshake steps or received packets, handles deadlines, clock
 * pings and punches, and then moves the results to the inbox. A connection starts in the handshake
 * stage, where the connecting side sends a hello and the other side answers; data flows only once
 * it is open. Public methods either change the state under its main mutex or, as Send and Receive
 * do, touch just a queue, so they do not wait for a pass.
 */
#include "Runtime/Network/Peer/VexelPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <enet/enet.h>
#include <mutex>
#include <sys/random.h>
#include <thread>

#include "Runtime/Network/Peer/Internal/PeerCrypto.h"
#include "Runtime/Network/Peer/Internal/PeerHandshake.h"
#include "Runtime/Network/Peer/Internal/PeerPunch.h"
#include "Runtime/Network/Peer/Internal/RpcPacket.h"

namespace
{
// Channel 0 carries the handshake and remote calls, channel 1 the clock pings; Send may use both.
constexpr size_t kChannelCount = 2;
// The data of a disconnect the other side asked for; ENet gives 0 for a time-out.
constexpr uint32_t kClosedData = 1;
constexpr uint32_t kPingMagic = 0x56585049u; // "VXPI"
constexpr uint32_t kPongMagic = 0x5658504Fu; // "VXPO"
// A punch through the NAT, with the sender's GUID.
constexpr uint32_t kPunchMagic = 0x56585055u; // "VXPU"
// Four bytes of magic and an 8-byte value. Intercept looks only at datagrams of exactly this
// length.
constexpr size_t kPingSize = 12;
constexpr uint64_t kClockPingIntervalMs = 2000;
constexpr size_t kClockPingSize = 10;
// The ID, a kind byte and two 8-byte times; the ping above has one time.
constexpr size_t kClockAnswerSize = 18;

// Milliseconds on a clock that setting the system time does not move. Deadlines, stamps and clock
// offsets all use it, so their differences stay meaningful; its zero point differs between
// machines, which is why stamps need translating.
uint64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

// Never returns 0, which GetGuidOf uses for "no such connection". An interrupted call is tried
// again; with any other failure the clock and a stack address stand in for the random bytes.
uint64_t RandomGuid()
{
    uint64_t guid = 0;
    while (guid == 0)
    {
        if (getrandom(&guid, sizeof(guid), 0) != static_cast<ssize_t>(sizeof(guid)) && errno != EINTR)
            guid = MonotonicMs() ^ reinterpret_cast<uintptr_t>(&guid);
    }
    return guid;
}

// ENet also keeps the host in network order and the port in host order, so nothing is swapped.
SystemAddress FromENet(const ENetAddress& address)
{
    return SystemAddress{address.host, address.port};
}

bool ResolveHost(const char* host, uint16_t port, ENetAddress& address)
{
    address.port = port;
    if (host == nullptr || host[0] == '\0')
        return false;
    // A dotted address is parsed directly; a name lookup, which can block, runs only when that
    // fails.
    return enet_address_set_host_ip(&address, host) == 0 || enet_address_set_host(&address, host) == 0;
}

// Both fields are big-endian: kPingMagic goes out as 56 58 50 49, followed by the eight bytes of
// the value.
std::vector<uint8_t> Datagram(uint32_t magic, uint64_t value)
{
    std::vector<uint8_t> bytes(kPingSize);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(magic >> (24 - 8 * i));
    WriteBigEndian64(value, bytes.data() + 4);
    return bytes;
}

// Reads four bytes without a check, so the caller must have tested the length.
uint32_t DatagramMagic(const uint8_t* data)
{
    return (uint32_t{data[0]} << 24) | (uint32_t{data[1]} << 16) | (uint32_t{data[2]} << 8) | data[3];
}

// Ties ENet's global setup to the lifetime of one object; the constructor of VexelPeer holds it as
// a static, so it is shared by all peers in the process.
struct EnetLibrary
{
    EnetLibrary() { enet_initialize(); }
    ~EnetLibrary() { enet_deinitialize(); }
};
} // namespace

// One entry per ENet peer in use, from Connect or the ENet connect event until it is forgotten.
// The stage decides how an incoming message is read, whether outgoing ones are sealed and what the
// end of the connection reports.
struct Connection
{
    enum class Stage
    {
        kHandshake,
        kOpen,
        // Closed by this side or refused: its end reports nothing more.
        kClosing,
    };

    ENetPeer* enet = nullptr;
    SystemAddress address;
    bool outgoing = false;
    Stage stage = Stage::kHandshake;
    uint64_t guid = 0;
    // Checked only during the handshake; once open, ENet's own time-out takes over.
    uint64_t deadline = 0;
    std::string password;
    // Added to the other side's stamps to read them in this peer's clock: first from the
    // handshake, then from every answered clock ping (half the round trip taken off).
    int64_t clockOffset = 0;
    uint64_t nextClockPing = 0;
    // This peer's own address as the other side sees it, taken from the hello or the answer.
    SystemAddress seenAs;
    // Null on an unsecured connection. On an outgoing one it exists from Connect on, since the
    // hello carries its public key.
    std::unique_ptr<PeerCrypto> crypto;
};

// A packet the main thread handed over, sent by the service thread on its next pass.
struct Outgoing
{
    std::vector<uint8_t> bytes;
    SystemAddress target;
    bool broadcast;
    bool reliable;
    uint8_t channel;
};

struct RpcEntry
{
    std::string name;
    NetRpcFunction function;
    void* user;
};

// Everything the service thread and the public methods share. Where two locks are held together,
// mutex is taken first, then inboxMutex or outboxMutex; the opposite order could deadlock with a
// service pass, which takes the queue locks while it holds mutex.
struct VexelPeer::State
{
    VexelPeerSettings settings;
    const uint64_t guid = RandomGuid();

    // Guards the host and what lies beside it; the service thread holds it while it services
    // the host. Packets cross in both directions through the two queues below, each behind
    // a lock of its own, so sending and receiving never wait for a service pass.
    mutable std::recursive_mutex mutex;
    ENetHost* host = nullptr;
    std::vector<std::unique_ptr<Connection>> connections;
    // One entry for each ping sent, removed by its pong. Two pings to the same address therefore
    // admit two pongs.
    std::vector<SystemAddress> pinged;
    PeerPunches punches;
    std::vector<NetPacketPtr> handed;
    std::string incomingPassword;
    // Zero by default, so each incoming hello is refused until SetMaximumIncomingConnections
    // raises it.
    int maxIncoming = 0;
    int slots = 0;
    int sleepMs = 1;
    bool secure = false;
    std::vector<RpcEntry> rpcs;

    std::mutex inboxMutex;
    std::deque<NetPacketPtr> received;

    std::mutex outboxMutex;
    std::condition_variable outboxFilled;
    std::vector<Outgoing> outbox;

    std::thread thread;
    std::atomic<bool> quit{false};
    std::atomic<bool> active{false};

    // ENet uses its peer slots again, so an entry must go when its slot is reset; otherwise the
    // next connection in that slot would be taken for the old one.
    Connection* Find(ENetPeer* peer)
    {
        for (const auto& connection : connections)
            if (connection->enet == peer)
                return connection.get();
        return nullptr;
    }
    Connection* FindOpen(SystemAddress address) const
    {
        for (const auto& connection : connections)
            if (connection->stage == Connection::Stage::kOpen && connection->address == address)
                return connection.get();
        return nullptr;
    }
    // Destroys the connection, so references to it are dead afterwards and a loop over connections
    // must not go on.
    void Forget(const Connection* gone)
    {
        std::erase_if(connections, [gone](const auto& connection) { return connection.get() == gone; });
    }
    // Reports an event as a packet of a single ID byte, in order with the received data.
    void Queue(uint8_t id, SystemAddress sender, uint64_t senderGuid = 0)
    {
        auto packet = std::make_unique<NetPacket>();
        packet->sender = sender;
        packet->senderGuid = senderGuid;
        packet->data.push_back(id);
        Hand(std::move(packet));
    }
    // Packets of one service pass reach the inbox together, at its end.
    void Hand(NetPacketPtr packet) { handed.push_back(std::move(packet)); }
    // Takes the inbox lock once for the whole pass, and not at all when there is nothing to pass
    // on.
    void PassHanded()
    {
        if (handed.empty())
            return;
        std::lock_guard<std::mutex> lock(inboxMutex);
        for (NetPacketPtr& packet : handed)
            received.push_back(std::move(packet));
        handed.clear();
    }
    // Connections still in the handshake do not count, so several can wait at once; OnHello
    // applies the limit when one is about to open.
    int OpenIncoming() const
    {
        int count = 0;
        for (const auto& connection : connections)
            count += !connection->outgoing && connection->stage == Connection::Stage::kOpen ? 1 : 0;
        return count;
    }

    void SendRaw(Connection& connection, const std::vector<uint8_t>& bytes, bool reliable, int channel);
    void Refuse(Connection& connection, uint8_t refusal);
    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer, uint32_t data);
    void OnReceive(ENetPeer* peer, const uint8_t* data, size_t length);
    void OnHello(Connection& connection, const uint8_t* data, size_t length);
    void OnAnswer(Connection& connection, const uint8_t* data, size_t length);
    void Deliver(Connection& connection, std::vector<uint8_t> data);
    void SendOutbox();
    void SendClockPings();
    bool OnClockPing(Connection& connection, const uint8_t* data, size_t length);
    int Intercept(ENetHost* host);
    void SendPunch(SystemAddress target);
    void SendDuePunches();
    void Service();
    void CheckDeadlines();
    void Run();
};

namespace
{
// ENet's intercept callback gets no user pointer, so Service leaves the peer here for the length
// of a pass. Being thread-local, it keeps peers on different service threads apart.
thread_local VexelPeer::State* t_Servicing = nullptr;

int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent*)
{
    // 0 lets ENet process the datagram as its own. That is also the result while Shutdown services
    // the host, since no pass is running then.
    return t_Servicing != nullptr ? t_Servicing->Intercept(host) : 0;
}
} // namespace

// Seals the bytes only when the connection has crypto and is open. Handshake messages thus go out
// in plain form, which they must, because they carry the public keys the other side needs before
// it can open anything.
void VexelPeer::State::SendRaw(Connection& connection, const std::vector<uint8_t>& bytes, bool reliable,
                               int channel)
{
    ENetPacket* packet = nullptr;
    const uint32_t flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    if (connection.crypto != nullptr && connection.stage == Connection::Stage::kOpen)
    {
        const std::vector<uint8_t> sealed = connection.crypto->Seal(bytes.data(), bytes.size());
        packet = enet_packet_create(sealed.data(), sealed.size(), flags);
    }
    else
        packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet owns the packet once enet_peer_send succeeds; on failure it still belongs to the caller
    // and would leak.
    if (packet != nullptr && enet_peer_send(connection.enet, static_cast<uint8_t>(channel), packet) != 0)
        enet_packet_destroy(packet);
}

// Sends the reason and closes after it. The disconnect is the delayed kind, which lets the queued
// answer go out first; an immediate one would drop it and the client would not learn why. The
// stage must change after SendRaw and before the disconnect event, so that OnDisconnect stays
// silent.
void VexelPeer::State::Refuse(Connection& connection, uint8_t refusal)
{
    PeerAnswer answer;
    answer.refusal = refusal;
    SendRaw(connection, WritePeerAnswer(answer), true, 0);
    connection.stage = Connection::Stage::kClosing;
    enet_peer_disconnect_later(connection.enet, kClosedData);
}

// ENet reports both directions with the same event. Connect has already filed the outgoing ones,
// so an unknown peer is an incoming one.
void VexelPeer::State::OnConnect(ENetPeer* peer)
{
    Connection* connection = Find(peer);
    if (connection == nullptr)
    {
        // An incoming connection: it waits for the client's hello.
        auto incoming = std::make_unique<Connection>();
        incoming->enet = peer;
        incoming->address = FromENet(peer->address);
        // Limits how long a client may hold a slot without completing the handshake.
        incoming->deadline = MonotonicMs() + static_cast<uint64_t>(settings.connectionTimeoutMs);
        connections.push_back(std::move(incoming));
        return;
    }
    PeerHello hello;
    hello.guid = guid;
    hello.time = MonotonicMs();
    // The presence of crypto tells the server that this side wants a secured connection; OnHello
    // refuses it when the two settings differ.
    hello.secure = connection->crypto != nullptr;
    hello.seenAddress = connection->address;
    hello.password = connection->password;
    if (connection->crypto != nullptr)
        hello.publicKey = connection->crypto->GetPublicKey();
    SendRaw(*connection, WritePeerHello(hello), true, 0);
}

// What is reported depends on the stage. An open connection gives a notification if the other side
// closed it, with data 1, or a loss after a time-out, with data 0. An outgoing handshake gives a
// failed attempt, and an incoming handshake or a closing connection gives nothing, as the
// application has not heard of the first and already knows of the second.
void VexelPeer::State::OnDisconnect(ENetPeer* peer, uint32_t data)
{
    Connection* connection = Find(peer);
    if (connection == nullptr)
        return;
    if (connection->stage == Connection::Stage::kOpen)
        Queue(data == kClosedData ? kIdDisconnectionNotification : kIdConnectionLost, connection->address,
              connection->guid);
    else if (connection->stage == Connection::Stage::kHandshake && connection->outgoing)
        Queue(kIdConnectionAttemptFailed, connection->address);
    // Comes last because the reports above still read the address and GUID.
    Forget(connection);
}

// Decides on a client's hello. The checks run in a fixed order and the first that fails names the
// refusal: a GUID that is already open, a different security setting, a wrong password, no free
// place. Only then are keys agreed and the answer sent.
void VexelPeer::State::OnHello(Connection& connection, const uint8_t* data, size_t length)
{
    PeerHello hello;
    if (connection.outgoing || !ReadPeerHello(data, length, hello))
    {
        connection.stage = Connection::Stage::kClosing;
        // This kind of disconnect raises no ENet event, so OnDisconnect will not run and the entry
        // is removed here. The reference is dead after Forget.
        enet_peer_disconnect_now(connection.enet, kClosedData);
        Forget(&connection);
        return;
    }
    for (const auto& other : connections)
        if (other.get() != &connection && other->stage == Connection::Stage::kOpen &&
            other->guid == hello.guid)
            return Refuse(connection, kIdAlreadyConnected);
    if (hello.secure != secure)
        return Refuse(connection, kIdConnectionAttemptFailed);
    if (hello.password != incomingPassword)
        return Refuse(connection, kIdInvalidPassword);
    if (OpenIncoming() >= maxIncoming)
        return Refuse(connection, kIdNoFreeIncomingConnections);

    PeerAnswer answer;
    answer.guid = guid;
    answer.time = MonotonicMs();
    answer.secure = secure;
    answer.seenAddress = connection.address;
    if (secure)
    {
        connection.crypto = PeerCrypto::Create();
        // The stage is still the handshake, so a refusal after a failed agreement goes out
        // unsealed and the client can read it.
        if (connection.crypto == nullptr || !connection.crypto->Agree(hello.publicKey, false))
            return Refuse(connection, kIdConnectionAttemptFailed);
        answer.publicKey = connection.crypto->GetPublicKey();
    }
    // Must precede the change to kOpen: SendRaw would otherwise seal the answer, and the client
    // needs the public key inside it to open sealed packets.
    SendRaw(connection, WritePeerAnswer(answer), true, 0);
    connection.guid = hello.guid;
    connection.seenAs = hello.seenAddress;
    // A first estimate that still contains the travel time of the hello. With a hello stamped 1000
    // that arrives at 5000 the offset is 4000, and a later stamp of 1200 is read as 5200.
    connection.clockOffset = static_cast<int64_t>(answer.time - hello.time);
    connection.stage = Connection::Stage::kOpen;
    // The 0 keeps ENet's default retry limit. With minimum and maximum equal, the connection is
    // given up when a reliable packet has gone unacknowledged for that long.
    enet_peer_timeout(connection.enet, 0, static_cast<uint32_t>(settings.connectionTimeoutMs),
                      static_cast<uint32_t>(settings.connectionTimeoutMs));
    Queue(kIdNewIncomingConnection, connection.address, connection.guid);
}

// The client's half of the handshake. It opens the connection only if the answer is readable,
// carries no refusal, matches this side's security setting and yields keys.
void VexelPeer::State::OnAnswer(Connection& connection, const uint8_t* data, size_t length)
{
    PeerAnswer answer;
    const bool read = ReadPeerAnswer(data, length, answer);
    // Agree comes last, so it runs only on an accepted answer with a matching setting.
    const bool agreed = read && answer.refusal == 0 && answer.secure == (connection.crypto != nullptr) &&
                        (connection.crypto == nullptr || connection.crypto->Agree(answer.publicKey, true));
    if (!agreed)
    {
        // A refusal code is itself a packet ID and is passed on as it is; any other failure
        // becomes a failed attempt.
        Queue(read && answer.refusal != 0 ? answer.refusal : uint8_t{kIdConnectionAttemptFailed},
              connection.address);
        // The failure is already queued, so kClosing keeps OnDisconnect and CheckDeadlines from
        // reporting it a second time.
        connection.stage = Connection::Stage::kClosing;
        enet_peer_disconnect(connection.enet, kClosedData);
        return;
    }
    connection.guid = answer.guid;
    connection.seenAs = answer.seenAddress;
    connection.clockOffset = static_cast<int64_t>(MonotonicMs() - answer.time);
    connection.stage = Connection::Stage::kOpen;
    enet_peer_timeout(connection.enet, 0, static_cast<uint32_t>(settings.connectionTimeoutMs),
                      static_cast<uint32_t>(settings.connectionTimeoutMs));
    Queue(kIdConnectionRequestAccepted, connection.address, connection.guid);
}

// Hands a message to the application, with the 8-byte stamp of a timestamped message or a remote
// call rewritten in place. The addition is unsigned and wraps, so a negative offset works too:
// 5200 plus an offset of -4000 gives 1200.
void VexelPeer::State::Deliver(Connection& connection, std::vector<uint8_t> data)
{
    // Stamps travel in the sender's clock and are read in this one's.
    if (data.size() >= kTimestampedIdOffset && data[0] == kIdTimestamp)
        WriteBigEndian64(ReadBigEndian64(data.data() + 1) + static_cast<uint64_t>(connection.clockOffset),
                         data.data() + 1);
    else if (data.size() >= kRpcTimestampOffset + 8 && data[0] == kIdRpc && data[1] == 1)
        WriteBigEndian64(ReadBigEndian64(data.data() + kRpcTimestampOffset) +
                             static_cast<uint64_t>(connection.clockOffset),
                         data.data() + kRpcTimestampOffset);
    if (data.empty())
        return;
    auto packet = std::make_unique<NetPacket>();
    packet->sender = connection.address;
    packet->senderGuid = connection.guid;
    packet->data = std::move(data);
    Hand(std::move(packet));
}

// Routes a message by stage. In the handshake the direction tells what it must be: an answer on an
// outgoing connection, a hello on an incoming one. On a closing connection it is dropped.
void VexelPeer::State::OnReceive(ENetPeer* peer, const uint8_t* data, size_t length)
{
    Connection* connection = Find(peer);
    if (connection == nullptr || connection->stage == Connection::Stage::kClosing)
        return;
    if (connection->stage == Connection::Stage::kHandshake)
    {
        if (connection->outgoing)
            OnAnswer(*connection, data, length);
        else
            OnHello(*connection, data, length);
        return;
    }
    std::vector<uint8_t> plain;
    // A packet that does not open is reported by ID alone; its content goes no further.
    if (connection->crypto != nullptr && !connection->crypto->Open(data, length, plain))
        return Queue(kIdModifiedPacket, connection->address, connection->guid);
    if (connection->crypto == nullptr)
        plain.assign(data, data + length);
    // Clock pings are tested after opening because SendRaw seals them like other messages.
    if (!OnClockPing(*connection, plain.data(), plain.size()))
        Deliver(*connection, std::move(plain));
}

// Sees each datagram before ENet does. Returning 1 consumes it, 0 leaves it to ENet, so one of
// another length or with an unknown magic takes the normal path.
int VexelPeer::State::Intercept(ENetHost* enetHost)
{
    if (enetHost->receivedDataLength != kPingSize)
        return 0;
    const uint8_t* data = enetHost->receivedData;
    const uint32_t magic = DatagramMagic(data);
    const SystemAddress from = FromENet(enetHost->receivedAddress);
    if (magic == kPingMagic)
    {
        // Echoes the value unread. It is the asker's own time, so the asker can work out the round
        // trip without the clocks agreeing.
        const std::vector<uint8_t> pong = Datagram(kPongMagic, ReadBigEndian64(data + 4));
        ENetBuffer buffer{const_cast<uint8_t*>(pong.data()), pong.size()};
        enet_socket_send(enetHost->socket, &enetHost->receivedAddress, &buffer, 1);
        return 1;
    }
    if (magic == kPunchMagic)
    {
        // A stray punch is swallowed; an awaited one ends its attempt, and one goes back.
        if (NetPacketPtr success = punches.Heard(from))
        {
            // Ending the attempt stops its regular punches, yet the other side may not have heard
            // one, so a last one goes out. There it either ends the attempt or is swallowed as a
            // stray, so the two sides do not answer each other forever.
            SendPunch(from);
            Hand(std::move(success));
        }
        return 1;
    }
    if (magic != kPongMagic)
        return 0;
    // Only a system this peer pinged may answer, and only once.
    const auto pingedAt = std::find(pinged.begin(), pinged.end(), from);
    if (pingedAt == pinged.end())
        return 1;
    pinged.erase(pingedAt);
    auto packet = std::make_unique<NetPacket>();
    packet->sender = from;
    // The packet is the ID and the 8 echoed bytes, 9 in all; the magic is dropped.
    packet->data.resize(1 + kPingSize - 4);
    packet->data[0] = kIdUnconnectedPong;
    std::memcpy(packet->data.data() + 1, data + 4, kPingSize - 4);
    Hand(std::move(packet));
    return 1;
}

// Goes through the host's own socket, as the NAT mapping to be opened belongs to that port. The
// host must exist.
void VexelPeer::State::SendPunch(SystemAddress target)
{
    const std::vector<uint8_t> punch = Datagram(kPunchMagic, guid);
    ENetBuffer buffer{const_cast<uint8_t*>(punch.data()), punch.size()};
    ENetAddress address{};
    address.host = target.binaryAddress;
    address.port = target.port;
    enet_socket_send(host->socket, &address, &buffer, 1);
}

void VexelPeer::State::SendDuePunches()
{
    std::vector<SystemAddress> punchNow;
    std::vector<NetPacketPtr> outcomes;
    punches.Due(MonotonicMs(), punchNow, outcomes);
    for (const SystemAddress target : punchNow)
        SendPunch(target);
    for (NetPacketPtr& outcome : outcomes)
        Hand(std::move(outcome));
}

// Ends handshakes that have run out of time, including those ENet connected but the other side
// never completed. Incoming ones end without a report.
void VexelPeer::State::CheckDeadlines()
{
    const uint64_t now = MonotonicMs();
    for (size_t i = 0; i < connections.size();)
    {
        Connection& connection = *connections[i];
        if (connection.stage != Connection::Stage::kHandshake || now < connection.deadline)
        {
            ++i;
            continue;
        }
        if (connection.outgoing)
            Queue(kIdConnectionAttemptFailed, connection.address);
        // A reset raises no event, so the entry is erased here; the next one moves to index i,
        // which therefore stays.
        enet_peer_reset(connection.enet);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// A clock ping: kIdInternalPing, 0 and the asker's time; its answer: kIdInternalPing, 1, the
// asker's time and the answerer's. The peer keeps both to itself.
void VexelPeer::State::SendClockPings()
{
    const uint64_t now = MonotonicMs();
    for (const auto& connection : connections)
    {
        // nextClockPing starts at 0, so the first ping goes out on the first pass that finds the
        // connection open.
        if (connection->stage != Connection::Stage::kOpen || now < connection->nextClockPing)
            continue;
        connection->nextClockPing = now + kClockPingIntervalMs;
        std::vector<uint8_t> ping(kClockPingSize);
        ping[0] = kIdInternalPing;
        WriteBigEndian64(now, ping.data() + 2);
        // Unreliable, because a ping sent again after a loss would measure the delay of the
        // repeat; the next regular one replaces it.
        SendRaw(*connection, ping, false, 1);
    }
}

// True means the message began with the internal ID and is used up, even if its length or kind
// fits neither form. Such a message does not reach the application.
bool VexelPeer::State::OnClockPing(Connection& connection, const uint8_t* data, size_t length)
{
    if (length == 0 || data[0] != kIdInternalPing)
        return false;
    if (length == kClockPingSize && data[1] == 0)
    {
        std::vector<uint8_t> answer(kClockAnswerSize);
        answer[0] = kIdInternalPing;
        answer[1] = 1;
        std::memcpy(answer.data() + 2, data + 2, 8);
        WriteBigEndian64(MonotonicMs(), answer.data() + 10);
        SendRaw(connection, answer, false, 1);
    }
    else if (length == kClockAnswerSize && data[1] == 1)
    {
        const uint64_t now = MonotonicMs();
        const uint64_t asked = ReadBigEndian64(data + 2);
        // Skips an echoed time later than now, which would make the unsigned difference wrap.
        // Asked at 1000 and answered at 1100, the answer is taken to have been stamped at 1050; if
        // it says 5050, the offset is -4000.
        if (asked <= now)
            connection.clockOffset = static_cast<int64_t>(now - (now - asked) / 2) -
                                     static_cast<int64_t>(ReadBigEndian64(data + 10));
    }
    return true;
}

void VexelPeer::State::SendOutbox()
{
    std::vector<Outgoing> sending;
    {
        std::lock_guard<std::mutex> lock(outboxMutex);
        // Takes the whole queue in one step, so callers of Send wait for the swap and not for
        // sealing and sending.
        sending.swap(outbox);
    }
    for (const Outgoing& packet : sending)
        for (const auto& connection : connections)
            if (connection->stage == Connection::Stage::kOpen &&
                (connection->address == packet.target) != packet.broadcast)
                SendRaw(*connection, packet.bytes, packet.reliable, packet.channel);
}

// One pass, run with mutex held. The outbox goes first so that ENet can send it while it is
// serviced, and PassHanded comes last so that whatever any step reported reaches the inbox in this
// pass.
void VexelPeer::State::Service()
{
    t_Servicing = this;
    SendOutbox();
    ENetEvent event;
    // A timeout of 0 never waits; the loop ends when ENet has no further event. InterceptDatagram
    // is called from inside this call.
    while (host != nullptr && enet_host_service(host, &event, 0) > 0)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            OnConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            OnDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(event.peer, event.packet->data, event.packet->dataLength);
            // A received packet belongs to the caller. OnReceive has copied what it keeps.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    if (host != nullptr)
    {
        CheckDeadlines();
        SendClockPings();
        SendDuePunches();
        // Sends what the steps above queued now, not after the next sleep.
        enet_host_flush(host);
    }
    PassHanded();
    t_Servicing = nullptr;
}

// The body of the service thread. The mutex is released before the wait, which gives the public
// methods their turn between passes.
void VexelPeer::State::Run()
{
    while (!quit.load(std::memory_order_relaxed))
    {
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            Service();
        }
        // A packet handed over ends the sleep at once.
        std::unique_lock<std::mutex> lock(outboxMutex);
        // With a sleep of 0 the loop starts the next pass straight away. The predicate is tested
        // under outboxMutex, so a packet queued just before the wait is noticed.
        if (sleepMs > 0)
            outboxFilled.wait_for(lock, std::chrono::milliseconds(sleepMs),
                                  [this] { return !outbox.empty() || quit.load(std::memory_order_relaxed); });
    }
}

VexelPeer::VexelPeer(const VexelPeerSettings& settings) : m_State(std::make_unique<State>())
{
    static EnetLibrary library;
    m_State->settings = settings;
}

VexelPeer::~VexelPeer()
{
    Shutdown(0);
}

// Fails when already running, for a slot count outside ENet's range or when the socket cannot be
// bound. The slots are shared by both directions. With port 0 the system picks one, which
// GetInternalAddress then tells.
bool VexelPeer::Startup(int slots, int threadSleepMs, uint16_t port)
{
    State& s = *m_State;
    if (IsActive() || slots <= 0 || slots > ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    ENetAddress address{ENET_HOST_ANY, port};
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.host = enet_host_create(&address, static_cast<size_t>(slots), kChannelCount, 0, 0);
    if (s.host == nullptr)
        return false;
    s.host->intercept = &InterceptDatagram;
    s.slots = slots;
    s.sleepMs = threadSleepMs < 0 ? 0 : threadSleepMs;
    // Shutdown leaves this set, so it must be cleared before the thread starts or Run would return
    // at once. The new thread waits for the mutex held here before its first pass.
    s.quit = false;
    s.active = true;
    s.thread = std::thread([&s] { s.Run(); });
    return true;
}

// Stops the thread, takes leave of the other sides if timeoutMs allows, and empties the
// connections and queues, including packets not yet received. Password, limit, security setting
// and registered calls stay for a later Startup. Without a running thread it does nothing, so the
// destructor may follow an explicit call.
void VexelPeer::Shutdown(int timeoutMs)
{
    State& s = *m_State;
    if (!s.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> outboxLock(s.outboxMutex);
        // Set under outboxMutex so that it cannot fall between the thread's test of the predicate
        // and its sleep, where the wake-up would be missed.
        s.quit = true;
    }
    s.outboxFilled.notify_one();
    // Must come before mutex is taken: the thread needs that mutex to finish its pass, so joining
    // while holding it would deadlock.
    s.thread.join();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.active = false;
    // With 0 the other sides get no notice and see the connection time out.
    if (timeoutMs > 0)
    {
        s.SendOutbox();
        for (const auto& connection : s.connections)
            enet_peer_disconnect(connection->enet, kClosedData);
        const uint64_t end = MonotonicMs() + static_cast<uint64_t>(timeoutMs);
        ENetEvent event;
        size_t open = s.connections.size();
        // Ends when as many disconnects have come in as there were connections, or at the
        // deadline. Data that still arrives is thrown away, but its packets must be freed.
        while (open > 0 && MonotonicMs() < end)
        {
            const int serviced = enet_host_service(s.host, &event, 1);
            if (serviced > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT)
                --open;
            else if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
    }
    enet_host_destroy(s.host);
    s.host = nullptr;
    s.connections.clear();
    s.pinged.clear();
    s.punches.Clear();
    s.slots = 0;
    std::lock_guard<std::mutex> inboxLock(s.inboxMutex);
    s.received.clear();
    std::lock_guard<std::mutex> outboxLock(s.outboxMutex);
    s.outbox.clear();
}

bool VexelPeer::IsActive() const
{
    return m_State->active.load();
}

// Only starts an attempt; true means it is under way. The result arrives later as a packet:
// accepted, refused with a reason, or failed.
bool VexelPeer::Connect(const char* host, uint16_t port, const std::string& password, int attempts,
                        int intervalMs)
{
    State& s = *m_State;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ENetAddress address{};
    if (s.host == nullptr || port == 0 || password.size() > kMaxPeerPasswordLength ||
        !ResolveHost(host, port, address))
        return false;
    auto connection = std::make_unique<Connection>();
    if (s.secure && (connection->crypto = PeerCrypto::Create()) == nullptr)
        return false;
    connection->enet = enet_host_connect(s.host, &address, kChannelCount, 0);
    if (connection->enet == nullptr)
        return false;
    connection->address = FromENet(address);
    connection->outgoing = true;
    connection->password = password;
    // The two numbers only form a total: 12 attempts at 500 ms give 6000 ms. Values below 1 count
    // as 1, and a positive attemptTimeoutMs in the settings replaces the product.
    const uint64_t attemptMs = static_cast<uint64_t>(attempts > 0 ? attempts : 1) *
                               static_cast<uint64_t>(intervalMs > 0 ? intervalMs : 1);
    connection->deadline =
        MonotonicMs() +
        (s.settings.attemptTimeoutMs > 0 ? static_cast<uint64_t>(s.settings.attemptTimeoutMs) : attemptMs);
    s.connections.push_back(std::move(connection));
    return true;
}

// With notify the other side is told, and the entry stays as kClosing until ENet's disconnect
// event lets OnDisconnect remove it. Without it the slot is reset silently, which raises no event
// here, so the entry is forgotten at once. Neither way queues a packet for the caller.
void VexelPeer::CloseConnection(SystemAddress target, bool notify)
{
    State& s = *m_State;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    for (const auto& connection : s.connections)
    {
        if (connection->address != target || connection->stage == Connection::Stage::kClosing)
            continue;
        if (notify)
        {
            connection->stage = Connection::Stage::kClosing;
            enet_peer_disconnect(connection->enet, kClosedData);
        }
        else
        {
            enet_peer_reset(connection->enet);
            s.Forget(connection.get());
        }
        // Forget has changed the vector, so the loop must not continue.
        return;
    }
}

bool VexelPeer::IsConnected(SystemAddress target) const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    return m_State->FindOpen(target) != nullptr;
}

void VexelPeer::SetIncomingPassword(const std::string& password)
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    // Cut to the length Connect accepts; a longer one could match no hello.
    m_State->incomingPassword = password.substr(0, kMaxPeerPasswordLength);
}

std::string VexelPeer::GetIncomingPassword() const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    return m_State->incomingPassword;
}

void VexelPeer::SetMaximumIncomingConnections(int count)
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    m_State->maxIncoming = count < 0 ? 0 : count;
}

int VexelPeer::GetMaximumIncomingConnections() const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    return m_State->maxIncoming;
}

int VexelPeer::GetMaximumConnections() const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    return m_State->slots;
}

bool VexelPeer::Ping(const char* host, uint16_t port)
{
    State& s = *m_State;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    ENetAddress address{};
    if (s.host == nullptr || !ResolveHost(host, port, address))
        return false;
    const std::vector<uint8_t> ping = Datagram(kPingMagic, MonotonicMs());
    ENetBuffer buffer{const_cast<uint8_t*>(ping.data()), ping.size()};
    // Noted as pinged only if the send succeeded. The service thread cannot handle the pong before
    // that, as it needs the mutex held here.
    if (enet_socket_send(s.host->socket, &address, &buffer, 1) < 0)
        return false;
    s.pinged.push_back(FromENet(address));
    return true;
}

// Files the attempt; the service thread sends the punches, the first on its next pass. The result
// comes through Receive with targetGuid as its sender GUID.
bool VexelPeer::Punch(SystemAddress target, uint64_t targetGuid, bool initiator)
{
    State& s = *m_State;
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.host == nullptr || !target.IsIPSet() || target.port == 0)
        return false;
    s.punches.Begin(target, targetGuid, initiator, MonotonicMs());
    return true;
}

// ENet's latest measured round trip in milliseconds, or -1 without an open connection.
int VexelPeer::GetLastPing(SystemAddress target) const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    const Connection* connection = m_State->FindOpen(target);
    return connection != nullptr ? static_cast<int>(connection->enet->lastRoundTripTime) : -1;
}

SystemAddress VexelPeer::GetInternalAddress() const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    if (m_State->host == nullptr)
        return SystemAddress{};
    ENetAddress bound{};
    if (enet_socket_get_address(m_State->host->socket, &bound) != 0)
        return SystemAddress{};
    // Bound to every interface: the loopback address reaches it from this machine.
    if (bound.host == ENET_HOST_ANY)
        bound.host = htonl(INADDR_LOOPBACK);
    return FromENet(bound);
}

// An unset target takes the first open connection. The result is the address the other side
// reported in the handshake, or unset if nothing matches.
SystemAddress VexelPeer::GetExternalAddress(SystemAddress target) const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    for (const auto& connection : m_State->connections)
        if (connection->stage == Connection::Stage::kOpen &&
            (!target.IsIPSet() || connection->address == target))
            return connection->seenAs;
    return SystemAddress{};
}

uint64_t VexelPeer::GetGuid() const
{
    return m_State->guid;
}

uint64_t VexelPeer::GetGuidOf(SystemAddress target) const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    const Connection* connection = m_State->FindOpen(target);
    return connection != nullptr ? connection->guid : 0;
}

// Copies the data into the outbox; true means queued, not delivered. The priority is ignored,
// anything but kReliableOrdered goes out unreliably, and a channel outside the range falls back to
// 0. It reads the atomic flag so as not to wait for a service pass.
bool VexelPeer::Send(const uint8_t* data, size_t length, NetPriority, NetReliability reliability, int channel,
                     SystemAddress target, bool broadcast)
{
    State& s = *m_State;
    if (!s.active.load() || length == 0)
        return false;
    const bool reliable = reliability == NetReliability::kReliableOrdered;
    const int lane = channel < 0 || channel >= static_cast<int>(kChannelCount) ? 0 : channel;
    {
        std::lock_guard<std::mutex> lock(s.outboxMutex);
        s.outbox.push_back(Outgoing{std::vector<uint8_t>(data, data + length), target, broadcast, reliable,
                                    static_cast<uint8_t>(lane)});
    }
    s.outboxFilled.notify_one();
    return true;
}

// Gives the oldest packet to the caller, who then owns it, or null when the inbox is empty.
NetPacketPtr VexelPeer::Receive()
{
    std::lock_guard<std::mutex> lock(m_State->inboxMutex);
    if (m_State->received.empty())
        return nullptr;
    NetPacketPtr packet = std::move(m_State->received.front());
    m_State->received.pop_front();
    return packet;
}

// A name registered again takes the new function. Registering null in effect removes it, since
// HandleRpcPacket then reports the name as not registered.
void VexelPeer::RegisterRpc(const char* name, NetRpcFunction function, void* user)
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    for (RpcEntry& entry : m_State->rpcs)
        if (entry.name == name)
        {
            entry.function = function;
            entry.user = user;
            return;
        }
    m_State->rpcs.push_back(RpcEntry{name, function, user});
}

bool VexelPeer::SendRpc(const char* name, const uint8_t* payload, uint32_t bitCount, bool timestamp,
                        SystemAddress target, bool broadcast)
{
    const std::vector<uint8_t> packet = WriteRpcPacket(name, payload, bitCount, timestamp, GetTime());
    return Send(packet.data(), packet.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0, target,
                broadcast);
}

// Puts the call behind the prefix in one message, so both arrive together or not at all.
bool VexelPeer::SendWrappedRpc(const std::vector<uint8_t>& prefix, const char* name, const uint8_t* payload,
                               uint32_t bitCount, bool timestamp, SystemAddress target)
{
    std::vector<uint8_t> packet = prefix;
    const std::vector<uint8_t> call = WriteRpcPacket(name, payload, bitCount, timestamp, GetTime());
    packet.insert(packet.end(), call.begin(), call.end());
    return Send(packet.data(), packet.size(), NetPriority::kHigh, NetReliability::kReliableOrdered, 0, target,
                false);
}

// Returns an empty string once the function has run, else the reason it did not. The payload
// handed to it points into data and is valid only during the call.
std::string VexelPeer::HandleRpcPacket(const uint8_t* data, size_t length, SystemAddress sender)
{
    RpcPacketView view;
    if (!ReadRpcPacket(data, length, view))
        return "Malformed message 11 from " + SystemAddressToString(sender);
    NetRpcFunction function = nullptr;
    void* user = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
        for (const RpcEntry& entry : m_State->rpcs)
            if (entry.name == view.name)
            {
                function = entry.function;
                user = entry.user;
            }
    }
    if (function == nullptr)
        return "Remote procedure " + view.name + " is not registered";
    // Run outside the lock: the function may call back into the peer.
    function(NetRpcCall{view.payload, view.bitCount, sender, view.hasTimestamp, view.timestamp}, user);
    return std::string();
}

// Has no effect while the peer runs: connections get their crypto when they are made, so the
// setting must hold from Startup to Shutdown.
void VexelPeer::InitializeSecurity()
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    if (m_State->host == nullptr)
        m_State->secure = true;
}

void VexelPeer::DisableSecurity()
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    if (m_State->host == nullptr)
        m_State->secure = false;
}

bool VexelPeer::IsSecure() const
{
    std::lock_guard<std::recursive_mutex> lock(m_State->mutex);
    return m_State->secure;
}

// The clock that Deliver translates stamps into, so a received stamp can be subtracted from it to
// get a message's age.
uint64_t VexelPeer::GetTime() const
{
    return MonotonicMs();
}

std::string SystemAddressIP(SystemAddress address)
{
    in_addr in{};
    in.s_addr = address.binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in, text, sizeof(text));
    return text;
}

std::string SystemAddressToString(SystemAddress address, bool withPort)
{
    if (!address.IsIPSet())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    return withPort ? SystemAddressIP(address) + "|" + std::to_string(address.port)
                    : SystemAddressIP(address);
}
