// The dependency rule over the whole tree, against the link graph of the engine's libraries
// (written by configuring, see CMakeLists.txt): a file belongs to the library whose folder
// holds it most deeply; files of a Tests/ folder belong to none and are not checked.
// - An include of another library's header is an include of a library the includer links,
//   directly or through others.
// - A hook table is an upward call: every library that installs one (HookSlot<T>::Install)
//   links every library that reads it (HookSlot<T>::Get), and is none of them. A reader at
//   or above the installer would call the installer's code directly instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct LinkGraph
{
    // Folder (relative to the project) to the libraries made there.
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, std::vector<std::string>> links;
    // Everything a library links, directly or not.
    std::map<std::string, std::set<std::string>> closure;

    const std::set<std::string>& Closure(const std::string& target)
    {
        auto found = closure.find(target);
        if (found != closure.end())
            return found->second;
        std::set<std::string>& all = closure[target];
        for (const std::string& link : links[target])
        {
            all.insert(link);
            const std::set<std::string>& below = Closure(link);
            all.insert(below.begin(), below.end());
        }
        return closure[target];
    }

    // The libraries of the file's folder or the nearest folder above it that has any; none
    // for a file of a Tests/ folder.
    std::vector<std::string> Owners(const fs::path& relative) const
    {
        for (const fs::path& part : relative)
            if (part == "Tests")
                return {};
        for (fs::path folder = relative.parent_path(); !folder.empty(); folder = folder.parent_path())
        {
            const auto found = folders.find(folder.generic_string());
            if (found != folders.end())
                return found->second;
            // A Testing folder without a target of its own holds header-only test support,
            // compiled into the test programs that include it, as Tests/ sources are.
            if (folder.filename() == "Testing")
                return {};
        }
        return {};
    }

    // Whether one of `from` is one of `to` or links one of them.
    bool Reaches(const std::vector<std::string>& from, const std::vector<std::string>& to)
    {
        for (const std::string& a : from)
            for (const std::string& b : to)
                if (a == b || Closure(a).count(b) != 0)
                    return true;
        return false;
    }
};

LinkGraph ReadLinkGraph()
{
    LinkGraph graph;
    std::ifstream file(VEXEL_LINK_GRAPH);
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string target;
        std::string folder;
        words >> target >> folder;
        graph.folders[folder].push_back(target);
        std::vector<std::string>& links = graph.links[target];
        for (std::string link; words >> link;)
            links.push_back(link);
    }
    return graph;
}

struct SourceFile
{
    fs::path relative;
    std::vector<std::string> lines;
};

// Every header and source of the engine, the shell and the tools.
std::vector<SourceFile> ReadSources()
{
    const fs::path root = VEXEL_SOURCE_DIR;
    std::vector<SourceFile> sources;
    for (const char* top : {"Runtime", "Classes", "Tools"})
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top))
        {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            SourceFile source{fs::relative(path, root), {}};
            std::ifstream file(path);
            for (std::string line; std::getline(file, line);)
                source.lines.push_back(line);
            sources.push_back(std::move(source));
        }
    }
    return sources;
}

bool IsComment(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line.compare(first, 2, "//") == 0;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : ",") + word;
    return joined;
}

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
} // namespace

TEST_F(Layering, TheLinkGraphAndTheTreeAreRead)
{
    ASSERT_GT(s_Graph->folders.size(), 30u);
    ASSERT_GT(s_Sources->size(), 1000u);
    EXPECT_EQ(s_Graph->Owners("Runtime/Graphics/Camera/Camera.h"), std::vector<std::string>{"VexelCamera"});
    EXPECT_TRUE(s_Graph->Owners("Runtime/Graphics/Camera/Tests/CullingTests.cpp").empty());
    EXPECT_TRUE(s_Graph->Reaches({"VexelCamera"}, {"VexelCore"}));
    EXPECT_FALSE(s_Graph->Reaches({"VexelCore"}, {"VexelCamera"}));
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
