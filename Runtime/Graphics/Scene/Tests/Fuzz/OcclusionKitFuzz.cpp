// Loads arbitrary bytes as the test occlusion kit's baked data and, when they load, runs every
// query on them from an eye the input picks, with every gate closed and then open, and writes
// the data back. Every input must load or be refused without reading outside the bytes, and
// what loads must come back byte for byte.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Graphics/Scene/Testing/TestOcclusionKit.h"

namespace
{
float FloatAt(const uint8_t* data, size_t size, size_t offset)
{
    float value = 0.0f;
    if (offset + 4 <= size)
        std::memcpy(&value, data + offset, 4);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestOcclusionKit kit;
    OcclusionData* loaded = kit.LoadData(data, size);
    if (loaded == nullptr)
        return 0;
    std::vector<uint8_t> written(kit.GetByteSize(*loaded));
    kit.GetBytes(*loaded, written.data());
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0)
        __builtin_trap();
    alignas(16) static uint8_t block[kOcclusionQueryBlockSize];
    alignas(16) static uint8_t scratch[kOcclusionShadowScratchSize];
    OcclusionQuery* query = kit.CreateQuery(*loaded, block, sizeof(block));
    const int32_t objects = kit.GetObjectCount(*loaded);
    std::vector<int32_t> visible(static_cast<size_t>(objects));
    std::vector<uint32_t> gates(kit.GetGateStateSize(*loaded) / 4, 0u);
    // The eye is the first cell's minimum corner (after the header, the objects, the gates and
    // the cell count), so that the cell holds it whenever its box is sane.
    const size_t firstCell =
        12 + 28 * static_cast<size_t>(objects) + 4 + 4 * static_cast<size_t>(kit.GetGateCount(*loaded)) + 4;
    OcclusionQueryFrustum frustum;
    frustum.eye = Vector3f(FloatAt(data, size, firstCell), FloatAt(data, size, firstCell + 4),
                           FloatAt(data, size, firstCell + 8));
    const MinMaxAABB boxes[] = {MinMaxAABB(frustum.eye, frustum.eye), MinMaxAABB()};
    std::vector<int32_t> dynamic(std::size(boxes));
    for (const uint32_t state : {0u, ~0u})
    {
        std::fill(gates.begin(), gates.end(), state);
        kit.SetGateStates(*query, gates.data());
        int32_t count = 0;
        kit.QueryPortalVisibility(*query, kOcclusionQueryObjects, frustum, -1.0f, visible.data(), count);
        kit.IsBoxVisible(*query, frustum, boxes[0]);
        int32_t staticCount = 0;
        int32_t dynamicCount = 0;
        kit.QueryShadowCasters(*query, frustum, Vector3f(0.0f, 1.0f, 0.0f), boxes, visible.data(),
                               staticCount, dynamic.data(), dynamicCount, scratch, sizeof(scratch));
    }
    kit.DestroyQuery(query);
    kit.ReleaseData(loaded);
    return 0;
}
