/*
 * Translates between instance IDs and file positions through two mirrored maps, so each insertion
 * or removal in one is matched in the other. While a preallocated range is active, its IDs are
 * computed by arithmetic before either map is consulted, and they leave no entries. Other pairs
 * get the next even ID above m_HighestInstanceID on their first lookup. Functions that work on a
 * whole file rely on the key order, which keeps one file's entries adjacent.
 */
#include "Runtime/Serialize/Remapper.h"

#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"

Remapper::Remapper()
    : m_NodePool(kPoolNodeBlockSize, kPoolNodeChunkSize, kMemPoolAlloc),
      m_FileToInstance(FileToInstanceMap::allocator_type(m_NodePool)),
      m_InstanceToFile(InstanceToFileMap::allocator_type(m_NodePool))
{
}

bool Remapper::InstanceIDToFileAndLocalID(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsPreallocatedID(instanceID))
    {
        identifier.serializedFileIndex = m_PreallocatedPathIndex;
        // Inverse of start + 2 x local ID: with a start of 100, instance ID 106 gives local ID 3.
        identifier.localIdentifierInFile = (instanceID - m_PreallocatedStart) / 2;
        return true;
    }
    const auto found = m_InstanceToFile.find(instanceID);
    if (found == m_InstanceToFile.end())
    {
        identifier = SerializedObjectIdentifier{};
        return false;
    }
    identifier = found->second;
    return true;
}

int32_t Remapper::FileAndLocalIDToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (m_PreallocatedPathIndex != -1 && identifier.serializedFileIndex == m_PreallocatedPathIndex)
    {
        // Local IDs come from the file: one outside the range (a reference to no object of
        // the file, or a negative one) goes through the maps like any other file's.
        const int64_t instanceID =
            int64_t(m_PreallocatedStart) + 2 * int64_t(identifier.localIdentifierInFile);
        // The sum is 64-bit because doubling a large local ID would overflow 32 bits and could
        // seem to fall inside the range.
        if (identifier.localIdentifierInFile >= 0 && instanceID <= m_PreallocatedEnd)
            return static_cast<int32_t>(instanceID);
    }
    // One lookup either finds the pair or reserves its entry with a placeholder of 0, which is
    // replaced below once an ID is known.
    const auto [position, inserted] = m_FileToInstance.emplace(identifier, 0);
    if (!inserted)
        return position->second;
    // Preallocated ranges are sized by local IDs from files and may have used up the rest.
    if (m_HighestInstanceID > std::numeric_limits<int32_t>::max() - 2)
    {
        // The placeholder must go, or later lookups would find the pair with ID 0 and no reverse
        // entry.
        m_FileToInstance.erase(position);
        ErrorString("No instance IDs are left for objects read from files.");
        return 0;
    }
    // From an initial 0 the IDs run 2, 4, 6; the last one possible is 2147483646.
    m_HighestInstanceID += 2;
    position->second = m_HighestInstanceID;
    m_InstanceToFile.emplace(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

void Remapper::RemoveInstanceID(int32_t instanceID)
{
    const auto found = m_InstanceToFile.find(instanceID);
    if (found == m_InstanceToFile.end())
        return;
    // The reverse entry supplies the key for this erase, so it has to be removed second.
    m_FileToInstance.erase(found->second);
    m_InstanceToFile.erase(found);
}

void Remapper::RemoveCompleteFile(int32_t pathIndex, dynamic_array<int32_t>& instanceIDs)
{
    // The smallest and largest local IDs bound the file's run, negative local IDs included.
    const auto first = m_FileToInstance.lower_bound({pathIndex, std::numeric_limits<int32_t>::min()});
    const auto last = m_FileToInstance.upper_bound({pathIndex, std::numeric_limits<int32_t>::max()});
    for (auto entry = first; entry != last; ++entry)
    {
        if (entry->first.serializedFileIndex != pathIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_InstanceToFile.erase(entry->second);
        instanceIDs.push_back(entry->second);
    }
    // Erased as one range after the loop, because the loop still walks these entries.
    m_FileToInstance.erase(first, last);
}

void Remapper::GetLoadedInstanceIDsOfFile(int32_t pathIndex, core::set<int32_t>& instanceIDs) const
{
    // Only mapped IDs are walked; those that exist just by the preallocated formula are not found
    // here.
    const auto first = m_FileToInstance.lower_bound({pathIndex, std::numeric_limits<int32_t>::min()});
    const auto last = m_FileToInstance.upper_bound({pathIndex, std::numeric_limits<int32_t>::max()});
    for (auto entry = first; entry != last; ++entry)
    {
        if (FindObjectInInstanceIDMapLocked(entry->second) != nullptr)
            instanceIDs.insert(entry->second);
    }
}

void Remapper::SetPreallocatedRange(int32_t start, int32_t end, int32_t pathIndex)
{
    // Only the range is recorded: existing map entries and m_HighestInstanceID stay as they are.
    m_PreallocatedStart = start;
    m_PreallocatedEnd = end;
    m_PreallocatedPathIndex = pathIndex;
}

bool Remapper::IsPreallocatedID(int32_t instanceID) const
{
    // Both ends are inclusive. The path index test matters because a cleared range is [0, 0],
    // which would otherwise claim instance ID 0.
    return m_PreallocatedPathIndex != -1 && instanceID >= m_PreallocatedStart &&
           instanceID <= m_PreallocatedEnd;
}
