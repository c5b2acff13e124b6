// The data builder's command line:
//
//     VexelDataBuilderTool --output <folder> [--files <folder>] [--scripts <folder>]
//                          [--engine-scripts <folder>] [--quiet] <description>...
//
// builds every file the descriptions describe into the folder; their file values name files
// of the --files folder. Behaviours that set script fields find their script classes in the
// "Managed" assemblies of the --scripts data folder, by default the output folder, or, when
// that has no engine assembly, the --engine-scripts folder (the engine's own script objects,
// as the built-in skin, need nothing else). Errors go to standard error as
// "<description>:<line>: <message>" and end the process with status 1.

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderRuntime.h"

namespace
{
int Usage()
{
    fprintf(stderr, "usage: VexelDataBuilderTool --output <folder> [--files <folder>] [--scripts <folder>] "
                    "[--engine-scripts <folder>] [--quiet] <description>...\n");
    return 2;
}

int Run(int argc, char** argv)
{
    const char* output = nullptr;
    const char* files = nullptr;
    const char* scripts = nullptr;
    const char* engineScripts = nullptr;
    bool quiet = false;
    core::vector<const char*> descriptions;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = argv[++i];
        else if (std::strcmp(argv[i], "--scripts") == 0 && i + 1 < argc)
            scripts = argv[++i];
        else if (std::strcmp(argv[i], "--engine-scripts") == 0 && i + 1 < argc)
            engineScripts = argv[++i];
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else if (argv[i][0] == '-')
            return Usage();
        else
            descriptions.push_back(argv[i]);
    }
    if (output == nullptr || descriptions.empty())
        return Usage();

    DataBuilder builder;
    if (files != nullptr)
        builder.SetFilesFolder(files);
    if (scripts == nullptr && engineScripts != nullptr &&
        !IsFileCreated(AppendPathName(output, "Managed/VexelEngine.dll")))
        scripts = engineScripts;
    if (scripts != nullptr)
        builder.SetScriptDataFolder(scripts);
    core::string error;
    for (const char* path : descriptions)
    {
        if (!builder.AddDescriptionFile(path, error))
        {
            fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    if (!builder.BuildFolder(output, quiet, error))
    {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The engine's allocators rather than its start-up heap serve the tool, as in the player.
    MemoryManagerThreadInitialize(0);
    StartDataBuilderRuntime();
    const int status = Run(argc, argv);
    StopDataBuilderRuntime();
    MemoryManagerThreadCleanup();
    return status;
}
