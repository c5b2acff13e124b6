#pragma once

// The project's targets as configuring writes them (see CMakeLists.txt) and the tree's
// sources, shared by the layering checks. A file belongs to the library whose folder holds
// it most deeply; files of a Tests/ folder belong to none.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering
{
namespace fs = std::filesystem;

struct LinkGraph
{
    // Targets in the order configuring defines them.
    std::vector<std::string> targets;
    std::map<std::string, bool> isExecutable;
    std::map<std::string, std::string> folderOf;
    // Folder (relative to the project) to the libraries made there.
    std::map<std::string, std::vector<std::string>> folders;
    std::map<std::string, std::vector<std::string>> links;
    // Everything a target links, directly or not, and the targets' levels, as computed.
    std::map<std::string, std::set<std::string>> closure;
    std::map<std::string, int> levels;

    const std::set<std::string>& Closure(const std::string& target);
    // One more than the highest level among the targets it links; 0 when it links none.
    int Level(const std::string& target);
    // The libraries of the file's folder or the nearest folder above it that has any; none
    // for a file of a Tests/ folder.
    std::vector<std::string> Owners(const fs::path& relative) const;
    // Whether one of `from` is one of `to` or links one of them.
    bool Reaches(const std::vector<std::string>& from, const std::vector<std::string>& to);
};

LinkGraph ReadLinkGraph();

struct SourceFile
{
    fs::path relative;
    std::vector<std::string> lines;
};

// Every header and source below the project's folders named (the engine, the shell and the
// tools by default).
std::vector<SourceFile> ReadSources(std::initializer_list<const char*> tops = {"Runtime", "Classes",
                                                                               "Tools"});
std::vector<std::string> ReadLines(const fs::path& relative);

bool IsComment(const std::string& line);
std::string Join(const std::vector<std::string>& words);
} // namespace layering
