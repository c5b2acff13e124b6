/*
 * Makes a relative folder absolute by joining it to the process's working folder.
 */
#include "Classes/Vexel/WorkingFolder.h"

#include <unistd.h>

#include <cstdlib>

#include "Runtime/Core/Files/PathNames.h"

core::string AbsoluteFromWorkingFolder(const core::string& folder)
{
    if (IsAbsolutePath(folder))
        return folder;
    // With a null buffer getcwd allocates the result, which is freed below once joined.
    char* current = getcwd(nullptr, 0);
    const core::string absolute = current != nullptr ? AppendPathName(current, folder) : folder;
    std::free(current);
    return absolute;
}
