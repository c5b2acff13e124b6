#pragma once

// The crash reporter's stored reports: one file per crash in the folder "CrashReports" under
// the caches folder, left there for the scripts of a later run (VexelEngine.CrashReport).
// The file name is the report's identifier.
//
// Stored form, UTF-8 text of lines "<key> <value>" after the first line
// "VexelCrashReport 1":
//   incident <text>            the report's own identifier
//   time <seconds>             since 1970, decimals allowed; absent: no time stamp
//   process <text>, pid <n>    the crashed process
//   model <text>, os <text>    the device's hardware model and "<system> <version>"
//   signal <n>, code <n>       the fatal signal (required) and its code
//   address <0x hex>           the faulting address
//   thread <n>                 the crashed thread's index
//   frame <0x hex> <image> [<symbol text>]   the crashed thread's stack, innermost first
// Unknown keys are skipped. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

constexpr const char* kCrashReportsFolderName = "CrashReports";
// A report file larger than this is not read.
constexpr int64_t kMaxCrashReportFileSize = 1 << 20;
// Frames past this many are refused as corrupt.
constexpr size_t kMaxCrashReportFrames = 512;

struct CrashReportFrame
{
    uint64_t address = 0;
    core::string image;
    // The symbol and the offset into it as the reporter wrote them ("PlayerLoop + 52"); may
    // be empty.
    core::string symbol;
};

struct CrashReportRecord
{
    core::string incident;
    bool hasTime = false;
    double secondsSince1970 = 0.0;
    core::string process;
    int32_t processID = 0;
    core::string hardwareModel;
    core::string osVersion;
    int32_t signal = 0;
    int32_t signalCode = 0;
    uint64_t faultAddress = 0;
    int32_t crashedThread = 0;
    core::vector<CrashReportFrame> frames;
};

// The caches folder's "CrashReports".
core::string GetCrashReportsFolderPath();

// False for anything that is not a whole report: a wrong first line, a line without a key
// and a value, a number that does not read whole or lies out of range (a time outside
// 0 .. 253402300799, the last second of year 9999), too many frames, no signal.
bool ParseCrashReport(core::string_view text, CrashReportRecord& record);
// The stored form of a record; line breaks inside text values become blanks, so what is
// written always parses back.
core::string FormatCrashReport(const CrashReportRecord& record);
// The report as crash-log text: the header block (incident, model, process, date in UTC,
// system, exception type and codes, crashed thread), then the crashed thread's frames.
core::string FormatCrashLogText(const CrashReportRecord& record);
