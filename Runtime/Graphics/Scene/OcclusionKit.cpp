/*
 * Supplies the answers culling gets when no real occlusion kit does the work. The base-class
 * queries report an error or a visible box, so a kit that overrides none of them hides nothing.
 * The null kit also loads no data, and g_Kit starts out pointing at it, so GetOcclusionKit can
 * return a reference without a null test.
 */
#include "Runtime/Graphics/Scene/OcclusionKit.h"

int32_t IOcclusionKit::QueryPortalVisibility(const OcclusionQuery&, uint32_t, const OcclusionQueryFrustum&,
                                             float, int32_t*, int32_t& visibleCount) const
{
    // Set even on failure, so the caller's count is never left unwritten.
    visibleCount = 0;
    return kOcclusionQueryError;
}

bool IOcclusionKit::IsBoxVisible(const OcclusionQuery&, const OcclusionQueryFrustum&, const MinMaxAABB&) const
{
    // There is no error result to return here, so the box counts as visible: drawing too much is
    // harmless, hiding a seen object is not.
    return true;
}

int32_t IOcclusionKit::QueryShadowCasters(const OcclusionQuery&, const OcclusionQueryFrustum&,
                                          const Vector3f&, std::span<const MinMaxAABB>, int32_t*,
                                          int32_t& staticCount, int32_t*, int32_t& dynamicCount, void*,
                                          size_t) const
{
    staticCount = 0;
    dynamicCount = 0;
    return kOcclusionQueryError;
}

namespace
{
// No occlusion kit on this platform: no block loads, so nothing else is ever asked.
class NullOcclusionKit final : public IOcclusionKit
{
public:
    OcclusionData* LoadData(const uint8_t*, size_t) override { return nullptr; }
    int32_t GetStatus(const OcclusionData&) const override { return -1; }
    size_t GetByteSize(const OcclusionData&) const override { return 0; }
    void GetBytes(const OcclusionData&, uint8_t*) const override {}
    void ReleaseData(OcclusionData*) override {}
    int32_t GetObjectCount(const OcclusionData&) const override { return 0; }
    uint32_t GetObjectUserID(const OcclusionData&, int32_t) const override { return 0; }
    int32_t GetGateCount(const OcclusionData&) const override { return 0; }
    uint32_t GetGateUserID(const OcclusionData&, int32_t) const override { return 0; }
    size_t GetGateStateSize(const OcclusionData&) const override { return 0; }
    OcclusionQuery* CreateQuery(const OcclusionData&, void*, size_t) override { return nullptr; }
    void DestroyQuery(OcclusionQuery*) override {}
    void SetGateStates(OcclusionQuery&, const uint32_t*) override {}
};

NullOcclusionKit g_NullKit;
// Main thread.
IOcclusionKit* g_Kit = &g_NullKit;
} // namespace

IOcclusionKit& GetOcclusionKit()
{
    return *g_Kit;
}

// A live query is not carried over: RendererScene destroys its query through whichever kit is set
// then, so its occlusion state has to be released before the kit changes.
void SetOcclusionKit(IOcclusionKit* kit)
{
    g_Kit = kit != nullptr ? kit : &g_NullKit;
}
