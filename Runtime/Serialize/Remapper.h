#pragma once

// The two-way map between the instance IDs of objects that live in serialized files and
// their place in those files (the file's path index and the object's local ID), and the
// source of those instance IDs: positive, even, rising by 2. A file read whole may instead
// get a preallocated range of IDs (start + 2 x local ID) that costs no map entries while it
// is active. Owned by the persistent manager and used only under its mutex.

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/PoolNodeAllocator.h"

struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex = -1;
    int32_t localIdentifierInFile = 0;

    // By path index first, so all objects of one file form one run.
    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifierInFile < other.localIdentifierInFile;
    }
    bool operator==(const SerializedObjectIdentifier& other) const = default;
};

class Remapper
{
public:
    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // False, with (-1, 0), for an ID that is neither in the active range nor in the maps.
    bool InstanceIDToFileAndLocalID(int32_t instanceID, SerializedObjectIdentifier& identifier) const;
    // 0 for path index -1; inside the active range's file the computed ID; else the pair's
    // ID, allocated when the pair is new.
    int32_t FileAndLocalIDToInstanceID(const SerializedObjectIdentifier& identifier);
    // An ID of the active range, or unknown, changes nothing.
    void RemoveInstanceID(int32_t instanceID);
    // Forgets every pair of the file, appending their IDs to the list.
    void RemoveCompleteFile(int32_t pathIndex, dynamic_array<int32_t>& instanceIDs);
    // Adds every ID of the file whose object is live in the instance-ID map.
    void GetLoadedInstanceIDsOfFile(int32_t pathIndex, core::set<int32_t>& instanceIDs) const;

    // The last instance ID handed out.
    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    void SetHighestInstanceID(int32_t instanceID) { m_HighestInstanceID = instanceID; }
    // [start, end] for the file's objects; SetPreallocatedRange(0, 0, -1) ends it.
    void SetPreallocatedRange(int32_t start, int32_t end, int32_t pathIndex);
    void ClearPreallocatedRange() { SetPreallocatedRange(0, 0, -1); }
    bool IsPreallocatedID(int32_t instanceID) const;

    size_t GetMappedCount() const { return m_InstanceToFile.size(); }

private:
    using FileToInstanceMap =
        std::map<SerializedObjectIdentifier, int32_t, std::less<SerializedObjectIdentifier>,
                 PoolNodeAllocator<std::pair<const SerializedObjectIdentifier, int32_t>>>;
    using InstanceToFileMap =
        std::map<int32_t, SerializedObjectIdentifier, std::less<int32_t>,
                 PoolNodeAllocator<std::pair<const int32_t, SerializedObjectIdentifier>>>;

    // Declared first: the maps' nodes come from it ("Remapper pool").
    BlockAllocator m_NodePool;
    FileToInstanceMap m_FileToInstance;
    InstanceToFileMap m_InstanceToFile;
    int32_t m_HighestInstanceID = 0;
    int32_t m_PreallocatedStart = 0;
    int32_t m_PreallocatedEnd = 0;
    int32_t m_PreallocatedPathIndex = -1;
};
