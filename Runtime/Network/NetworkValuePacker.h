#pragma once
// Packs the values of one message into a bit stream or reads them back: the same calling
// code serves both directions, the packer's direction deciding whether each variable is
// written or read into. In delta mode it is given the state last exchanged for the same
// view (local bytes, never sent) and fills the next state: an unchanged value then costs
// one bit, and HasChanged tells the sender whether the message is worth sending.
//
// State buffer layout, in call order and host byte order: bool and char 1 byte, short 2,
// int and float 4, view ID 12, string and blob a 4-byte length and the bytes. A previous
// value past the end of the stored state reads as zero (an empty string).
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Network/NetworkViewID.h"
#include <cstdint>

class BitStream;

class NetworkValuePacker
{
public:
    // Delta mode (nextState null: plain mode with the previous state ignored).
    NetworkValuePacker(BitStream& stream, dynamic_array<uint8_t>* nextState, const uint8_t* previousState,
                       uint32_t previousStateSize, bool isReading);
    // Plain mode.
    NetworkValuePacker(BitStream& stream, bool isReading);

    void SerializeBool(bool& value);
    void SerializeChar(char& value);
    void SerializeShort(int16_t& value);
    void SerializeInt(int32_t& value);
    void SerializeFloat(float& value, float maxDelta);
    void SerializeVector3(Vector3f& value, float maxDelta);
    void SerializeQuaternion(Quaternionf& value, float maxDelta);
    // A view ID past the packed limits cannot be written: nothing is written and the
    // message is incomplete (IsComplete false), so its sender drops it.
    void SerializeViewID(NetworkViewID& value);
    void SerializeString(core::string& value);
    // Plain mode only; the length is not sent (callers send it first as an int).
    void SerializeBytes(uint8_t* data, uint32_t length);

    bool IsReading() const { return m_IsReading; }
    bool IsWriting() const { return !m_IsReading; }
    bool HasChanged() const { return m_Changed; }
    bool IsComplete() const { return m_NoError; }

private:
    template <typename T, typename Unchanged> void SerializeDelta(T& value, Unchanged unchanged);
    template <typename T> void WritePlain(const T& value);
    template <typename T> bool ReadPlain(T& value);
    template <typename T> T FetchPrevious();
    template <typename T> void Append(const T& value);

    BitStream& m_BitStream;
    uint32_t m_ReadPosition = 0;
    const uint8_t* m_PreviousState = nullptr;
    uint32_t m_PreviousStateSize = 0;
    dynamic_array<uint8_t>* m_NextState = nullptr;
    uint32_t m_WritePosition = 0;
    bool m_Changed = false;
    bool m_IsReading;
    bool m_NoError = true;
};
