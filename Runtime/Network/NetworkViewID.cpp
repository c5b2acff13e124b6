/*
 * Converts a view ID to its 16- or 32-bit wire form and back. PackedBits picks the size,
 * WritePacked lays the flag bits and numbers out to match, and ReadPacked takes them apart in the
 * same order. The three share the same field widths, so a limit or width changed in one has to
 * change in the others.
 */
#include "Runtime/Network/NetworkViewID.h"

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Network/Peer/BitStream.h"

uint32_t NetworkViewID::PackedBits() const
{
    if (m_Type != 0)
    {
        // Both numbers must be small for the short form: number 1000 with prefix 15 takes 16 bits,
        // with prefix 16 it takes 32.
        if (m_ID < 1024 && levelPrefix <= 15)
            return 16;
        return m_ID <= kMaxSceneID && levelPrefix <= kMaxLevelPrefix ? 32 : 0;
    }
    if (m_ID <= 16383)
        return 16;
    return m_ID <= kMaxAllocatedID ? 32 : 0;
}

bool NetworkViewID::WritePacked(BitStream& stream) const
{
    const uint32_t bits = PackedBits();
    // Checked before the first write, so a refused ID leaves the stream as it was.
    if (bits == 0)
        return false;
    if (m_Type != 0)
    {
        // Short: 0, 0, prefix (4), number (10). Long: 1, 0, 0, prefix (15), number (14).
        if (bits == 16)
            stream.WriteBits((uint64_t{levelPrefix} << 10) | m_ID, 16);
        else
            stream.WriteBits((uint64_t{0b100} << 29) | (uint64_t{levelPrefix} << 14) | m_ID, 32);
        return true;
    }
    // Short: 0, 1, number (14). Long: 1, 0, 1, number (29).
    if (bits == 16)
        stream.WriteBits((uint64_t{0b01} << 14) | m_ID, 16);
    else
        stream.WriteBits((uint64_t{0b101} << 29) | m_ID, 32);
    return true;
}

bool NetworkViewID::ReadPacked(BitStream& stream)
{
    *this = NetworkViewID{};
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool isLong = false;
    stream.ReadBit(isLong);
    bool isAllocated = false;
    if (isLong)
    {
        bool oddPrefix = false;
        stream.ReadBit(oddPrefix);
        if (oddPrefix)
        {
            // No writer makes the prefix 1, 1; it is taken as a type bit with numbers 0.
            if (stream.GetNumberOfUnreadBits() < 62)
                return false;
            stream.ReadBit(isAllocated);
            m_Type = isAllocated ? 0 : 1;
            return true;
        }
        // Two of the 32 bits are already read, so 30 must remain. The 16-bit check at the top
        // covers only the short form.
        if (stream.GetNumberOfUnreadBits() < 30)
            return false;
    }
    stream.ReadBit(isAllocated);
    uint64_t prefix = 0;
    uint64_t id = 0;
    if (isAllocated)
        stream.ReadBits(id, isLong ? 29 : 14);
    else
    {
        // The prefix sits above the number in the packed value, so it is read first.
        stream.ReadBits(prefix, isLong ? 15 : 4);
        stream.ReadBits(id, isLong ? 14 : 10);
    }
    levelPrefix = static_cast<uint32_t>(prefix);
    m_ID = static_cast<uint32_t>(id);
    m_Type = isAllocated ? 0 : 1;
    return true;
}

core::string NetworkViewID::ToString() const
{
    if (m_Type == 1)
        return Format("SceneID: %u Level Prefix: %u", m_ID, levelPrefix);
    return Format("AllocatedID: %u", m_ID);
}
