#include "Runtime/Platform/CrashReports.h"

#include <signal.h>
#include <string.h>

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <ctime>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr core::string_view kFirstLine = "VexelCrashReport 1";
// 9999-12-31 23:59:59 UTC: the last second a script's date can hold.
constexpr double kLastSecond = 253402300799.0;

template <class Integer> bool ReadInteger(core::string_view text, Integer& value, int base = 10)
{
    const char* last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), last, value, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == last;
}

bool ReadHex(core::string_view text, uint64_t& value)
{
    if (!text.starts_with("0x"))
        return false;
    return ReadInteger(text.substr(2), value, 16);
}

bool ReadTime(core::string_view text, double& seconds)
{
    const char* last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), last, seconds);
    // The comparisons are false for not-a-number.
    return !text.empty() && result.ec == std::errc() && result.ptr == last && seconds >= 0.0 &&
           seconds <= kLastSecond;
}

// "<address> <image> [<symbol text>]".
bool ReadFrame(core::string_view text, CrashReportFrame& frame)
{
    const size_t addressEnd = text.find(' ');
    if (addressEnd == core::string_view::npos || !ReadHex(text.substr(0, addressEnd), frame.address))
        return false;
    text.remove_prefix(addressEnd + 1);
    const size_t imageEnd = text.find(' ');
    frame.image = text.substr(0, imageEnd);
    frame.symbol = imageEnd == core::string_view::npos ? core::string_view() : text.substr(imageEnd + 1);
    return !frame.image.empty();
}

bool ReadLine(core::string_view key, core::string_view value, CrashReportRecord& record, bool& hasSignal)
{
    if (key == "incident")
        record.incident = value;
    else if (key == "time")
    {
        record.hasTime = ReadTime(value, record.secondsSince1970);
        return record.hasTime;
    }
    else if (key == "process")
        record.process = value;
    else if (key == "pid")
        return ReadInteger(value, record.processID);
    else if (key == "model")
        record.hardwareModel = value;
    else if (key == "os")
        record.osVersion = value;
    else if (key == "signal")
    {
        hasSignal = ReadInteger(value, record.signal);
        return hasSignal;
    }
    else if (key == "code")
        return ReadInteger(value, record.signalCode);
    else if (key == "address")
        return ReadHex(value, record.faultAddress);
    else if (key == "thread")
        return ReadInteger(value, record.crashedThread);
    else if (key == "frame")
    {
        if (record.frames.size() >= kMaxCrashReportFrames)
            return false;
        CrashReportFrame frame;
        if (!ReadFrame(value, frame))
            return false;
        record.frames.push_back(std::move(frame));
    }
    return true;
}

// A text value on one line.
core::string OneLine(core::string_view text)
{
    core::string line(text);
    for (char& c : line)
    {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// A frame's image is one word of the stored line.
core::string OneWord(core::string_view text)
{
    core::string word = OneLine(text);
    for (char& c : word)
    {
        if (c == ' ')
            c = '_';
    }
    return word.empty() ? core::string("?") : word;
}

core::string SignalName(int32_t signal)
{
    const char* abbreviation = sigabbrev_np(signal);
    return abbreviation != nullptr ? Format("SIG%s", abbreviation) : Format("signal %d", signal);
}

core::string DateText(const CrashReportRecord& record)
{
    if (!record.hasTime)
        return "unknown";
    const auto whole = static_cast<time_t>(record.secondsSince1970);
    const auto milliseconds =
        static_cast<int>((record.secondsSince1970 - static_cast<double>(whole)) * 1000.0);
    tm utc{};
    gmtime_r(&whole, &utc);
    char date[32];
    strftime(date, sizeof(date), "%Y-%m-%d %H:%M:%S", &utc);
    return Format("%s.%03d +0000", date, milliseconds);
}
} // namespace

core::string GetCrashReportsFolderPath()
{
    return AppendPathName(GetCachesFolderPath(), kCrashReportsFolderName);
}

bool ParseCrashReport(core::string_view text, CrashReportRecord& record)
{
    record = CrashReportRecord();
    size_t lineEnd = text.find('\n');
    if (text.substr(0, lineEnd) != kFirstLine)
        return false;
    bool hasSignal = false;
    while (lineEnd != core::string_view::npos)
    {
        text.remove_prefix(lineEnd + 1);
        lineEnd = text.find('\n');
        const core::string_view line = text.substr(0, lineEnd);
        if (line.empty())
            continue;
        const size_t keyEnd = line.find(' ');
        if (keyEnd == 0 || keyEnd == core::string_view::npos ||
            !ReadLine(line.substr(0, keyEnd), line.substr(keyEnd + 1), record, hasSignal))
            return false;
    }
    return hasSignal;
}

core::string FormatCrashReport(const CrashReportRecord& record)
{
    core::string text(kFirstLine);
    const auto line = [&text](const char* key, core::string_view value)
    { text.append("\n").append(key).append(" ").append(OneLine(value)); };
    line("incident", record.incident);
    if (record.hasTime)
        line("time", Format("%.3f", record.secondsSince1970));
    line("process", record.process);
    line("pid", Format("%d", record.processID));
    line("model", record.hardwareModel);
    line("os", record.osVersion);
    line("signal", Format("%d", record.signal));
    line("code", Format("%d", record.signalCode));
    line("address", Format("0x%" PRIx64, record.faultAddress));
    line("thread", Format("%d", record.crashedThread));
    for (const CrashReportFrame& frame : record.frames)
    {
        core::string value = Format("0x%" PRIx64 " ", frame.address);
        value.append(OneWord(frame.image));
        if (!frame.symbol.empty())
            value.append(" ").append(frame.symbol);
        line("frame", value);
    }
    text.append("\n");
    return text;
}

core::string FormatCrashLogText(const CrashReportRecord& record)
{
    core::string text;
    text += "Incident Identifier: " + record.incident + "\n";
    text += "Hardware Model:      " + record.hardwareModel + "\n";
    text += Format("Process:             %s [%d]\n", record.process.c_str(), record.processID);
    text += "Date/Time:           " + DateText(record) + "\n";
    text += "OS Version:          " + record.osVersion + "\n";
    text += "\n";
    text += "Exception Type:      " + SignalName(record.signal) + "\n";
    text += Format("Exception Codes:     %d at 0x%016" PRIx64 "\n", record.signalCode, record.faultAddress);
    text += Format("Crashed Thread:      %d\n", record.crashedThread);
    text += "\n";
    text += Format("Thread %d Crashed:\n", record.crashedThread);
    for (size_t i = 0; i < record.frames.size(); ++i)
    {
        const CrashReportFrame& frame = record.frames[i];
        text += Format("%-4zu%-32s0x%016" PRIx64, i, frame.image.c_str(), frame.address);
        if (!frame.symbol.empty())
            text += " " + frame.symbol;
        text += "\n";
    }
    return text;
}
