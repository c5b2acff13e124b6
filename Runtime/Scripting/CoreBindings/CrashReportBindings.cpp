// VexelEngine.CrashReport's natives: the report files in the caches folder's "CrashReports"
// (Runtime/Platform/CrashReports.h), listed, read as crash-log text and deleted by file name.
// The managed class keeps the list. A report identifier names a file only when it is one
// file name: anything with a separator or "..", which could reach outside the folder, is
// refused with an error and touches no file.

#include <cmath>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/CrashReports.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The report's path, or "" after logging why the identifier names no report.
core::string ReportPath(ScriptingStringPtr identifier)
{
    const core::string name = ScriptingStringToStd(identifier);
    if (!IsSinglePathComponent(name))
    {
        ErrorString(Format("CrashReport: \"%s\" is not the file name of a report.", name.c_str()).c_str());
        return core::string();
    }
    return AppendPathName(GetCrashReportsFolderPath(), name);
}

// The file names in the folder; none when it does not exist.
ScriptingArrayPtr ReportFileNames()
{
    core::set<core::string> entries;
    ListDirectory(GetCrashReportsFolderPath(), &entries);
    core::vector<core::string> names;
    for (const core::string& entry : entries)
    {
        if (IsFileCreated(entry))
            names.push_back(GetLastPathNameComponent(entry));
    }
    return NewScriptingStringArray(names);
}

// Leaves both outputs as they are for a report that cannot be read.
void ReadReport(ScriptingStringPtr identifier, double* secondsSince1970, ScriptingStringPtr* text)
{
    const core::string path = ReportPath(identifier);
    if (path.empty())
        return;
    core::string bytes;
    CrashReportRecord record;
    if (!ReadFileToString(&bytes, path, kMaxCrashReportFileSize) || !ParseCrashReport(bytes, record))
    {
        LogPrintf("CrashReporter: failed to init crash report\n");
        return;
    }
    *secondsSince1970 = record.hasTime ? std::trunc(record.secondsSince1970) : 0.0;
    *text = NewScriptingStringFromStd(FormatCrashLogText(record));
}

bool RemoveReport(ScriptingStringPtr identifier)
{
    const core::string path = ReportPath(identifier);
    return !path.empty() && IsFileCreated(path) && DeleteFileOrDirectory(path);
}

const ScriptingClassCalls kCrashReport("VexelEngine.CrashReport");

const ScriptingInternalCall kCrashReportCalls[] = {
    kCrashReport.Call("GetReports", &ReportFileNames),
    kCrashReport.Call("GetReportData", &ReadReport),
    kCrashReport.Call("RemoveReport", &RemoveReport),
};
} // namespace

void AddCrashReportInternalCalls()
{
    AddScriptingInternalCalls(kCrashReportCalls);
}
