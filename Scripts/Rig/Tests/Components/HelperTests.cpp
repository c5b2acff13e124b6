// The script helpers: byte colours divided by 255, float colours as they are, offsets without z.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
TEST(RigHelpersTest, SetTintsAndOffsets)
{
    const FixtureCase cases[] = {
        {"slot from bytes: r", 1},
        {"g: 51 / 255", 1},
        {"b", 0},
        {"a: 102 / 255", 1},
        {"quad from floats: r", 0.25},
        {"g", 0.5},
        {"b", 0.75},
        {"a", 1},
        {"weighted mesh from bytes: b", 1},
        {"offset x", 4},
        {"offset y, z ignored", 5},
    };
    ExpectComponentFixtureCases("HelperFixtures", "Setters", cases);
}
} // namespace
