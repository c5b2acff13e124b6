// VexelEngine.CrashReport over the report files in the caches folder's "CrashReports": the
// list read once, oldest first, unreadable reports kept without time or text, deletion by
// file name, and identifiers that could reach outside the folder refused.

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Platform/CrashReports.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using Texts = std::vector<std::string>;

// The platform's folders under a folder of the test's own, its CrashReports made.
class CrashReportFolder
{
public:
    CrashReportFolder()
    {
        // The home has to be set first, because Reports() derives its path from it.
        SetPlatformHomeFolder(m_Home.Path());
        EXPECT_TRUE(CreateDirectoryRecursive(Reports()));
    }
    // The body runs before m_Home is destroyed, so the platform stops using the folder before it
    // goes away.
    ~CrashReportFolder() { SetPlatformHomeFolder(""); }

    std::string Reports() const { return GetCrashReportsFolderPath().c_str(); }
    std::string Caches() const { return GetCachesFolderPath().c_str(); }

    void Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the test goes on.
        std::ofstream(Reports() + "/" + name) << text;
    }

    // Goes through the platform's own formatter, so the bindings read the format that real reports
    // have.
    void WriteReport(const std::string& name, const char* incident, bool hasTime, double seconds) const
    {
        CrashReportRecord record;
        record.incident = incident;
        record.hasTime = hasTime;
        record.secondsSince1970 = seconds;
        record.signal = 11;
        Write(name, FormatCrashReport(record).c_str());
    }

private:
    TemporaryFolder m_Home{"vexel-crash-reports"};
};

// By name the order would be a, b, broken, c; by time it is C, A, B. The expected lists therefore
// show which key sorts them. The broken file has no time at all.
void WriteSampleReports(const CrashReportFolder& folder)
{
    folder.WriteReport("b.crash", "B", true, 1700000200.5);
    folder.WriteReport("a.crash", "A", true, 1600000000.0);
    folder.WriteReport("c.crash", "C", true, 1000.0);
    folder.Write("broken.crash", "not a report\n");
    // Folders in the folder are no reports.
    mkdir((folder.Reports() + "/nested").c_str(), 0755);
}
} // namespace

TEST(CrashReportBindings, WithoutTheFolderThereAreNoReports)
{
    // CrashReportFolder would create the reports folder, so this test sets the home by hand.
    TemporaryFolder home("vexel-crash-reports");
    SetPlatformHomeFolder(home.Path());
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("CrashReportCases", "Reports")), (Texts{"newest null"}));
    // Undone while the temporary folder still exists.
    SetPlatformHomeFolder("");
}

TEST(CrashReportBindings, ReportsAreReadOnceOldestFirstAndUnreadableOnesKeepNoTimeOrText)
{
    CrashReportFolder folder;
    WriteSampleReports(folder);
    StartCoreBindingRuntime();
    LogCapture log;
    // The unreadable report shows the start of 1970 and sorts first. C's 1000 seconds are 16
    // minutes 40 seconds, and the half second of B's time is dropped.
    const Texts reports{"1970-01-01 00:00:00.000 null", "1970-01-01 00:16:40.000 Incident Identifier: C",
                        "2020-09-13 12:26:40.000 Incident Identifier: A",
                        // Whole seconds only.
                        "2023-11-14 22:16:40.000 Incident Identifier: B"};
    Texts expected = reports;
    expected.push_back("newest " + reports.back());
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("CrashReportCases", "Reports")), expected);
    // One line for the one broken file; the folder "nested" is passed over without a complaint.
    EXPECT_EQ(log.Console(), "CrashReporter: failed to init crash report\n");

    // A report written after the list was read is not in it.
    folder.WriteReport("d.crash", "D", true, 1800000000.0);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("CrashReportCases", "Reports")), expected);
    // Still a single line: reading the broken file again would have added a second.
    EXPECT_EQ(log.Console(), "CrashReporter: failed to init crash report\n");
}

TEST(CrashReportBindings, DeletingRemovesTheFileAndOnlyThenTheReport)
{
    CrashReportFolder folder;
    WriteSampleReports(folder);
    StartCoreBindingRuntime();
    const Texts remaining = FixtureTexts(CallCoreBindingFixture("CrashReportCases", "DeleteOldest"));
    // Three reports and the closing "newest" line; the broken report was the oldest and is gone.
    ASSERT_EQ(remaining.size(), 4u);
    EXPECT_EQ(remaining[0], "1970-01-01 00:16:40.000 Incident Identifier: C");
    EXPECT_FALSE(IsFileCreated(folder.Reports() + "/broken.crash"));

    // A file that went already cannot be deleted: its report stays.
    DeleteFileOrDirectory(folder.Reports() + "/a.crash");
    // B and C lose their files and their entries, while A, whose file could not be deleted, stays
    // and so becomes the newest as well.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("CrashReportCases", "DeleteAll")),
              (Texts{"2020-09-13 12:26:40.000 Incident Identifier: A",
                     "newest 2020-09-13 12:26:40.000 Incident Identifier: A"}));
    EXPECT_FALSE(IsFileCreated(folder.Reports() + "/b.crash"));
    EXPECT_FALSE(IsFileCreated(folder.Reports() + "/c.crash"));
    EXPECT_TRUE(IsDirectoryCreated(folder.Reports() + "/nested"));
}

TEST(CrashReportBindings, IdentifiersThatAreNoFileNameOfTheFolderTouchNoFile)
{
    CrashReportFolder folder;
    // One victim lies beside the reports folder and a report of the same name lies in it. A name
    // cut down to its last part, as "../victim" to "victim", would hit the second instead of being
    // refused.
    const std::string victim = folder.Caches() + "/victim";
    std::ofstream(victim) << "keep me";
    folder.WriteReport("victim", "V", true, 5.0);
    StartCoreBindingRuntime();
    const char* names[] = {"../victim", "..", ".", "", "nested/victim", victim.c_str()};
    // The managed array needs its element class when it is made, and each slot is then filled with
    // a managed string.
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().string, std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        SetScriptingArrayObjectElement(array, i,
                                       reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(names[i])));
    // An object argument goes in as the object pointer itself, not as the address of a variable
    // holding it.
    void* arguments[] = {array};
    LogCapture log;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("CrashReportCases", "OutsideNames", arguments)),
              Texts(std::size(names), "False 7 kept"));
    Texts errors;
    for (const char* name : names)
    {
        const std::string refused =
            std::string("CrashReport: \"") + name + "\" is not the file name of a report.";
        // Each name is refused twice in a row, so the six names give twelve lines in order.
        errors.insert(errors.end(), {refused, refused});
    }
    EXPECT_EQ(log.Texts(), errors);
    EXPECT_TRUE(IsFileCreated(victim));
    EXPECT_TRUE(IsFileCreated(folder.Reports() + "/victim"));
    // The broken report in the other tests is reported under this prefix, so its absence shows
    // that no refused name got as far as being parsed.
    EXPECT_EQ(log.Console().find("CrashReporter"), std::string::npos);
}
