// Script fields of behaviours set by the builder: a prefab built at build time by the tool
// (Data/ScriptFields.vdesc) loaded by the player and read back by the script's own class,
// and the errors of descriptions that set script fields wrongly, from the tool's process.
// The player's start is one-way per process: that case runs in a child process of its own.

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
const std::string kScriptFolder = VEXEL_SCRIPT_FIELDS_FOLDER;
NullGfxDevice g_Device;

// The holder's fields as its class's FieldReadback.Describe gives them.
std::string DescribeHolder(int32_t pathID)
{
    const core::string shared = AppendPathName(kScriptFolder.c_str(), "sharedassets0.assets");
    PersistentManager& persistent = GetPersistentManager();
    Object* object = persistent.LoadObject(persistent.PathAndLocalIDToInstanceID(shared, pathID));
    MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(object);
    CHILD_CHECK(behaviour != nullptr && behaviour->GetInstance() != nullptr);
    MonoClass* readback =
        FindMonoManager()->FindScriptClass("FieldReadback", "BuilderTests", "GameScripts.dll");
    CHILD_CHECK(readback != nullptr);
    MonoMethod* describe = FindScriptingClassMethod(readback, "Describe", 1);
    CHILD_CHECK(describe != nullptr);
    void* arguments[] = {behaviour->GetInstance()};
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(describe, nullptr, arguments, &exception);
    CHILD_CHECK(exception == nullptr && result != nullptr);
    return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
}

TEST(ScriptFieldsDeathTest, ThePlayerReadsTheFieldsThePrefabWasBuiltWith)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            const core::string managed = AppendPathName(kScriptFolder.c_str(), kManagedFolderName);
            InstallEngineModuleStartups();
            CHILD_CHECK(InitializeScriptingRuntime({managed}, managed));
            CHILD_CHECK(PlayerInitEngineNoGraphics(kScriptFolder, kScriptFolder));
            // The second start loads the global managers, the scripting host and its
            // assemblies among them.
            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            const std::string holder = DescribeHolder(3);
            const std::string partner = DescribeHolder(4);
            std::fprintf(stderr, "%s\n%s\n", holder.c_str(), partner.c_str());
            CHILD_CHECK(holder == "count=7 title=Hello, fields numbers=1,-2,300 tags=red,,blue owner=Holder "
                                  "partner=42 untouched=5");
            // Fields a description leaves alone keep the values the class starts them with.
            CHILD_CHECK(partner == "count=42 title= numbers= tags= owner=null partner=null untouched=5");
            // A behaviour that sets no field was written with its script's whole layout.
            const std::string quiet = DescribeHolder(5);
            CHILD_CHECK(quiet == "count=0 title= numbers= tags= owner=null partner=null untouched=5");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The tool on one description in a folder of its own, with the built folder's assemblies;
// its exit status and first error line.
int RunTool(const TemporaryFolder& folder, const std::string& description, const std::string& scriptFolder,
            std::string& firstError)
{
    std::ofstream(folder.Child("bad.vdesc")) << description;
    std::string command = std::string(VEXEL_DATA_BUILDER_TOOL) + " --quiet --output " + folder.Child("Data");
    if (!scriptFolder.empty())
        command += " --scripts " + scriptFolder;
    command += " " + folder.Child("bad.vdesc") + " >/dev/null 2>" + folder.Child("errors.txt");
    const int status = std::system(command.c_str());
    std::ifstream errors(folder.Child("errors.txt"));
    std::getline(errors, firstError);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A script asset and a behaviour of it; the behaviour's own lines follow.
std::string Behaviour(const char* assembly, const char* className, const std::string& fields)
{
    return std::string("file \"prefab.assets\"\n"
                       "object MonoScript script\n"
                       "    m_ClassName = \"") +
           className + "\"\n    m_Namespace = \"BuilderTests\"\n    m_AssemblyName = \"" + assembly +
           "\"\n"
           "object MonoBehaviour holder\n"
           "    m_Script = &script\n" +
           fields;
}

TEST(ScriptFieldErrors, AreReportedWithTheObjectAndTheFieldAndNothingIsWritten)
{
    struct Case
    {
        const char* name;
        std::string description;
        bool withScripts;
        // The error line after "<description>:".
        std::string expected;
    };
    const std::string managed = kScriptFolder + "/Managed";
    const Case cases[] = {
        {"unknown field", Behaviour("GameScripts.dll", "FieldHolder", "    count = 1\n    speed = 2\n"), true,
         "9: the MonoBehaviour 'holder' (script 'BuilderTests.FieldHolder'): 'MonoBehaviour' has no field "
         "'speed'"},
        {"string for an int", Behaviour("GameScripts.dll", "FieldHolder", "    count = \"many\"\n"), true,
         "8: the MonoBehaviour 'holder' (script 'BuilderTests.FieldHolder'): 'count' (int) cannot be set "
         "from "
         "a string"},
        {"number in a list of strings",
         Behaviour("GameScripts.dll", "FieldHolder", "    tags = [\"a\", 2]\n"), true,
         "8: the MonoBehaviour 'holder' (script 'BuilderTests.FieldHolder'): 'tags[1]' (string) cannot be "
         "set "
         "from a number"},
        {"number for a reference", Behaviour("GameScripts.dll", "FieldHolder", "    owner = 3\n"), true,
         "8: the MonoBehaviour 'holder' (script 'BuilderTests.FieldHolder'): 'owner' (PPtr<$GameObject>) "
         "cannot be set from a number"},
        {"missing assembly", Behaviour("Missing.dll", "FieldHolder", "    count = 1\n"), true,
         "8: the script fields of the MonoBehaviour 'holder' need the assembly \"Missing.dll\" of the script "
         "'BuilderTests.FieldHolder', which is not in " +
             managed},
        {"missing class", Behaviour("GameScripts.dll", "NoSuchHolder", "    count = 1\n"), true,
         "7: the script class 'BuilderTests.NoSuchHolder' of the MonoBehaviour 'holder' is not in "
         "\"GameScripts.dll\""},
        {"no script", "file \"prefab.assets\"\nobject MonoBehaviour holder\n    count = 1\n", true,
         "3: the MonoBehaviour 'holder' has no field 'count' and names no script (m_Script) that could give "
         "it"},
    };
    for (const Case& test : cases)
    {
        TemporaryFolder folder;
        std::string error;
        EXPECT_EQ(1,
                  RunTool(folder, test.description, test.withScripts ? kScriptFolder : std::string(), error))
            << test.name;
        EXPECT_EQ(folder.Child("bad.vdesc") + ":" + test.expected, error) << test.name;
        EXPECT_FALSE(IsFileCreated(folder.Child("Data/prefab.assets").c_str())) << test.name;
    }
}

TEST(ScriptFieldErrors, AnOutputFolderWithoutAssembliesIsNamed)
{
    TemporaryFolder folder;
    std::string error;
    EXPECT_EQ(1, RunTool(folder, Behaviour("GameScripts.dll", "FieldHolder", "    count = 1\n"), "", error));
    EXPECT_EQ(folder.Child("bad.vdesc") +
                  ":8: the script fields of the MonoBehaviour 'holder' need the assembly "
                  "\"GameScripts.dll\" of the script 'BuilderTests.FieldHolder', which is "
                  "not in " +
                  folder.Child("Data") + "/Managed",
              error);
}

TEST(ScriptFieldErrors, ABehaviourWithOnlyItsOwnFieldsNeedsNoAssemblies)
{
    TemporaryFolder folder;
    std::string error;
    EXPECT_EQ(0, RunTool(folder, Behaviour("Missing.dll", "FieldHolder", "    m_Enabled = 1\n"), "", error))
        << error;
    EXPECT_TRUE(IsFileCreated(folder.Child("Data/prefab.assets").c_str()));
}

TEST(ScriptFieldBuilds, AGoodBuildThatStartsTheRuntimePrintsOnlyItsSummary)
{
    // The runtime's start and its assembly load keep their notices to themselves.
    TemporaryFolder folder;
    std::ofstream(folder.Child("good.vdesc"))
        << Behaviour("GameScripts.dll", "FieldHolder", "    count = 1\n");
    const std::string command = std::string(VEXEL_DATA_BUILDER_TOOL) + " --output " + folder.Child("Data") +
                                " --scripts " + kScriptFolder + " " + folder.Child("good.vdesc") + " >" +
                                folder.Child("out.txt") + " 2>" + folder.Child("errors.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::stringstream out, errors;
    out << std::ifstream(folder.Child("out.txt")).rdbuf();
    errors << std::ifstream(folder.Child("errors.txt")).rdbuf();
    const std::string printed = out.str();
    EXPECT_EQ(printed.rfind("Data builder: 1 files, ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(errors.str(), "");
}

// The stored bytes of the script behaviour at the path ID of a built file (any path ID for
// 0); 0 when there is none.
uint32_t StoredBehaviourSize(const std::string& path, int32_t pathID = 0)
{
    SerializedFile file;
    if (!file.Open(path.c_str(), ResourceImageGroup(), kSerializedFileBlockSize, 4, kTransferPlayerData))
        return 0;
    for (const SerializedObjectEntry& entry : file.GetObjects())
        if (entry.classID == 114 && (pathID == 0 || entry.pathID == pathID))
            return entry.byteSize;
    return 0;
}

TEST(ScriptFieldLayouts, ABehaviourThatSetsNoFieldsIsStoredAsThePlayerWillReadIt)
{
    // Where no description sets script fields, a behaviour whose script the assemblies give
    // still carries the script's whole layout (as the fixture's field-less behaviour @5 in a
    // folder that sets fields); one whose assembly or class is missing, which the player
    // cannot bind either, only its own fields.
    const uint32_t withLayout = StoredBehaviourSize(kScriptFolder + "/sharedassets0.assets", 5);
    struct Case
    {
        const char* name;
        const char* assembly;
        const char* className;
        bool withScripts;
        bool expectLayout;
    };
    const Case cases[] = {
        {"script in the assemblies", "GameScripts.dll", "FieldHolder", true, true},
        {"assembly missing", "Missing.dll", "FieldHolder", true, false},
        {"class missing", "GameScripts.dll", "NoSuchHolder", true, false},
        {"no assemblies", "GameScripts.dll", "FieldHolder", false, false},
    };
    uint32_t ownFieldsOnly = 0;
    for (const Case& test : cases)
    {
        TemporaryFolder folder;
        std::string error;
        ASSERT_EQ(0, RunTool(folder, Behaviour(test.assembly, test.className, "    m_Enabled = 1\n"),
                             test.withScripts ? kScriptFolder : std::string(), error))
            << test.name << ": " << error;
        const uint32_t size = StoredBehaviourSize(folder.Child("Data/prefab.assets"));
        if (test.expectLayout)
            EXPECT_EQ(withLayout, size) << test.name;
        else
        {
            if (ownFieldsOnly == 0)
                ownFieldsOnly = size;
            EXPECT_EQ(ownFieldsOnly, size) << test.name;
            EXPECT_LT(size, withLayout) << test.name;
        }
    }
}
// A file that describes its scripting host between behaviours with script fields: the
// described host is only written, and the builder's own host still binds the later scripts.
TEST(ScriptFieldLayouts, BehavioursAroundTheirFilesScriptingHostAreBuilt)
{
    const auto script = [](const char* name)
    {
        return std::string("object MonoScript ") + name +
               "\n"
               "    m_ClassName = \"FieldHolder\"\n"
               "    m_Namespace = \"BuilderTests\"\n"
               "    m_AssemblyName = \"GameScripts.dll\"\n";
    };
    const auto behaviour = [](const char* name, const char* scriptName)
    {
        return std::string("object MonoBehaviour ") + name + "\n    m_Script = &" + scriptName +
               "\n    count = 7\n";
    };
    const std::string description = "file \"mainData\"\n" + script("first") + behaviour("before", "first") +
                                    "object MonoManager scripting\n"
                                    "    m_AssemblyNames = [\"VexelEngine.dll\", \"VexelEditor.dll\", "
                                    "\"GameScripts.dll\"]\n" +
                                    script("second") + behaviour("after", "second");
    TemporaryFolder folder;
    std::string error;
    EXPECT_EQ(0, RunTool(folder, description, kScriptFolder, error)) << error;
    EXPECT_GT(StoredBehaviourSize(folder.Child("Data/mainData")), 0u);
}

} // namespace
