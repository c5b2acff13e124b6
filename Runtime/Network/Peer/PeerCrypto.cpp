/*
 * Turns a key exchange into one key per direction and uses them to seal and open packets. Create
 * makes the key pair, the two sides swap public keys, and Agree must then succeed before Seal and
 * Open, since it sets the keys they take. Each sealed packet carries its own counter, so Open
 * needs no state from earlier packets.
 */
#include "Runtime/Network/Peer/Internal/PeerCrypto.h"

#include <cstring>
#include <openssl/evp.h>

namespace
{
constexpr size_t kCounterSize = 8;
constexpr size_t kTagSize = 16;

EVP_PKEY* KeyPair(void* pointer)
{
    return static_cast<EVP_PKEY*>(pointer);
}

// Four zero bytes, then the counter big-endian: 258 ends in the bytes 1, 2. A nonce must not
// repeat under one key, so the counter must not either.
void Nonce(uint64_t counter, uint8_t (&nonce)[12])
{
    std::memset(nonce, 0, sizeof(nonce));
    for (int i = 0; i < 8; ++i)
        nonce[4 + i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
}

// Both sides must hash the same bytes in the same order, so the public keys go in by role, not as
// own and other. The direction text makes the two keys differ, and SHA-256's 32 bytes fill key
// exactly.
void DeriveKey(const uint8_t* secret, size_t secretLength, const PeerPublicKey& clientKey,
               const PeerPublicKey& serverKey, const char* direction, uint8_t (&key)[32])
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned int length = 0;
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    EVP_DigestUpdate(context, secret, secretLength);
    EVP_DigestUpdate(context, clientKey.data(), clientKey.size());
    EVP_DigestUpdate(context, serverKey.data(), serverKey.size());
    EVP_DigestUpdate(context, direction, std::strlen(direction));
    EVP_DigestFinal_ex(context, key, &length);
    EVP_MD_CTX_free(context);
}

// Seals (encrypt true) or opens in place of out; false when the tag does not match.
bool RunCipher(bool encrypt, const uint8_t (&key)[32], uint64_t counter, const uint8_t* in, size_t length,
               uint8_t* out, uint8_t* tag)
{
    uint8_t nonce[12];
    Nonce(counter, nonce);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    bool ok = context != nullptr &&
              EVP_CipherInit_ex(context, EVP_chacha20_poly1305(), nullptr, key, nonce, encrypt ? 1 : 0) == 1;
    // Opening needs the expected tag before the final call, which checks it; sealing can fetch the
    // tag only after that call.
    if (ok && !encrypt)
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, kTagSize, tag) == 1;
    if (ok && length > 0)
        ok = EVP_CipherUpdate(context, out, &written, in, static_cast<int>(length)) == 1;
    if (ok)
        ok = EVP_CipherFinal_ex(context, out + written, &written) == 1;
    if (ok && encrypt)
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, kTagSize, tag) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok;
}
} // namespace

std::unique_ptr<PeerCrypto> PeerCrypto::Create()
{
    EVP_PKEY* pair = EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519");
    if (pair == nullptr)
        return nullptr;
    std::unique_ptr<PeerCrypto> crypto(new PeerCrypto());
    // The object owns the pair from here, so the early return below frees it through the
    // destructor.
    crypto->m_KeyPair = pair;
    size_t length = crypto->m_PublicKey.size();
    if (EVP_PKEY_get_raw_public_key(pair, crypto->m_PublicKey.data(), &length) != 1)
        return nullptr;
    return crypto;
}

PeerCrypto::~PeerCrypto()
{
    EVP_PKEY_free(KeyPair(m_KeyPair));
}

bool PeerCrypto::Agree(const PeerPublicKey& other, bool isClient)
{
    EVP_PKEY* otherKey = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, other.data(), other.size());
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(KeyPair(m_KeyPair), nullptr);
    uint8_t secret[32];
    size_t length = sizeof(secret);
    const bool ok = otherKey != nullptr && context != nullptr && EVP_PKEY_derive_init(context) == 1 &&
                    EVP_PKEY_derive_set_peer(context, otherKey) == 1 &&
                    EVP_PKEY_derive(context, secret, &length) == 1;
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(otherKey);
    if (!ok)
        return false;
    const PeerPublicKey& clientKey = isClient ? m_PublicKey : other;
    const PeerPublicKey& serverKey = isClient ? other : m_PublicKey;
    // The client's send key and the server's receive key both come from "client", the opposite
    // pair from "server".
    DeriveKey(secret, length, clientKey, serverKey, isClient ? "client" : "server", m_SendKey);
    DeriveKey(secret, length, clientKey, serverKey, isClient ? "server" : "client", m_ReceiveKey);
    return true;
}

std::vector<uint8_t> PeerCrypto::Seal(const uint8_t* data, size_t length)
{
    // The counter advances even when sealing fails, so a failed attempt's number is not taken
    // again.
    const uint64_t counter = m_SendCounter++;
    std::vector<uint8_t> sealed(kCounterSize + length + kTagSize);
    for (size_t i = 0; i < kCounterSize; ++i)
        sealed[i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
    if (!RunCipher(true, m_SendKey, counter, data, length, sealed.data() + kCounterSize,
                   sealed.data() + kCounterSize + length))
        return {};
    return sealed;
}

bool PeerCrypto::Open(const uint8_t* data, size_t length, std::vector<uint8_t>& plain) const
{
    if (length < kCounterSize + kTagSize)
        return false;
    uint64_t counter = 0;
    for (size_t i = 0; i < kCounterSize; ++i)
        counter = (counter << 8) | data[i];
    // The length check above keeps this subtraction from wrapping. A 24-byte packet gives an empty
    // body, which is still checked by its tag.
    const size_t bodyLength = length - kCounterSize - kTagSize;
    plain.resize(bodyLength);
    uint8_t tag[kTagSize];
    std::memcpy(tag, data + kCounterSize + bodyLength, kTagSize);
    // The cipher writes into plain before the tag is checked, so after false its contents must not
    // be used. A changed counter gives another nonce, and the tag then fails to match.
    return RunCipher(false, m_ReceiveKey, counter, data + kCounterSize, bodyLength, plain.data(), tag);
}
