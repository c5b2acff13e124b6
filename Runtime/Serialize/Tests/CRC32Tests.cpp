#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Serialize/CRC32.h"

namespace
{
TEST(CRC32, EqualsZlibWholeAndInPieces)
{
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(300001);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    const uint32_t zlib = static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(FinishCRC32(ComputeCRC32(kCRC32Start, bytes.data(), bytes.size())), zlib);
    uint32_t running = kCRC32Start;
    for (size_t start = 0; start < bytes.size(); start += 102400)
        running = ComputeCRC32(running, bytes.data() + start, std::min<size_t>(102400, bytes.size() - start));
    EXPECT_EQ(FinishCRC32(running), zlib);
    // The check value of the standard.
    const char* check = "123456789";
    EXPECT_EQ(FinishCRC32(ComputeCRC32(kCRC32Start, check, 9)), 0xCBF43926u);
    EXPECT_EQ(FinishCRC32(ComputeCRC32(kCRC32Start, nullptr, 0)), 0u);
}
} // namespace
