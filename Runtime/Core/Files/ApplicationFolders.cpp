#include "Runtime/Core/Files/ApplicationFolders.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"

namespace
{
core::string ExistingFolderOrEmpty(const core::string& folder)
{
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return core::string();
    return folder;
}
} // namespace

core::string GetDataPath()
{
    return AppendPathName(GetAppBundlePath(), "Data");
}

core::string GetStreamingAssetsPath()
{
    return AppendPathName(GetDataPath(), "Raw");
}

core::string GetPersistentDataPath()
{
    return ExistingFolderOrEmpty(GetDocumentsFolderPath());
}

core::string GetTemporaryCachePath()
{
    return ExistingFolderOrEmpty(GetCachesFolderPath());
}
