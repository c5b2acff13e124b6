#pragma once

// The occlusion-culling kit: baked occlusion data loaded from a byte block, its objects and
// gates with their user IDs, a query object over the data in a block the caller supplies,
// and the visibility queries a cull runs on it (the objects seen from an eye, whether a box
// is seen, the objects and boxes that can cast shadows into what is seen). The renderer
// scene, the scene settings and culling use only these operations; what the data and the
// query hold is the kit's business. No kit ships here: the null kit, which refuses every
// block, answers until a kit is set (tests set their own, Testing/TestOcclusionKit.h). Main
// thread.

#include <cstddef>
#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector3.h"

struct OcclusionData;
struct OcclusionQuery;

// The view a visibility query runs for: the planes of a frustum (the camera's six, then those
// that cut it further, such as a shadow cull's caster planes), seen from an eye.
struct OcclusionQueryFrustum
{
    static constexpr int32_t kMaxPlanes = 10;

    Plane planes[kMaxPlanes];
    int32_t planeCount = 0;
    Vector3f eye = Vector3f::zero;
};

// What a query answers: 0 when it ran, else the error result (the eye lies outside the data,
// for one), after which the caller culls by planes.
constexpr int32_t kOcclusionQueryOK = 0;
constexpr int32_t kOcclusionQueryError = 5;
// The flag of a portal visibility query that asks for the visible objects.
constexpr uint32_t kOcclusionQueryObjects = 2;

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

    // The visibility queries. A kit that answers none keeps these: every query reports the
    // error result, so culling uses its planes.
    //
    // The objects seen from the frustum's eye through the open gates, in object order, into
    // `visibleObjects` (room for the object count); `distance` below 0 sets no limit.
    virtual int32_t QueryPortalVisibility(const OcclusionQuery& query, uint32_t flags,
                                          const OcclusionQueryFrustum& frustum, float distance,
                                          int32_t* visibleObjects, int32_t& visibleCount) const;
    // Whether the box is seen from the frustum's eye.
    virtual bool IsBoxVisible(const OcclusionQuery& query, const OcclusionQueryFrustum& frustum,
                              const MinMaxAABB& box) const;
    // The objects (into `staticCasters`, room for the object count) and the boxes (their
    // indices into `dynamicCasters`, room for one per box) that can cast shadows along
    // `lightDirection` into what the frustum's eye sees. `scratch` is the caller's working
    // memory of kOcclusionShadowScratchSize bytes, 16-byte aligned.
    virtual int32_t QueryShadowCasters(const OcclusionQuery& query, const OcclusionQueryFrustum& frustum,
                                       const Vector3f& lightDirection, std::span<const MinMaxAABB> boxes,
                                       int32_t* staticCasters, int32_t& staticCount, int32_t* dynamicCasters,
                                       int32_t& dynamicCount, void* scratch, size_t scratchSize) const;
};

constexpr size_t kOcclusionQueryBlockSize = 102400;
constexpr size_t kOcclusionShadowScratchSize = 40975;

// The kit set last, else the null kit.
IOcclusionKit& GetOcclusionKit();
// Null puts the null kit back. The caller keeps the kit alive while it is set.
void SetOcclusionKit(IOcclusionKit* kit);
