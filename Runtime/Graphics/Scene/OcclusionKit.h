#pragma once

// The occlusion-culling kit: baked occlusion data loaded from a byte block, its objects and
// gates with their user IDs, and a query object over the data in a block the caller
// supplies. The renderer scene and the scene settings use only these operations; what the
// data and the query hold is the kit's business. No kit ships here: the null kit, which
// refuses every block, answers until a kit is set (tests set their own). Main thread.

#include <cstddef>
#include <cstdint>

struct OcclusionData;
struct OcclusionQuery;

class IOcclusionKit
{
public:
    virtual ~IOcclusionKit() = default;

    // Null when the bytes are no data the kit can load.
    virtual OcclusionData* LoadData(const uint8_t* bytes, size_t size) = 0;
    // 0: usable.
    virtual int32_t GetStatus(const OcclusionData& data) const = 0;
    virtual size_t GetByteSize(const OcclusionData& data) const = 0;
    // Writes the data's bytes, GetByteSize of them.
    virtual void GetBytes(const OcclusionData& data, uint8_t* destination) const = 0;
    virtual void ReleaseData(OcclusionData* data) = 0;

    virtual int32_t GetObjectCount(const OcclusionData& data) const = 0;
    virtual uint32_t GetObjectUserID(const OcclusionData& data, int32_t object) const = 0;
    virtual int32_t GetGateCount(const OcclusionData& data) const = 0;
    virtual uint32_t GetGateUserID(const OcclusionData& data, int32_t gate) const = 0;
    // One bit per gate, in whole 32-bit words.
    virtual size_t GetGateStateSize(const OcclusionData& data) const = 0;

    // Builds the query object inside `block` (`size` bytes, kOcclusionQueryBlockSize).
    virtual OcclusionQuery* CreateQuery(const OcclusionData& data, void* block, size_t size) = 0;
    // Destroys the query in place; the caller frees the block.
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    // The query reads the gates' open bits from `states` from now on.
    virtual void SetGateStates(OcclusionQuery& query, const uint32_t* states) = 0;
};

constexpr size_t kOcclusionQueryBlockSize = 102400;

// The kit set last, else the null kit.
IOcclusionKit& GetOcclusionKit();
// Null puts the null kit back. The caller keeps the kit alive while it is set.
void SetOcclusionKit(IOcclusionKit* kit);
