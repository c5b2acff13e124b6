#pragma once

// Builds the serialized files of a data folder from their descriptions (DataDescription.h).
// Each described object is made by its class's factory and reset; its class's own
// transfer routines then give its type tree and its default bytes, the described fields
// are set by name (TextTransfer.h), and the resulting bytes are read back through the
// class's binary reader, which must consume exactly all of them, before the project's
// serialized-file writer stores them. References between objects and files become file IDs
// (0 for the same file, 1 + the index of its external file) and path IDs. A script
// behaviour that sets fields of its script is first bound to a script asset made from its
// described MonoScript, in a managed runtime started on the script data folder's assemblies,
// so that its type tree and defaults carry the script class's serialized fields. A script
// mapper also registers, after its described entries, the shaders of the built-in resources
// file under their names (ScriptMapperShaders.h).
//
// Needs the engine's class start-up (DataBuilderRuntime.h) with every class that a
// description may name installed. Main thread; never linked into the player.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Tools/DataBuilder/DataDescription.h"
#include "Tools/DataBuilder/NameIndex.h"

struct BuiltFile
{
    core::string name;
    dynamic_array<uint8_t> bytes = dynamic_array<uint8_t>(kMemSerialization);
    size_t objectCount = 0;
};

class DataBuilder
{
public:
    // Parses one description and keeps it; false with "<source>:<line>: <message>". A file
    // name already described by an earlier description is refused.
    bool AddDescription(core::string_view text, core::string_view sourceName, core::string& error);
    // The same for a description file read from disk.
    bool AddDescriptionFile(core::string_view path, core::string& error);

    // The folder whose files the descriptions' file values name; without one a file value is
    // an error. Names must stay inside it.
    void SetFilesFolder(core::string_view folder) { m_FilesFolder = folder; }
    // The data folder whose "Managed" assemblies give the script classes of behaviours that
    // set script fields; BuildFolder uses its output folder unless one is set. Without one,
    // Build refuses script fields.
    void SetScriptDataFolder(core::string_view folder) { m_ScriptDataFolder = folder; }

    // Builds every described file in memory, in description order.
    bool Build(core::vector<BuiltFile>& files, core::string& error) const;
    // Builds and writes every file into the folder (created when missing). Prints one line
    // per file when the folder is large, and a summary line unless quiet.
    bool BuildFolder(core::string_view folder, bool quiet, core::string& error) const;

    size_t GetFileCount() const;
    size_t GetObjectCount() const;

private:
    using PathIDsByLabel = NameMap<int64_t>;
    // The build of one described file (DataBuilder.cpp).
    class FileBuild;

    // The labelled objects of a described file; null when no description has the file.
    const PathIDsByLabel* FindFile(const core::string& name) const;
    bool BuildFile(const DataDescription& description, const DescribedFile& file,
                   const core::string& scriptDataFolder, BuiltFile& built, core::string& error) const;
    bool BuildFiles(const core::string& scriptDataFolder, core::vector<BuiltFile>& files, bool progress,
                    core::string& error) const;
    // The described object of the file with the path ID, or null.
    const DescribedObject* FindDescribedObject(const core::string& fileName, int64_t pathID) const;
    // The assemblies every described script names, in order of first mention.
    core::vector<core::string> CollectScriptAssemblies() const;

    bool ReadNamedFile(const core::string& name, core::string& bytes, core::string& error) const;

    core::string m_FilesFolder;
    core::string m_ScriptDataFolder;
    core::vector<DataDescription> m_Descriptions;
    // Every described file by name, with its objects' path IDs by label.
    NameMap<PathIDsByLabel> m_Files;
};
