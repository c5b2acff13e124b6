/*
 * Loads a mesh from one blob that packs many tiles, and later puts single tiles back from such a
 * blob. The blob is a set header followed by entries, each a reference, a size and that many bytes
 * of tile data. initWithTileSet attaches a private copy of each filled entry and notes in
 * m_storedEntryOfSlot which entry filled which slot. restoreTileFromSet needs that table, so it
 * works only after such a load and expects a blob with the same order of entries.
 */
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/NavMesh/Core/Internal/TileLayout.h"
#include "Runtime/NavMesh/Core/NavMesh.h"

namespace
{
// Four bytes of reference and four of data size.
constexpr int64_t kEntryHeaderSize = 8;

// The set's header when the blob holds one of the right magic and version.
NavStatus readSetHeader(const unsigned char* blob, size_t blobSize, dtTileSetHeader* header)
{
    if (blob == nullptr || blobSize < sizeof(dtTileSetHeader))
        return kNavFailure | kNavInvalidParam;
    // Copied out rather than read in place, so the blob needs no alignment.
    std::memcpy(header, blob, sizeof(*header));
    if (header->magic != kTileSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (header->version != kTileSetVersion)
        return kNavFailure | kNavWrongVersion;
    // Even an empty entry takes 8 bytes, so three tiles need at least 24 after the header. The
    // product is taken in 64 bits, where a large count cannot overflow.
    if (header->tileCount < 0 || int64_t{header->tileCount} * kEntryHeaderSize >
                                     static_cast<int64_t>(blobSize - sizeof(dtTileSetHeader)))
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// Reads the entry at offset and steps past it; false when it does not fit the blob. An entry
// that names a tile must hold at least a tile header.
bool readEntry(const unsigned char* blob, size_t blobSize, int64_t& offset, dtPolyHandle* ref,
               int32_t* dataSize)
{
    const int64_t size = static_cast<int64_t>(blobSize);
    if (size - offset < kEntryHeaderSize)
        return false;
    std::memcpy(ref, blob + offset, 4);
    std::memcpy(dataSize, blob + offset + 4, 4);
    offset += kEntryHeaderSize;
    // The size is compared with what is left after the entry's header, so a huge value cannot
    // overflow a sum. When this fails, offset has already moved past that header.
    if (*dataSize < 0 || *dataSize > size - offset)
        return false;
    if (*ref != 0 && *dataSize != 0 && *dataSize < static_cast<int32_t>(sizeof(dtTileHeader)))
        return false;
    offset += *dataSize;
    return true;
}

// Tile data lives in a 16-byte-aligned copy: set entries are packed without alignment.
unsigned char* copyTileData(const unsigned char* data, int32_t dataSize)
{
    // Running out of memory gives null here instead of ending the program. The copy belongs to the
    // caller until attachTile succeeds.
    void* copy =
        AllocateWithLabelOptions(static_cast<size_t>(dataSize), kDefaultMemoryAlignment, kMemNavigation,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (copy != nullptr)
        std::memcpy(copy, data, static_cast<size_t>(dataSize));
    return static_cast<unsigned char*>(copy);
}
} // namespace

// Works only on a mesh without tiles. A set with no tiles succeeds without building the grid.
NavStatus dtNavMesh::initWithTileSet(const unsigned char* blob, size_t blobSize)
{
    if (m_tiles != nullptr)
        return kNavFailure | kNavInvalidParam;
    dtTileSetHeader header;
    const NavStatus read = readSetHeader(blob, blobSize, &header);
    if (NavStatusFailed(read))
        return read;
    if (header.tileCount == 0)
        return kNavSuccess;
    // Kept so that a load that fails halfway can put the old number back after its tiles are
    // released.
    const uint32_t revision = m_revision;
    NavStatus status = initGrid(header.params, header.tileCount);
    if (NavStatusFailed(status))
        return status;
    m_storedEntryOfSlot = static_cast<int*>(
        AllocateWithLabelOptions(sizeof(int) * static_cast<size_t>(header.tileCount), kDefaultMemoryAlignment,
                                 kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    status = m_storedEntryOfSlot != nullptr ? kNavSuccess : kNavFailure | kNavOutOfMemory;
    // -1 marks a slot that no entry has filled; restoreTileFromSet refuses it.
    for (int i = 0; i < header.tileCount && !NavStatusFailed(status); ++i)
        m_storedEntryOfSlot[i] = -1;
    int64_t offset = sizeof(dtTileSetHeader);
    for (int entry = 0; entry < header.tileCount && !NavStatusFailed(status); ++entry)
    {
        dtPolyHandle ref = 0;
        int32_t dataSize = 0;
        // Taken before readEntry, which moves offset past the data.
        const int64_t dataOffset = offset + kEntryHeaderSize;
        if (!readEntry(blob, blobSize, offset, &ref, &dataSize))
            status = kNavFailure | kNavInvalidParam;
        else if (ref != 0 && dataSize != 0)
        {
            unsigned char* copy = copyTileData(blob + dataOffset, dataSize);
            status = copy != nullptr ? attachTile(copy, dataSize, kTileFreeData, ref, nullptr)
                                     : kNavFailure | kNavOutOfMemory;
            // A failed attach leaves the copy with this method, which frees it. On success
            // kTileFreeData hands it to the mesh, and the slot is cut from the reference: with 12
            // polygon bits and 8 tile bits, 0x5003 gives slot 5.
            if (NavStatusFailed(status))
                FreeWithLabel(copy, kMemNavigation);
            else
                m_storedEntryOfSlot[(ref >> m_polyBits) & ((1u << m_tileBits) - 1)] = entry;
        }
    }
    if (NavStatusFailed(status))
    {
        releaseAll();
        m_revision = revision;
    }
    return status;
}

// Entries differ in size, so the way to one leads through those before it. entry must not be
// negative, or the outputs stay unset. data points into the blob and lives only as long as it
// does.
bool dtNavMesh::findStoredEntry(const unsigned char* blob, size_t blobSize, int entry, dtPolyHandle* ref,
                                const unsigned char** data, int* dataSize) const
{
    int64_t offset = sizeof(dtTileSetHeader);
    for (int i = 0; i <= entry; ++i)
    {
        const int64_t dataOffset = offset + kEntryHeaderSize;
        if (!readEntry(blob, blobSize, offset, ref, dataSize))
            return false;
        *data = blob + dataOffset;
    }
    return true;
}

NavStatus dtNavMesh::restoreTileFromSet(const unsigned char* blob, size_t blobSize, int tileIndex)
{
    dtTileSetHeader header;
    const NavStatus read = readSetHeader(blob, blobSize, &header);
    if (NavStatusFailed(read))
        return read;
    // The table was built from the set loaded first, so the stored entry is checked against the
    // count of this blob too.
    if (tileIndex < 0 || tileIndex >= header.tileCount || tileIndex >= m_maxTiles ||
        m_storedEntryOfSlot == nullptr || m_storedEntryOfSlot[tileIndex] < 0 ||
        m_storedEntryOfSlot[tileIndex] >= header.tileCount)
        return kNavFailure;
    dtPolyHandle ref = 0;
    const unsigned char* data = nullptr;
    int dataSize = 0;
    if (!findStoredEntry(blob, blobSize, m_storedEntryOfSlot[tileIndex], &ref, &data, &dataSize))
        return kNavFailure | kNavInvalidParam;
    if (ref == 0 || dataSize == 0)
        return kNavFailure;
    // The data is validated, checked for a clash and copied before the old tile is detached, so a
    // failure in these steps leaves the current tile in place.
    const NavStatus valid = validateTileData(data, dataSize, m_polyBits);
    if (NavStatusFailed(valid))
        return valid;
    dtTileHeader stored;
    std::memcpy(&stored, data, sizeof(stored));
    dtMeshTile* slot = &m_tiles[tileIndex];
    const dtMeshTile* clash = findTileAt(stored.x, stored.y, stored.layer);
    // The same slot may hold the same position, as its tile is about to be replaced. Another slot
    // there would put two tiles on one position and layer.
    if (clash != nullptr && clash != slot)
        return kNavFailure;
    unsigned char* copy = copyTileData(data, dataSize);
    if (copy == nullptr)
        return kNavFailure | kNavOutOfMemory;
    if (slot->header != nullptr)
        detachTile(tileRefOf(slot), nullptr, nullptr);
    // The reference is built from the slot's salt as it is after the detach, not from the one
    // stored in the set, so the restored tile may have a different reference than it had at load.
    const NavStatus status =
        attachTile(copy, dataSize, kTileFreeData,
                   encodePolyRef(slot->salt, static_cast<uint32_t>(tileIndex), 0), nullptr);
    if (NavStatusFailed(status))
        FreeWithLabel(copy, kMemNavigation);
    return status;
}
