#include "Classes/Player/BundleCheck.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/AssemblyImageCheck.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// The largest script assembly read whole for its check.
constexpr int64_t kMaxAssemblySize = int64_t{256} << 20;

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The regular files directly in the folder, by name, in name order; none when it cannot be
// listed.
core::vector<core::string> FilesIn(const core::string& folder)
{
    core::vector<core::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), error))
    {
        std::error_code kind;
        if (entry.is_regular_file(kind))
            names.push_back(entry.path().filename().string().c_str());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ReportDamaged(const core::string& path, const core::string& why)
{
    LogPrintfError("The game cannot start: '%s' cannot be read because %s.\n", path.c_str(), why.c_str());
}

bool CheckSerializedFile(const core::string& path)
{
    SerializedFile file;
    if (file.Open(path, ResourceImageGroup(), kSerializedFileBlockSize, 4, kTransferPlayerData))
        return true;
    // A damaged header leaves its reason; damaged metadata was logged by the reader already.
    ReportDamaged(path,
                  file.GetOpenFailure().empty() ? core::string("it is corrupted") : file.GetOpenFailure());
    return false;
}

bool CheckAssembly(const core::string& path)
{
    core::string bytes;
    core::string problem;
    if (!ReadFileToString(&bytes, path, kMaxAssemblySize))
        problem = "it cannot be read";
    else if (CheckAssemblyImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), problem))
        return true;
    ReportDamaged(path, problem);
    return false;
}
} // namespace

bool CheckBundleFiles(const core::string& bundle)
{
    const core::string data = AppendPathName(bundle, "Data");
    for (const core::string& name : FilesIn(data))
    {
        const std::string text = name.c_str();
        // Resource images hold raw bytes that the serialized files point into.
        if (EndsWith(text, ".resS") || EndsWith(text, ".resource"))
            continue;
        if (!CheckSerializedFile(AppendPathName(data, name)))
            return false;
    }
    const core::string managed = AppendPathName(data, "Managed");
    for (const core::string& name : FilesIn(managed))
    {
        if (EndsWith(name.c_str(), ".dll") && !CheckAssembly(AppendPathName(managed, name)))
            return false;
    }
    return true;
}
