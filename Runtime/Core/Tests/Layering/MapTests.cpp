// The map of the tree kept true against the link graph of the project's targets (written by
// configuring, see CMakeLists.txt):
// - docs/ARCHITECTURE.md's target table: each row's level cell gives the level of each target
//   it names, in order ("—" for the C# assemblies, which the graph does not hold), the rows go
//   by level, and the links cell names the project's targets the row's targets link (beyond
//   each other), no more and no fewer; a cell that sums up the whole engine ("every ...")
//   names none. Every library of Runtime/ is named in the table.
// - Runtime/CMakeLists.txt: a folder is added after every folder whose targets its targets
//   link (a folder's own CMakeLists.txt adds its Testing/ and nested folders), and each
//   added folder's level is at least the level of the folder added before it.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "LinkGraph.h"

using namespace layering;

namespace
{
struct TableRow
{
    int line = 0;
    std::vector<std::string> targets;
    std::vector<std::string> levels;
    std::string links;
};

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = line.find('|') + 1;
    for (size_t bar = line.find('|', start); bar != std::string::npos; bar = line.find('|', start))
    {
        std::string cell = line.substr(start, bar - start);
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        start = bar + 1;
    }
    return cells;
}

// The project's target names in backticks, in order.
std::vector<std::string> TargetNames(const std::string& text)
{
    static const std::regex kName("`(Vexel[A-Za-z0-9]+)`");
    std::vector<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> SplitLevels(const std::string& cell)
{
    std::vector<std::string> levels;
    size_t start = 0;
    for (size_t comma = cell.find(',');; comma = cell.find(',', start))
    {
        std::string level =
            cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        level.erase(0, level.find_first_not_of(' '));
        levels.push_back(level);
        if (comma == std::string::npos)
            return levels;
        start = comma + 1;
    }
}

// The rows of the table under "## Subsystems and folders".
std::vector<TableRow> ReadTargetTable()
{
    const std::vector<std::string> lines = ReadLines("docs/ARCHITECTURE.md");
    std::vector<TableRow> rows;
    bool inTable = false;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].rfind("| target | level | folder | subsystem | links |", 0) == 0)
            inTable = true;
        else if (inTable && lines[i].rfind("| `", 0) == 0)
        {
            const std::vector<std::string> cells = Cells(lines[i]);
            if (cells.size() == 5)
                rows.push_back(
                    {static_cast<int>(i + 1), TargetNames(cells[0]), SplitLevels(cells[1]), cells[4]});
        }
        else if (inTable && lines[i].rfind("|", 0) != 0)
            break;
    }
    return rows;
}

class Map : public testing::Test
{
protected:
    void SetUp() override
    {
#if defined(VEXEL_MAP_OF_ANOTHER_CONFIGURATION)
        GTEST_SKIP() << "the map lists the plain configuration's targets; this tree adds and drops "
                        "test support of its own";
#endif
    }
    static void SetUpTestSuite()
    {
        s_Graph = new LinkGraph(ReadLinkGraph());
    }
    static void TearDownTestSuite()
    {
        delete s_Graph;
    }

    static LinkGraph* s_Graph;
};

LinkGraph* Map::s_Graph = nullptr;

std::string At(int line)
{
    return "docs/ARCHITECTURE.md:" + std::to_string(line) + " ";
}
} // namespace

TEST_F(Map, TheTargetTableGivesEachTargetsLevelInOrder)
{
    const std::vector<TableRow> rows = ReadTargetTable();
    ASSERT_GT(rows.size(), 50u);
    std::vector<std::string> wrong;
    int previous = 0;
    std::set<std::string> seen;
    for (const TableRow& row : rows)
    {
        // A row merged in twice reads as true twice; the second copy drifts on its own.
        for (const std::string& target : row.targets)
            if (!seen.insert(target).second)
                wrong.push_back(At(row.line) + target + " has a second row");
        if (row.levels == std::vector<std::string>{"—"})
        {
            for (const std::string& target : row.targets)
                if (s_Graph->folderOf.count(target) != 0)
                    wrong.push_back(At(row.line) + target + " has no level");
            continue;
        }
        if (row.levels.size() != row.targets.size())
        {
            wrong.push_back(At(row.line) + std::to_string(row.levels.size()) + " levels for " +
                            std::to_string(row.targets.size()) + " targets");
            continue;
        }
        for (size_t i = 0; i < row.targets.size(); ++i)
        {
            const std::string& target = row.targets[i];
            if (s_Graph->folderOf.count(target) == 0)
                wrong.push_back(At(row.line) + target + " is not a target");
            else if (row.levels[i] != std::to_string(s_Graph->Level(target)))
                wrong.push_back(At(row.line) + target + " is level " +
                                std::to_string(s_Graph->Level(target)) + ", not " + row.levels[i]);
        }
        const int first = std::atoi(row.levels[0].c_str());
        if (first < previous)
            wrong.push_back(At(row.line) + "level " + row.levels[0] + " comes after level " +
                            std::to_string(previous));
        previous = std::max(previous, first);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(Map, TheTargetTableNamesWhatEachRowLinks)
{
    std::vector<std::string> wrong;
    std::set<std::string> listed;
    for (const TableRow& row : ReadTargetTable())
    {
        listed.insert(row.targets.begin(), row.targets.end());
        const std::vector<std::string> named = TargetNames(row.links);
        listed.insert(named.begin(), named.end());
        if (row.links.rfind("every", 0) == 0)
            continue;
        std::set<std::string> linked;
        for (const std::string& target : row.targets)
            linked.insert(s_Graph->links[target].begin(), s_Graph->links[target].end());
        for (const std::string& target : row.targets)
            linked.erase(target);
        const std::set<std::string> cell(named.begin(), named.end());
        for (const std::string& link : linked)
            if (cell.count(link) == 0)
                wrong.push_back(At(row.line) + Join(row.targets) + " also links " + link);
        for (const std::string& link : cell)
            if (linked.count(link) == 0)
                wrong.push_back(At(row.line) + Join(row.targets) + " does not link " + link);
    }
    for (const std::string& target : s_Graph->targets)
        if (listed.count(target) == 0 && !s_Graph->isExecutable[target] &&
            s_Graph->folderOf[target].rfind("Runtime/", 0) == 0)
            wrong.push_back(target + " (" + s_Graph->folderOf[target] + ") has no row");
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

TEST_F(Map, RuntimeFoldersAreAddedInTheOrderOfTheirLinks)
{
    std::vector<std::string> added;
    static const std::regex kAdd(R"(^add_subdirectory\(([^)]+)\))");
    for (const std::string& line : ReadLines("Runtime/CMakeLists.txt"))
    {
        std::smatch match;
        if (std::regex_search(line, match, kAdd))
            added.push_back("Runtime/" + match[1].str());
    }
    ASSERT_GT(added.size(), 30u);
    // The position of the folder that adds the target: the deepest added folder holding it.
    const auto position = [&](const std::string& target) -> int
    {
        const std::string& folder = s_Graph->folderOf[target];
        int found = -1;
        for (size_t i = 0; i < added.size(); ++i)
            if ((folder == added[i] || folder.rfind(added[i] + "/", 0) == 0) &&
                (found < 0 || added[i].size() > added[found].size()))
                found = static_cast<int>(i);
        return found;
    };
    std::vector<std::string> wrong;
    std::vector<int> levels(added.size(), -1);
    for (const std::string& target : s_Graph->targets)
    {
        const int at = position(target);
        if (at < 0 || s_Graph->isExecutable[target])
            continue;
        if (s_Graph->folderOf[target] == added[at])
            levels[at] = std::max(levels[at], s_Graph->Level(target));
        for (const std::string& link : s_Graph->links[target])
            if (position(link) > at)
                wrong.push_back(added[at] + " is added before " + added[position(link)] + ", whose " + link +
                                " " + target + " links");
    }
    int previous = 0;
    for (size_t i = 0; i < added.size(); ++i)
    {
        if (levels[i] >= 0 && levels[i] < previous)
            wrong.push_back(added[i] + " (level " + std::to_string(levels[i]) + ") is added after level " +
                            std::to_string(previous));
        previous = std::max(previous, levels[i]);
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}
