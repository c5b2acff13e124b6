#include "Runtime/Core/Files/FileSystem.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"

namespace
{
enum class EntryKind
{
    kMissing,
    kRegularFile,
    kDirectory,
    kOther,
};

EntryKind KindOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return EntryKind::kRegularFile;
    if (S_ISDIR(status.st_mode))
        return EntryKind::kDirectory;
    return EntryKind::kOther;
}

// followLinks false reports a link itself as kOther, whatever it points to.
EntryKind KindOfPath(core::string_view path, bool followLinks)
{
    const core::string resolved = MakeAbsolutePath(path);
    struct stat status;
    const int result = followLinks ? stat(resolved.c_str(), &status) : lstat(resolved.c_str(), &status);
    return result == 0 ? KindOf(status) : EntryKind::kMissing;
}

bool EqualsIgnoringASCIICase(core::string_view a, core::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

struct DirectoryCloser
{
    void operator()(DIR* directory) const { closedir(directory); }
};

// The names in a directory other than "." and ".."; false when it cannot be opened.
bool ReadDirectoryNames(core::string_view path, core::vector<core::string>* names)
{
    const core::string resolved = MakeAbsolutePath(path);
    const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(resolved.c_str()));
    if (!directory)
        return false;
    while (const dirent* entry = readdir(directory.get()))
    {
        const core::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names->emplace_back(name);
    }
    return true;
}

bool IsRegularFileInUse(core::string_view path)
{
    File file;
    if (!file.Open(path, kFileModeRead))
        return true;
    const int descriptor = fileno(file.GetHandle());
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return true;
    flock(descriptor, LOCK_UN);
    return false;
}
} // namespace

bool IsFileCreated(core::string_view path)
{
    return KindOfPath(path, true) == EntryKind::kRegularFile;
}

bool IsDirectoryCreated(core::string_view path)
{
    return KindOfPath(path, true) == EntryKind::kDirectory;
}

bool CreateDirectory(core::string_view path)
{
    switch (KindOfPath(path, true))
    {
    case EntryKind::kRegularFile:
        return false;
    case EntryKind::kDirectory:
        return true;
    default:
        // Another process or thread may make the folder between the look and the mkdir (two
        // builds writing into one tree): a folder that exists then is made all the same.
        if (mkdir(MakeAbsolutePath(path).c_str(), 0755) == 0)
            return true;
        return errno == EEXIST && KindOfPath(path, true) == EntryKind::kDirectory;
    }
}

bool CreateDirectoryRecursive(core::string_view path)
{
    const core::string parent = DeleteLastPathNameComponent(path);
    // An empty parent is the folder relative names resolve in (or the root, for "/name"),
    // which exists. CreateDirectory already answers for a folder or file that exists.
    if (parent.empty() || IsDirectoryCreated(parent))
        return CreateDirectory(path);
    return CreateDirectoryRecursive(parent) && CreateDirectory(path);
}

bool IsIgnoredFileName(core::string_view name)
{
    if (name.empty() || name.front() == '.' || name.back() == '~')
        return true;
    if (EqualsIgnoringASCIICase(name, "cvs"))
        return true;
    return name.size() >= 4 && EqualsIgnoringASCIICase(name.substr(name.size() - 4), ".tmp");
}

bool ListDirectory(core::string_view path, core::set<core::string>* out)
{
    core::vector<core::string> names;
    if (!ReadDirectoryNames(path, &names))
        return false;
    for (const core::string& name : names)
    {
        if (!IsIgnoredFileName(name))
            out->insert(AppendPathName(path, name));
    }
    return true;
}

bool DeleteFileOrDirectory(core::string_view path)
{
    const core::string resolved = MakeAbsolutePath(path);
    if (KindOfPath(resolved, false) != EntryKind::kDirectory)
        return unlink(resolved.c_str()) == 0;
    // Names are read before anything is deleted, so the listing never changes under us.
    core::vector<core::string> names;
    if (!ReadDirectoryNames(resolved, &names))
        return false;
    for (const core::string& name : names)
    {
        if (!DeleteFileOrDirectory(AppendPathName(resolved, name)))
            return false;
    }
    return rmdir(resolved.c_str()) == 0;
}

bool MoveFileOrDirectory(core::string_view from, core::string_view to)
{
    return rename(core::string(from).c_str(), core::string(to).c_str()) == 0;
}

bool IsFileOrDirectoryInUse(core::string_view path)
{
    // Links are not followed: a link that points back up the tree would never end.
    switch (KindOfPath(path, false))
    {
    case EntryKind::kRegularFile:
        return IsRegularFileInUse(path);
    case EntryKind::kDirectory:
    {
        core::set<core::string> entries;
        ListDirectory(path, &entries);
        for (const core::string& entry : entries)
        {
            if (IsFileOrDirectoryInUse(entry))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}
