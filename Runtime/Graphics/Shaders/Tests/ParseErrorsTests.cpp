/*
 * Checks the list that ShaderKit::ReportError fills with shader parse reports: the order its
 * entries take, what counts as a repeat, and what ClearTransient leaves behind. Messages turns
 * each entry into one string of line, text and warning mark, so a whole list is compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace
{
std::vector<std::string> Messages(const ParseErrors& errors)
{
    std::vector<std::string> messages;
    for (const ParseErrors::Entry& entry : errors.GetEntries())
        messages.push_back(std::to_string(entry.line) + " " + entry.message.c_str() +
                           (entry.warning ? " (w)" : ""));
    return messages;
}

TEST(ParseErrors, ErrorsComeFirstThenByLineAndARepeatedReportAddsNothing)
{
    ParseErrors errors;
    EXPECT_FALSE(errors.HasErrors());
    ShaderKit::ReportError(errors, "late warning", 9, true, false);
    ShaderKit::ReportError(errors, "b", 3, false, true);
    ShaderKit::ReportError(errors, "a", 3, false, false);
    ShaderKit::ReportError(errors, "first", -1, false, false);
    EXPECT_TRUE(errors.HasErrors());
    // Equal but for the keep flag: the same report.
    ShaderKit::ReportError(errors, "a", 3, false, true);
    ShaderKit::ReportError(errors, "late warning", 9, true, false);
    EXPECT_EQ(Messages(errors), (std::vector<std::string>{"-1 first", "3 a", "3 b", "9 late warning (w)"}));
    for (const ParseErrors::Entry& entry : errors.GetEntries())
    {
        EXPECT_EQ(entry.platform, -1);
        EXPECT_TRUE(entry.messageDetails.empty());
        EXPECT_TRUE(entry.file.empty());
    }
}

TEST(ParseErrors, ClearingTransientEntriesKeepsTheKeptOnes)
{
    ParseErrors errors;
    ShaderKit::ReportError(errors, "transient", 1, false, false);
    ShaderKit::ReportError(errors, "kept warning", 2, true, true);
    errors.ClearTransient();
    EXPECT_EQ(Messages(errors), (std::vector<std::string>{"2 kept warning (w)"}));
    // Only a warning is left, and warnings alone do not count as errors.
    EXPECT_FALSE(errors.HasErrors());
    ShaderKit::ReportError(errors, "kept error", 3, false, true);
    errors.ClearTransient();
    EXPECT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetEntries().size(), 2u);
}
} // namespace
