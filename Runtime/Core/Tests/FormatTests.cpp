#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Utilities/Format.h"

namespace
{
TEST(Format, FormatsLikePrintf)
{
    EXPECT_EQ(Format("%s-%d-%.2f", "a", -3, 1.5), "a--3-1.50");
    EXPECT_EQ(Format("%s", ""), "");
}

TEST(Format, ResultsBeyondTheBufferAreCut)
{
    const std::string fits(10239, 'x');
    EXPECT_EQ(Format("%s", fits.c_str()).size(), 10239u);

    const std::string longer(20000, 'y');
    const core::string cut = Format("%s!", longer.c_str());
    ASSERT_EQ(cut.size(), 10239u);
    EXPECT_EQ(std::string(cut.c_str()), std::string(10239, 'y'));
}
} // namespace
