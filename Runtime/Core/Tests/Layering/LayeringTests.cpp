// The dependency rule over the whole tree, against the link graph of the project's targets
// (written by configuring, see CMakeLists.txt):
// - An include of another library's header is an include of a library the includer links,
//   directly or through others.
// - A hook table is an upward call: every library that installs one (HookSlot<T>::Install)
//   links every library that reads it (HookSlot<T>::Get), and is none of them. A reader at
//   or above the installer would call the installer's code directly instead.
// - The managed runtime's C API is the bridge's (Runtime/Mono/): all other code, tests and
//   benchmarks included, calls the bridge's helpers, never a mono_ function itself, except
//   the few programs whose subject is the runtime itself (kRawRuntimeSubjects).

#include <gtest/gtest.h>

#include <cctype>

#include "LinkGraph.h"

using namespace layering;

namespace
{
class Layering : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Graph = new LinkGraph(ReadLinkGraph());
        s_Sources = new std::vector<SourceFile>(ReadSources());
    }
    static void TearDownTestSuite()
    {
        delete s_Graph;
        delete s_Sources;
    }

    static LinkGraph* s_Graph;
    static std::vector<SourceFile>* s_Sources;
};

LinkGraph* Layering::s_Graph = nullptr;
std::vector<SourceFile>* Layering::s_Sources = nullptr;

bool IsIdentifierCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The managed runtime's function the line calls, or empty: "mono_" opening a name that a
// parenthesis follows.
std::string RawRuntimeCall(const std::string& line)
{
    for (size_t at = line.find("mono_"); at != std::string::npos; at = line.find("mono_", at + 1))
    {
        if (at > 0 && IsIdentifierCharacter(line[at - 1]))
            continue;
        size_t end = at;
        while (end < line.size() && IsIdentifierCharacter(line[end]))
            ++end;
        size_t next = end;
        while (next < line.size() && line[next] == ' ')
            ++next;
        if (next < line.size() && line[next] == '(')
            return line.substr(at, end - at);
    }
    return {};
}

// The sources whose subject is the managed runtime itself, with why.
const std::set<std::string> kRawRuntimeSubjects = {
    // The runtime's bare start, the peer of the engine's.
    "Benchmarks/StartupBenchmark.cpp",
    // The runtime's own unmanaged thunk, the peer of the bridge's call.
    "Benchmarks/ScriptingBenchmark.cpp",
    // The runtime's profiler, counting the internal calls a frame makes.
    "Benchmarks/UIKitCallCountBenchmark.cpp",
    // A managed heap built by hand (arrays and fields) for the liveness walk.
    "Benchmarks/LivenessBenchmark.cpp",
    // Stand-in internal calls registered with the runtime over the engine's own tables.
    "Benchmarks/UIKitTextInputBenchmark.cpp",
    "Runtime/Platform/Device/Tests/PluginMessageQueueTests.cpp",
    // The walk of the assemblies' metadata for every internal call they declare.
    "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCompletenessTests.cpp",
    "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h",
    // This check's own cases.
    "Runtime/Core/Tests/Layering/LayeringTests.cpp",
};

bool MayCallTheRuntime(const fs::path& relative)
{
    const std::string path = relative.generic_string();
    return path.rfind("Runtime/Mono/", 0) == 0 || kRawRuntimeSubjects.count(path) != 0;
}
} // namespace

TEST_F(Layering, TheLinkGraphAndTheTreeAreRead)
{
    ASSERT_GT(s_Graph->folders.size(), 30u);
    ASSERT_GT(s_Sources->size(), 1000u);
    EXPECT_EQ(s_Graph->Owners("Runtime/Graphics/Camera/Camera.h"), std::vector<std::string>{"VexelCamera"});
    EXPECT_TRUE(s_Graph->Owners("Runtime/Graphics/Camera/Tests/CullingTests.cpp").empty());
    EXPECT_TRUE(s_Graph->Reaches({"VexelCamera"}, {"VexelCore"}));
    EXPECT_FALSE(s_Graph->Reaches({"VexelCore"}, {"VexelCamera"}));
    EXPECT_TRUE(s_Graph->isExecutable["VexelPlayer"]);
    EXPECT_EQ(s_Graph->Level("VexelCore"), 0);
    EXPECT_EQ(s_Graph->Level("VexelObjects"), 1);
}

TEST_F(Layering, IncludesReachOnlyLinkedLibraries)
{
    const fs::path root = VEXEL_SOURCE_DIR;
    std::vector<std::string> breaches;
    for (const SourceFile& source : *s_Sources)
    {
        const std::vector<std::string> owners = s_Graph->Owners(source.relative);
        if (owners.empty())
            continue;
        for (const std::string& line : source.lines)
        {
            const size_t include = line.find("#include \"");
            if (include == std::string::npos || IsComment(line))
                continue;
            const size_t start = include + 10;
            const std::string header = line.substr(start, line.find('"', start) - start);
            if (!fs::exists(root / header))
                continue;
            const std::vector<std::string> headerOwners = s_Graph->Owners(header);
            if (!headerOwners.empty() && !s_Graph->Reaches(owners, headerOwners))
                breaches.push_back(source.relative.generic_string() + " (" + Join(owners) + ") includes " +
                                   header + " (" + Join(headerOwners) + ")");
        }
    }
    EXPECT_EQ(breaches, std::vector<std::string>{});
}

TEST_F(Layering, HookTablesAreInstalledAboveEveryReader)
{
    using Owners = std::vector<std::string>;
    std::map<std::string, std::set<Owners>> installers;
    std::map<std::string, std::set<Owners>> readers;
    for (const SourceFile& source : *s_Sources)
    {
        const Owners owner = s_Graph->Owners(source.relative);
        if (owner.empty())
            continue;
        for (const std::string& line : source.lines)
        {
            if (IsComment(line))
                continue;
            for (size_t at = line.find("HookSlot<"); at != std::string::npos;
                 at = line.find("HookSlot<", at + 1))
            {
                const size_t nameStart = at + 9;
                const size_t nameEnd = line.find('>', nameStart);
                if (nameEnd == std::string::npos)
                    break;
                const std::string table = line.substr(nameStart, nameEnd - nameStart);
                if (line.compare(nameEnd, 11, ">::Install(") == 0)
                    installers[table].insert(owner);
                else if (line.compare(nameEnd, 7, ">::Get(") == 0)
                    readers[table].insert(owner);
            }
        }
    }
    ASSERT_FALSE(installers.empty());
    std::vector<std::string> breaches;
    for (const auto& [table, installedBy] : installers)
    {
        for (const Owners& installer : installedBy)
            for (const Owners& reader : readers[table])
                if (installer == reader || !s_Graph->Reaches(installer, reader))
                    breaches.push_back(table + ": installed by " + Join(installer) + ", read by " +
                                       Join(reader));
    }
    EXPECT_EQ(breaches, std::vector<std::string>{});
}

TEST_F(Layering, OnlyTheBridgeCallsTheManagedRuntime)
{
    EXPECT_EQ(RawRuntimeCall("    MonoDomain* domain = mono_domain_get();"), "mono_domain_get");
    EXPECT_EQ(RawRuntimeCall("    mono_free (text);"), "mono_free");
    EXPECT_EQ(RawRuntimeCall("#include <mono/jit/jit.h>"), "");
    EXPECT_EQ(RawRuntimeCall("    g_mono_x(1); MonoObject* mono_object;"), "");

    std::vector<std::string> calls;
    for (const SourceFile& source : ReadSources({"Runtime", "Classes", "Tools", "Benchmarks", "Scripts"}))
    {
        if (MayCallTheRuntime(source.relative))
            continue;
        for (size_t i = 0; i < source.lines.size(); ++i)
        {
            const std::string call = RawRuntimeCall(source.lines[i]);
            if (!call.empty() && !IsComment(source.lines[i]))
                calls.push_back(source.relative.generic_string() + ":" + std::to_string(i + 1) + " " + call);
        }
    }
    EXPECT_EQ(calls, std::vector<std::string>{});
}
