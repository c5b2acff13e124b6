#include "Tools/DataBuilder/DataBuilder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/DataBuilder/StoredValue.h"
#include "Tools/DataBuilder/TextTransfer.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Described objects move like objects of a serialized file: references in file form.
constexpr TransferInstructionFlags kFileFlags = kTransferFileReferences;
// A folder with more files or objects than this reports each file as it is written.
constexpr size_t kProgressFileCount = 16;
constexpr size_t kProgressObjectCount = 2000;
// A description is hand-written or generated text; far below this.
constexpr int64_t kMaxDescriptionFileSize = 256 * 1024 * 1024;
// A file a field is set from (a font, an image) is stored whole in one data file.
constexpr int64_t kMaxNamedFileSize = 256 * 1024 * 1024;

core::string Located(const DataDescription& description, int line, const core::string& message)
{
    return Format("%s:%d: %s", description.sourceName.c_str(), line, message.c_str());
}

// Reads the bytes back through the object's own reader; the count it consumes.
size_t ReadBack(Object& object, const dynamic_array<uint8_t>& bytes, bool& outOfBounds)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kFileFlags);
    CachedBlockReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, bytes.size());
    object.VirtualTransferRead(transfer);
    outOfBounds = reader.IsOutOfBounds();
    return reader.End();
}

// The player follows an external name only to a file of the data folder or a built-in
// resource file, so nothing else is written.
bool IsFollowedExternalName(core::string_view name)
{
    return IsConfinedRelativePath(name) || PersistentManager::IsBuiltinResourcePath(name);
}

// The first reference of the value to a file the player would not follow, or null.
const DescriptionValue* FindUnfollowedReference(const DescriptionValue& value)
{
    if (value.kind == DescriptionValue::kReference && !value.referenceFile.empty() &&
        !IsFollowedExternalName(value.referenceFile))
        return &value;
    for (const DescriptionValue& element : value.elements)
        if (const DescriptionValue* found = FindUnfollowedReference(element))
            return found;
    return nullptr;
}

core::string UnfollowedExternalMessage(const core::string& name)
{
    return Format("the external file \"%s\" is neither inside the data folder nor a built-in resource file",
                  name.c_str());
}

struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
} // namespace

bool DataBuilder::AddDescription(core::string_view text, core::string_view sourceName, core::string& error)
{
    DataDescription description;
    if (!ParseDataDescription(text, sourceName, description, error))
        return false;
    for (const DescribedFile& file : description.files)
    {
        if (!IsConfinedRelativePath(file.name))
        {
            error = Located(description, file.line,
                            Format("\"%s\" is not a file name inside the data folder", file.name.c_str()));
            return false;
        }
        if (FindFile(file.name) != nullptr)
        {
            error = Located(description, file.line,
                            Format("the file \"%s\" is described twice", file.name.c_str()));
            return false;
        }
        for (const DescribedExternal& external : file.externals)
        {
            if (!IsFollowedExternalName(external.name))
            {
                error = Located(description, external.line, UnfollowedExternalMessage(external.name));
                return false;
            }
        }
        for (const DescribedObject& object : file.objects)
        {
            for (const DescriptionAssignment& assignment : object.assignments)
            {
                if (const DescriptionValue* reference = FindUnfollowedReference(assignment.value))
                {
                    error = Located(description, reference->line,
                                    UnfollowedExternalMessage(reference->referenceFile));
                    return false;
                }
            }
        }
    }
    for (const DescribedFile& file : description.files)
    {
        PathIDsByLabel& labels = m_Files[file.name];
        labels.reserve(file.objects.size());
        for (const DescribedObject& object : file.objects)
            if (!object.label.empty())
                labels.emplace(object.label, object.pathID);
    }
    m_Descriptions.push_back(std::move(description));
    return true;
}

bool DataBuilder::AddDescriptionFile(core::string_view path, core::string& error)
{
    core::string text;
    if (!IsFileCreated(path) || !ReadFileToString(&text, path, kMaxDescriptionFileSize))
    {
        error = Format("%s: the description cannot be read", core::string(path).c_str());
        return false;
    }
    return AddDescription(text, path, error);
}

const DataBuilder::PathIDsByLabel* DataBuilder::FindFile(const core::string& name) const
{
    const auto found = m_Files.find(name);
    return found != m_Files.end() ? &found->second : nullptr;
}

size_t DataBuilder::GetFileCount() const
{
    size_t count = 0;
    for (const DataDescription& description : m_Descriptions)
        count += description.files.size();
    return count;
}

size_t DataBuilder::GetObjectCount() const
{
    size_t count = 0;
    for (const DataDescription& description : m_Descriptions)
        for (const DescribedFile& file : description.files)
            count += file.objects.size();
    return count;
}

bool DataBuilder::ReadNamedFile(const core::string& name, core::string& bytes, core::string& error) const
{
    if (m_FilesFolder.empty())
    {
        error = Format("the file \"%s\" cannot be read: the builder has no files folder", name.c_str());
        return false;
    }
    if (!IsConfinedRelativePath(name))
    {
        error = Format("\"%s\" is not a file name inside the files folder", name.c_str());
        return false;
    }
    const core::string path = AppendPathName(m_FilesFolder, name);
    if (!IsFileCreated(path) || !ReadFileToString(&bytes, path, kMaxNamedFileSize))
    {
        error = Format("the file \"%s\" cannot be read from %s", name.c_str(), m_FilesFolder.c_str());
        return false;
    }
    return true;
}

bool DataBuilder::BuildFile(const DataDescription& description, const DescribedFile& file, BuiltFile& built,
                            core::string& error) const
{
    SerializedFileWriter writer;
    const PathIDsByLabel& ownLabels = *FindFile(file.name);
    // Same file: file ID 0; another file: 1 + its place among the externals, added on its
    // first reference.
    core::vector<core::string> externals;
    NameMap<int32_t> externalFileIDs;
    externals.reserve(file.externals.size());
    externalFileIDs.reserve(file.externals.size());
    for (const DescribedExternal& external : file.externals)
    {
        externals.push_back(external.name);
        externalFileIDs.emplace(external.name, static_cast<int32_t>(externals.size()));
    }

    const ReferenceResolver resolve =
        [&](const DescriptionValue& reference, int32_t& fileID, int32_t& pathID, core::string& message)
    {
        const bool local = reference.referenceFile.empty() || reference.referenceFile == file.name;
        if (!reference.text.empty())
        {
            const PathIDsByLabel* labels = local ? &ownLabels : FindFile(reference.referenceFile);
            if (labels == nullptr)
            {
                message = Format("the file \"%s\" is not described, so '%s' cannot be found in it",
                                 reference.referenceFile.c_str(), reference.text.c_str());
                return false;
            }
            const auto found = labels->find(reference.text);
            if (found == labels->end())
            {
                message = Format("\"%s\" has no object labelled '%s'",
                                 local ? file.name.c_str() : reference.referenceFile.c_str(),
                                 reference.text.c_str());
                return false;
            }
            pathID = static_cast<int32_t>(found->second);
        }
        else
            pathID = static_cast<int32_t>(reference.referencePathID);
        fileID = 0;
        if (!local)
        {
            const auto [entry, added] =
                externalFileIDs.emplace(reference.referenceFile, static_cast<int32_t>(externals.size() + 1));
            if (added)
                externals.push_back(reference.referenceFile);
            fileID = entry->second;
        }
        return true;
    };
    TextTransfer text(resolve, [this](const core::string& name, core::string& bytes, core::string& message)
                      { return ReadNamedFile(name, bytes, message); });

    core::vector<const DescribedObject*> order;
    for (const DescribedObject& object : file.objects)
        order.push_back(&object);
    // The reader wants ascending path IDs.
    std::stable_sort(order.begin(), order.end(),
                     [](const DescribedObject* a, const DescribedObject* b)
                     { return a->pathID < b->pathID; });

    for (const DescribedObject* described : order)
    {
        const int32_t classID = StringToClassID(described->className.c_str());
        if (classID < 0)
        {
            error = Located(description, described->line,
                            Format("unknown class '%s'", described->className.c_str()));
            return false;
        }
        const ClassRecord* record = FindClassRecord(classID);
        if (record == nullptr || record->factory == nullptr || record->isAbstract)
        {
            error = Located(description, described->line,
                            Format("the class '%s' cannot be created", described->className.c_str()));
            return false;
        }
        std::unique_ptr<Object, ObjectDeleter> object(
            CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        if (object == nullptr)
        {
            error = Located(description, described->line,
                            Format("the class '%s' cannot be created", described->className.c_str()));
            return false;
        }
        object->Reset();

        TypeTreeNode tree;
        GenerateTypeTree(*object, tree, kFileFlags);
        dynamic_array<uint8_t> defaults(kMemSerialization);
        WriteObjectToMemory(*object, defaults, kFileFlags);
        StoredValue value;
        dynamic_array<uint8_t> check(kMemSerialization);
        if (DecodeStoredValue(tree, defaults.data(), defaults.size(), value))
            EncodeStoredValue(value, check);
        if (check.size() != defaults.size() || !std::equal(check.begin(), check.end(), defaults.begin()))
        {
            error = Located(description, described->line,
                            Format("the stored form of '%s' does not follow its type tree",
                                   described->className.c_str()));
            return false;
        }

        for (const DescriptionAssignment& assignment : described->assignments)
        {
            core::string message;
            int line = assignment.line;
            if (!text.Apply(value, assignment.path, assignment.value, message, line))
            {
                error = Located(description, line, message);
                return false;
            }
        }

        dynamic_array<uint8_t> bytes(kMemSerialization);
        EncodeStoredValue(value, bytes);
        bool outOfBounds = false;
        const size_t consumed = ReadBack(*object, bytes, outOfBounds);
        if (outOfBounds || consumed != bytes.size())
        {
            error = Located(description, described->line,
                            Format("'%s' read %zu of the %u bytes built for it", described->className.c_str(),
                                   consumed, bytes.size()));
            return false;
        }
        writer.AddObjectBytes(described->pathID, static_cast<int16_t>(classID), bytes.data(), bytes.size());
    }
    for (const core::string& external : externals)
    {
        ExternalFileRef reference;
        reference.path = external;
        writer.AddExternal(reference);
    }
    built.name = file.name;
    built.objectCount = file.objects.size();
    built.bytes = writer.Write();
    return true;
}

bool DataBuilder::Build(core::vector<BuiltFile>& files, core::string& error) const
{
    files.clear();
    for (const DataDescription& description : m_Descriptions)
        for (const DescribedFile& file : description.files)
            if (!BuildFile(description, file, files.emplace_back(), error))
                return false;
    return true;
}

bool DataBuilder::BuildFolder(core::string_view folder, bool quiet, core::string& error) const
{
    const auto start = std::chrono::steady_clock::now();
    const size_t fileCount = GetFileCount();
    const bool large = fileCount > kProgressFileCount || GetObjectCount() > kProgressObjectCount;
    // Everything is built before anything is written: a description with an error leaves
    // the folder as it was.
    core::vector<BuiltFile> files;
    files.reserve(fileCount);
    for (const DataDescription& description : m_Descriptions)
    {
        for (const DescribedFile& file : description.files)
        {
            BuiltFile& built = files.emplace_back();
            if (!BuildFile(description, file, built, error))
                return false;
            if (large && !quiet)
                printf("[%zu/%zu] %s: %zu objects, %u bytes\n", files.size(), fileCount, file.name.c_str(),
                       built.objectCount, built.bytes.size());
        }
    }
    size_t totalBytes = 0;
    for (const BuiltFile& built : files)
    {
        const core::string path = AppendPathName(folder, built.name);
        const core::string parent = DeleteLastPathNameComponent(path);
        if ((!parent.empty() && !IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent)) ||
            !WriteBytesToFile(built.bytes.data(), built.bytes.size(), path))
        {
            error = Format("%s: cannot be written", path.c_str());
            return false;
        }
        totalBytes += built.bytes.size();
    }
    if (!quiet)
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printf("Data builder: %zu files, %zu objects, %zu bytes written to %s in %.3f s\n", fileCount,
               GetObjectCount(), totalBytes, core::string(folder).c_str(), seconds);
        fflush(stdout);
    }
    return true;
}
