#pragma once
// One connection's security: an ephemeral X25519 key pair, the keys both directions derive
// from the agreed secret, and packets sealed with ChaCha20-Poly1305 under an explicit
// 64-bit counter (ENet may deliver unreliable packets out of order).
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Network/Peer/Internal/PeerHandshake.h"

class PeerCrypto
{
public:
    // A fresh key pair; null when the library cannot make one.
    static std::unique_ptr<PeerCrypto> Create();
    ~PeerCrypto();

    const PeerPublicKey& GetPublicKey() const { return m_PublicKey; }
    // Agrees the session keys with the other side's public key; false on a bad key.
    bool Agree(const PeerPublicKey& other, bool isClient);

    // Counter, ciphertext, tag.
    std::vector<uint8_t> Seal(const uint8_t* data, size_t length);
    // False when the packet does not open (too short, tampered with, wrong keys).
    bool Open(const uint8_t* data, size_t length, std::vector<uint8_t>& plain) const;

private:
    PeerCrypto() = default;

    void* m_KeyPair = nullptr;
    PeerPublicKey m_PublicKey{};
    uint8_t m_SendKey[32] = {};
    uint8_t m_ReceiveKey[32] = {};
    uint64_t m_SendCounter = 0;
};
