/*
 * Loads the link graph of the build targets from a text file and answers which library owns a
 * source and which libraries it can reach. ReadLinkGraph fills the maps; Closure and Level then
 * walk the links recursively and store their answers in the graph, so these queries change it. The
 * graph must be free of cycles, because an answer is stored only once its recursion has ended. The
 * remaining functions read the source tree and help with its lines.
 */
#include "LinkGraph.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace layering
{
// Gives all direct and indirect links, without the target itself: if A links B and B links C, A's
// closure is B and C.
const std::set<std::string>& LinkGraph::Closure(const std::string& target)
{
    auto found = closure.find(target);
    if (found != closure.end())
        return found->second;
    std::set<std::string> all;
    // A name with no line in the file, such as a system library, gets an empty list here and so an
    // empty closure.
    for (const std::string& link : links[target])
    {
        all.insert(link);
        const std::set<std::string>& below = Closure(link);
        all.insert(below.begin(), below.end());
    }
    return closure[target] = std::move(all);
}

// The longest chain of links below the target: 0 if it links nothing, and 2 if it links one target
// of level 0 and one of level 1.
int LinkGraph::Level(const std::string& target)
{
    const auto found = levels.find(target);
    if (found != levels.end())
        return found->second;
    int level = 0;
    for (const std::string& link : links[target])
        level = std::max(level, Level(link) + 1);
    return levels[target] = level;
}

std::vector<std::string> LinkGraph::Owners(const fs::path& relative) const
{
    for (const fs::path& part : relative)
        if (part == "Tests")
            return {};
    // Climbs from the file's folder towards the root, so the nearest folder with libraries wins
    // over those above it.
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

// One linked pair is enough when folders hold several libraries. An empty list on either side
// gives false.
bool LinkGraph::Reaches(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    for (const std::string& a : from)
        for (const std::string& b : to)
            if (a == b || Closure(a).count(b) != 0)
                return true;
    return false;
}

LinkGraph ReadLinkGraph()
{
    LinkGraph graph;
    std::ifstream file(VEXEL_LINK_GRAPH);
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string target;
        std::string kind;
        std::string folder;
        // Each line holds the name, the kind and the folder, and any words left are the targets it
        // links.
        words >> target >> kind >> folder;
        graph.targets.push_back(target);
        graph.isExecutable[target] = kind == "executable";
        graph.folderOf[target] = folder;
        // An executable's sources belong to the folder's libraries (its main file links
        // them all), so only libraries own folders.
        if (kind != "executable")
            graph.folders[folder].push_back(target);
        // Taking the reference creates the entry even for a target that links nothing.
        std::vector<std::string>& links = graph.links[target];
        for (std::string link; words >> link;)
            links.push_back(link);
    }
    return graph;
}

std::vector<std::string> ReadLines(const fs::path& relative)
{
    std::vector<std::string> lines;
    std::ifstream file(fs::path(VEXEL_SOURCE_DIR) / relative);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<SourceFile> ReadSources(std::initializer_list<const char*> tops)
{
    const fs::path root = VEXEL_SOURCE_DIR;
    std::vector<SourceFile> sources;
    for (const char* top : tops)
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top))
        {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            // Relative to the root and not to top, so the path still begins with the top folder,
            // as Owners and ReadLines need.
            const fs::path relative = fs::relative(path, root);
            sources.push_back({relative, ReadLines(relative)});
        }
    }
    return sources;
}

// Recognises only lines that begin with two slashes after blanks; code followed by a comment
// counts as code.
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
} // namespace layering
