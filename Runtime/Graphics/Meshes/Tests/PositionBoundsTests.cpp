#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Graphics/Meshes/PositionBounds.h"

namespace
{
// Coordinates with many zeros of both signs and some NaNs, so that the box's zero signs and
// skipped NaNs depend on which accumulator took which position.
std::vector<Vector3f> SignedZeroPositions(uint32_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    const float values[] = {0.0f, -0.0f, 0.0f, -0.0f, 1.5f, -2.0f, NAN};
    std::vector<Vector3f> positions(count);
    for (Vector3f& position : positions)
        position = Vector3f(values[random() % 7], values[random() % 7], values[random() % 7]);
    return positions;
}

bool SameBits(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Stored into a buffer of canary bytes, the positions land where they belong, every other
// byte stays as it was, and the box answered is the one the buffer then has, bit for bit.
// The counts end in each part of the box's schedule (runs of eight, pairs, a single one);
// the strides are those stored by 32-byte blocks (whose runs near either end of the source
// go one position at a time) and one that is not. The source is an array of exactly count
// positions, so that reading past it is caught by the address sanitizer.
TEST(PositionBoundsTest, StoredPositionsAndTheirBoxMatchTheBoxOfTheBuffer)
{
    for (uint32_t stride : {16u, 20u, 24u, 32u, 40u, 44u, 48u})
    {
        for (uint32_t count : {1u, 2u, 3u, 7u, 8u, 9u, 16u, 17u, 26u, 1000u})
        {
            const std::vector<Vector3f> values = SignedZeroPositions(count, count * stride);
            const std::unique_ptr<Vector3f[]> source(new Vector3f[count]);
            std::copy(values.begin(), values.end(), source.get());
            std::vector<uint8_t> buffer(size_t(count) * stride + 16, 0xa5);
            const MinMaxAABB box = StorePositions(source.get(), count, buffer.data(), stride);
            for (uint32_t v = 0; v < count; ++v)
            {
                const uint8_t* vertex = buffer.data() + size_t(v) * stride;
                ASSERT_EQ(std::memcmp(vertex, &values[v], 12), 0) << stride << " " << count << " " << v;
                for (uint32_t b = 12; b < stride; ++b)
                    ASSERT_EQ(vertex[b], 0xa5) << stride << " " << count << " " << v << " " << b;
            }
            EXPECT_TRUE(SameBits(box, PositionBounds(buffer.data(), stride, count)))
                << stride << " " << count;
        }
    }
}
} // namespace
