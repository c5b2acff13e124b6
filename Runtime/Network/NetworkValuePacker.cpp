/*
 * Turns typed values into stream bits and back, optionally against a previous state. In delta mode
 * SerializeDelta and SerializeBool read the old value with FetchPrevious, exchange a change bit or
 * the value, and Append the result to the next state, so both positions advance in call order.
 * Sender and receiver must therefore make the same calls in the same order and start from equal
 * previous states. Plain mode, chosen by a null next state, skips both buffers. A failed read
 * clears m_NoError for good, while the calls that follow still run.
 */
#include "Runtime/Network/NetworkValuePacker.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Network/Peer/BitStream.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// A null previous state is given size 0, so FetchPrevious yields zeros and never touches the
// pointer. The packer copies neither the stream nor the two buffers, so they must outlive it.
NetworkValuePacker::NetworkValuePacker(BitStream& stream, dynamic_array<uint8_t>* nextState,
                                       const uint8_t* previousState, uint32_t previousStateSize,
                                       bool isReading)
    : m_BitStream(stream), m_PreviousState(previousState),
      m_PreviousStateSize(previousState ? previousStateSize : 0), m_NextState(nextState),
      m_IsReading(isReading)
{
}

NetworkValuePacker::NetworkValuePacker(BitStream& stream, bool isReading)
    : m_BitStream(stream), m_IsReading(isReading)
{
}

// The plain encodings of each kind.
template <> void NetworkValuePacker::WritePlain(const bool& value)
{
    m_BitStream.WriteBit(value);
}
template <> void NetworkValuePacker::WritePlain(const char& value)
{
    m_BitStream.WriteUInt8(static_cast<uint8_t>(value));
}
template <> void NetworkValuePacker::WritePlain(const int16_t& value)
{
    m_BitStream.WriteUInt16(static_cast<uint16_t>(value));
}
template <> void NetworkValuePacker::WritePlain(const int32_t& value)
{
    m_BitStream.WriteUInt32(static_cast<uint32_t>(value));
}
template <> void NetworkValuePacker::WritePlain(const float& value)
{
    m_BitStream.WriteFloat(value);
}
template <> void NetworkValuePacker::WritePlain(const NetworkViewID& value)
{
    value.WritePacked(m_BitStream);
}
template <> void NetworkValuePacker::WritePlain(const core::string& value)
{
    m_BitStream.WriteString(value.data(), value.size());
}

template <> bool NetworkValuePacker::ReadPlain(bool& value)
{
    return m_BitStream.ReadBit(value);
}
template <> bool NetworkValuePacker::ReadPlain(char& value)
{
    uint8_t byte;
    if (!m_BitStream.ReadUInt8(byte))
        return false;
    value = static_cast<char>(byte);
    return true;
}
template <> bool NetworkValuePacker::ReadPlain(int16_t& value)
{
    uint16_t bits;
    if (!m_BitStream.ReadUInt16(bits))
        return false;
    value = static_cast<int16_t>(bits);
    return true;
}
template <> bool NetworkValuePacker::ReadPlain(int32_t& value)
{
    uint32_t bits;
    if (!m_BitStream.ReadUInt32(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}
template <> bool NetworkValuePacker::ReadPlain(float& value)
{
    return m_BitStream.ReadFloat(value);
}
template <> bool NetworkValuePacker::ReadPlain(NetworkViewID& value)
{
    return value.ReadPacked(m_BitStream);
}
template <> bool NetworkValuePacker::ReadPlain(core::string& value)
{
    if (m_BitStream.ReadString(value))
        return true;
    value.clear();
    return false;
}

// The previous value at the read position; zero (empty) past the end of the stored state.
template <typename T> T NetworkValuePacker::FetchPrevious()
{
    T value{};
    // Summed in 64 bits so it cannot wrap. With 10 bytes stored and the position at 8, an int ends
    // at 12 and reads as 0; the position still moves to 12, so later values are not taken from the
    // wrong place.
    const uint64_t end = uint64_t{m_ReadPosition} + sizeof(T);
    if (end <= m_PreviousStateSize)
        std::memcpy(&value, m_PreviousState + m_ReadPosition, sizeof(T));
    m_ReadPosition = static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
    return value;
}

template <> core::string NetworkValuePacker::FetchPrevious()
{
    // Mirrors Append for strings: the 4-byte length, then the bytes. A length reaching past the
    // stored state gives an empty string.
    const uint32_t length = FetchPrevious<uint32_t>();
    const uint64_t end = uint64_t{m_ReadPosition} + length;
    core::string value;
    if (end <= m_PreviousStateSize)
        value.assign(reinterpret_cast<const char*>(m_PreviousState + m_ReadPosition), length);
    m_ReadPosition = static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX));
    return value;
}

// The next state is grown by doubling: a message appends one value at a time.
static void GrowTo(dynamic_array<uint8_t>& state, uint32_t size)
{
    if (size > state.capacity())
        state.reserve(std::max(size, state.capacity() * 2));
    state.resize_uninitialized(size);
}

template <typename T> void NetworkValuePacker::Append(const T& value)
{
    GrowTo(*m_NextState, m_WritePosition + sizeof(T));
    std::memcpy(m_NextState->data() + m_WritePosition, &value, sizeof(T));
    m_WritePosition += sizeof(T);
}

template <> void NetworkValuePacker::Append(const core::string& value)
{
    Append(static_cast<uint32_t>(value.size()));
    GrowTo(*m_NextState, m_WritePosition + static_cast<uint32_t>(value.size()));
    if (!value.empty())
        std::memcpy(m_NextState->data() + m_WritePosition, value.data(), value.size());
    m_WritePosition += static_cast<uint32_t>(value.size());
}

// Plain mode passes the value through. In delta mode the writer sends a 0 bit for an unchanged
// value, or a 1 bit and the value; the reader takes the previous value on 0. Both append the value
// the receiver ends up with, which keeps the two baselines equal.
template <typename T, typename Unchanged>
void NetworkValuePacker::SerializeDelta(T& value, Unchanged unchanged)
{
    if (m_NextState == nullptr)
    {
        if (m_IsReading)
            m_NoError &= ReadPlain(value);
        else
        {
            WritePlain(value);
            m_Changed = true;
        }
        return;
    }
    // Fetched in both directions even when it goes unused, because the fetch moves the read
    // position on to the next value.
    const T previous = FetchPrevious<T>();
    if (m_IsReading)
    {
        bool isChanged = false;
        if (!m_BitStream.ReadBit(isChanged))
            m_NoError = false;
        if (!isChanged || !ReadPlain(value))
        {
            // Reached for an unchanged value, which is no error, and for a changed one that could
            // not be read, which is. Both fall back on the previous value.
            m_NoError &= !isChanged;
            value = previous;
        }
        Append(value);
        return;
    }
    if (unchanged(value, previous))
    {
        m_BitStream.Write0();
        // The previous value is kept, not the current one, so slow drift adds up. With a maxDelta
        // of 0.01 and 1.000 sent, 1.006 is skipped, but 1.012 is compared with 1.000 and sent; had
        // 1.006 been stored, it would be skipped too.
        Append(previous);
        return;
    }
    m_BitStream.Write1();
    WritePlain(value);
    Append(value);
    m_Changed = true;
}

void NetworkValuePacker::SerializeBool(bool& value)
{
    if (m_NextState == nullptr)
        return SerializeDelta(value, [](bool, bool) { return false; });
    // A bool is its own change bit: the value is always sent.
    const uint8_t previous = FetchPrevious<uint8_t>();
    if (m_IsReading)
    {
        if (!m_BitStream.ReadBit(value))
        {
            m_NoError = false;
            value = previous != 0;
        }
    }
    else
    {
        m_BitStream.WriteBit(value);
        m_Changed |= value != (previous != 0);
    }
    Append(static_cast<uint8_t>(value ? 1 : 0));
}

void NetworkValuePacker::SerializeChar(char& value)
{
    SerializeDelta(value, [](char a, char b) { return a == b; });
}

void NetworkValuePacker::SerializeShort(int16_t& value)
{
    SerializeDelta(value, [](int16_t a, int16_t b) { return a == b; });
}

void NetworkValuePacker::SerializeInt(int32_t& value)
{
    SerializeDelta(value, [](int32_t a, int32_t b) { return a == b; });
}

void NetworkValuePacker::SerializeFloat(float& value, float maxDelta)
{
    // Strictly less: a maxDelta of 0 sends every value, and a NaN always counts as changed.
    SerializeDelta(value, [maxDelta](float a, float b) { return std::fabs(a - b) < maxDelta; });
}

// In delta mode each component has its own change bit, so a move along one axis costs three bits
// and one float.
void NetworkValuePacker::SerializeVector3(Vector3f& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
}

void NetworkValuePacker::SerializeQuaternion(Quaternionf& value, float maxDelta)
{
    SerializeFloat(value.x, maxDelta);
    SerializeFloat(value.y, maxDelta);
    SerializeFloat(value.z, maxDelta);
    SerializeFloat(value.w, maxDelta);
}

void NetworkValuePacker::SerializeViewID(NetworkViewID& value)
{
    // Checked before the change bit goes out, so neither the stream nor the next state receives
    // part of a view ID.
    if (IsWriting() && value.PackedBits() == 0)
    {
        ErrorString(Format("%s is past the numbers a message can carry; the message is dropped.",
                           value.ToString().c_str()));
        m_NoError = false;
        return;
    }
    SerializeDelta(value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; });
}

void NetworkValuePacker::SerializeString(core::string& value)
{
    SerializeDelta(value, [](const core::string& a, const core::string& b) { return a == b; });
}

// These bytes bypass FetchPrevious and Append, so the state buffers know nothing of them, and
// writing them always marks the message as changed.
void NetworkValuePacker::SerializeBytes(uint8_t* data, uint32_t length)
{
    if (m_IsReading)
        m_NoError &= m_BitStream.ReadBytes(data, length);
    else
    {
        m_BitStream.WriteBytes(data, length);
        m_Changed = true;
    }
}
