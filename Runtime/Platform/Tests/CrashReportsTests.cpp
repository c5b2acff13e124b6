// The crash reporter's stored reports: what the writer stores reads back whole, anything
// that is not a whole report is refused, and a report renders as crash-log text.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Platform/CrashReports.h"

namespace
{
// A report with its fields filled in, shared by the round trip and the rendering test. The time's
// fraction .25 is exact in binary, so it can be compared without a tolerance, and the second frame
// has no symbol to cover that form.
CrashReportRecord SampleReport()
{
    CrashReportRecord record;
    record.incident = "4D1E7C52-0F3A-4B8E-9C61-2A5D8E3F7B10";
    record.hasTime = true;
    record.secondsSince1970 = 1700000000.25;
    record.process = "Vexel";
    record.processID = 4242;
    record.hardwareModel = "iPhone5,1";
    record.osVersion = "iPhone OS 8.0";
    record.signal = 11;
    record.signalCode = 1;
    record.faultAddress = 0x10;
    record.crashedThread = 0;
    record.frames = {{0x4011a0, "Vexel", "PlayerLoop(bool) + 52"}, {0x7f0011223344, "libc.so.6", ""}};
    return record;
}

// Puts the format's first line in front, so that a case lists only the lines it is about.
std::string Stored(const char* lines)
{
    return std::string("VexelCrashReport 1\n") + lines;
}
} // namespace

TEST(CrashReports, WhatIsWrittenReadsBack)
{
    CrashReportRecord written = SampleReport();
    // Line breaks inside values would end their line: they become blanks.
    written.process = "Vex\nel";
    // Tests two replacements in one frame: the blank in the image would otherwise split the field,
    // and the carriage return would end the line. The symbol is the last field of its line, so its
    // own blanks can stay.
    written.frames.push_back({0x1, "My Game", "Update\r"});
    CrashReportRecord read;
    ASSERT_TRUE(ParseCrashReport(FormatCrashReport(written), read));
    EXPECT_EQ(read.incident, written.incident);
    EXPECT_TRUE(read.hasTime);
    EXPECT_EQ(read.secondsSince1970, 1700000000.25);
    EXPECT_EQ(read.process, "Vex el");
    EXPECT_EQ(read.processID, 4242);
    EXPECT_EQ(read.hardwareModel, "iPhone5,1");
    EXPECT_EQ(read.osVersion, "iPhone OS 8.0");
    EXPECT_EQ(read.signal, 11);
    EXPECT_EQ(read.signalCode, 1);
    EXPECT_EQ(read.faultAddress, 0x10u);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[0].address, 0x4011a0u);
    EXPECT_EQ(read.frames[0].image, "Vexel");
    EXPECT_EQ(read.frames[0].symbol, "PlayerLoop(bool) + 52");
    EXPECT_EQ(read.frames[1].image, "libc.so.6");
    EXPECT_EQ(read.frames[1].symbol, "");
    // A frame's image is one word of its line.
    EXPECT_EQ(read.frames[2].image, "My_Game");
    EXPECT_EQ(read.frames[2].symbol, "Update ");
}

TEST(CrashReports, TheLeastReportIsItsSignalAndUnknownKeysAreSkipped)
{
    CrashReportRecord read;
    // The signal is the one key a report cannot do without. The unknown "build" line and the empty
    // line at the end must not make the parse fail.
    ASSERT_TRUE(ParseCrashReport(Stored("signal 6\nbuild 1234 abc\n\n"), read));
    EXPECT_EQ(read.signal, 6);
    EXPECT_FALSE(read.hasTime);
    EXPECT_TRUE(read.frames.empty());
    // Without a final line break.
    EXPECT_TRUE(ParseCrashReport(Stored("time 0\nsignal 6"), read));
    // Time 0 is a valid time, so its presence is kept in a flag of its own and not read from the
    // value.
    EXPECT_TRUE(read.hasTime);
}

TEST(CrashReports, WhatIsNotAWholeReportIsRefused)
{
    std::string tooManyFrames = Stored("signal 11\n");
    // The <= adds one frame more than the limit. Each line is valid by itself, so only their
    // number can be the reason for refusal.
    for (size_t i = 0; i <= kMaxCrashReportFrames; ++i)
        tooManyFrames += "frame 0x1 Vexel\n";
    // Apart from the header cases, the empty text and the missing signal, each text pairs a valid
    // header with one broken line. The numeric limits are hit exactly: 4294967296 is 2 to the
    // 32nd, 0x1 with sixteen zeros is 2 to the 64th, and 253402300800 is the first second of the
    // year 10000 in UTC. Two blanks after a frame's address leave an empty image between them.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another format", "VexelCrashReport 2\nsignal 11\n"},
        {"first line with more", "VexelCrashReport 1 \nsignal 11\n"},
        {"no signal", Stored("time 12\n")},
        {"a key without a value", Stored("signal 11\nprocess\n")},
        {"a line without a key", Stored("signal 11\n 5\n")},
        {"a signal that is no number", Stored("signal eleven\n")},
        {"a number with a tail", Stored("signal 11x\n")},
        {"a signal beyond 32 bits", Stored("signal 4294967296\n")},
        {"an address without 0x", Stored("signal 11\naddress 10\n")},
        {"an address beyond 64 bits", Stored("signal 11\naddress 0x10000000000000000\n")},
        {"a negative time", Stored("signal 11\ntime -1\n")},
        {"a time after year 9999", Stored("signal 11\ntime 253402300800\n")},
        {"a time that is not a number", Stored("signal 11\ntime nan\n")},
        {"a frame without an image", Stored("signal 11\nframe 0x10\n")},
        {"a frame with an empty image", Stored("signal 11\nframe 0x10  Update\n")},
        {"a frame whose address is no number", Stored("signal 11\nframe main Vexel\n")},
        {"too many frames", tooManyFrames},
    };
    for (const auto& c : cases)
    {
        // A new record for each case, so nothing read from an earlier text is left in it.
        CrashReportRecord read;
        EXPECT_FALSE(ParseCrashReport(c.text, read)) << c.name;
    }
    // The last second of the year 9999 is accepted, which pins the limit between this value and
    // the refused one above, a second later.
    CrashReportRecord read;
    EXPECT_TRUE(ParseCrashReport(Stored("signal 11\ntime 253402300799\n"), read));
}

TEST(CrashReports, AReportRendersAsCrashLogText)
{
    // Compared as a whole, so spacing and line order count too. 1700000000.25 seconds become
    // 22:13:20.250 in UTC, signal 11 gets its name, and addresses are padded to 16 hex digits. The
    // frame without a symbol ends right after its address, with no blank behind it.
    EXPECT_EQ(FormatCrashLogText(SampleReport()),
              "Incident Identifier: 4D1E7C52-0F3A-4B8E-9C61-2A5D8E3F7B10\n"
              "Hardware Model:      iPhone5,1\n"
              "Process:             Vexel [4242]\n"
              "Date/Time:           2023-11-14 22:13:20.250 +0000\n"
              "OS Version:          iPhone OS 8.0\n"
              "\n"
              "Exception Type:      SIGSEGV\n"
              "Exception Codes:     1 at 0x0000000000000010\n"
              "Crashed Thread:      0\n"
              "\n"
              "Thread 0 Crashed:\n"
              "0   Vexel                           0x00000000004011a0 PlayerLoop(bool) + 52\n"
              "1   libc.so.6                       0x00007f0011223344\n");
    // Left at its defaults except for the signal: a report without a time says "unknown", and a
    // signal without a known name is shown by its number.
    CrashReportRecord undated;
    undated.signal = 99;
    const core::string text = FormatCrashLogText(undated);
    EXPECT_NE(text.find("Date/Time:           unknown\n"), core::string::npos) << text;
    EXPECT_NE(text.find("Exception Type:      signal 99\n"), core::string::npos) << text;
}
