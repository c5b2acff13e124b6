/*
 * Turns text descriptions of objects into serialized data files. Descriptions are checked and
 * indexed by file name and object label first, and all of them must be added before a build, since
 * references are resolved across files. For each described object the build creates a real engine
 * object, takes its type tree and default bytes as an editable value, applies the described
 * assignments, encodes the result and reads it back through the object as a check. A per-file
 * helper gathers the external files and script assets met on the way and hands the bytes to the
 * file writer. Nothing reaches the disk until the whole set has been built in memory.
 */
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
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilderRuntime.h"
#include "Tools/DataBuilder/ScriptMapperShaders.h"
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

// Puts the source and line before a message, as in "level.txt:12: unknown class 'Foo'".
core::string Located(const DataDescription& description, int line, const core::string& message)
{
    return Format("%s:%d: %s", description.sourceName.c_str(), line, message.c_str());
}

// Reads the bytes back through the object's own reader; the count it consumes.
size_t ReadBack(Object& object, const dynamic_array<uint8_t>& bytes, TransferInstructionFlags flags,
                bool& outOfBounds)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    CachedBlockReader& reader = transfer.GetCachedReader();
    // The reader is limited to this object's bytes. An object that wants more than was built shows
    // up as out of bounds, and one that wants less as a smaller count.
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
    // A reference without a file name points into its own file and passes. Values nested in lists
    // or structures are searched depth first, so the caller can report the line of the inner value
    // instead of that of the whole assignment.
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
    // Engine objects have to go through DeleteObject, so a plain delete by unique_ptr would not
    // do.
    void operator()(Object* object) const { DeleteObject(object); }
};
using ObjectHolder = std::unique_ptr<Object, ObjectDeleter>;

// The type tree of the object as it stands and its default bytes as a value of that tree;
// false when the bytes do not follow the tree.
bool DescribeStoredForm(Object& object, TransferInstructionFlags flags, std::unique_ptr<TypeTreeNode>& tree,
                        StoredValue& value)
{
    // The value points into the tree: the old value goes before the old tree.
    value = StoredValue();
    tree = std::make_unique<TypeTreeNode>();
    // The tree is generated with the file flags even when the bytes below are written with others,
    // so it describes the file form in both cases. AttachScript relies on this when it passes no
    // flags for the bytes.
    GenerateTypeTree(object, *tree, kFileFlags);
    dynamic_array<uint8_t> defaults(kMemSerialization);
    WriteObjectToMemory(object, defaults, flags);
    dynamic_array<uint8_t> check(kMemSerialization);
    // A failed decode leaves check empty, and it then cannot match the object's non-empty bytes.
    if (DecodeStoredValue(*tree, defaults.data(), defaults.size(), value))
        EncodeStoredValue(value, check);
    // Decoding and encoding again must give back the same bytes. Without this test, a tree that
    // disagrees with the object's own writer would put later assignments in the wrong place.
    return check.size() == defaults.size() && std::equal(check.begin(), check.end(), defaults.begin());
}

// Recognises a reference by its type name, such as "PPtr<Texture>", together with its two number
// children. The caller may then treat front and back as the two halves of the reference.
bool IsReferenceValue(const StoredValue& value)
{
    return value.node->typeName.compare(0, 5, "PPtr<") == 0 && value.children.size() == 2;
}

// Every reference of the value set to null; the layout stays.
void ClearReferences(StoredValue& value)
{
    if (IsReferenceValue(value))
    {
        value.children.front().bits = 0;
        value.children.back().bits = 0;
        return;
    }
    for (StoredValue& child : value.children)
        ClearReferences(child);
}

// A string set by the object's own assignment of the field, or empty.
core::string DescribedString(const DescribedObject& object, const char* field)
{
    // A missing field, a longer path and a value of another kind all give the empty string, so
    // callers treat empty as "not set". When a field is set twice, the first string counts.
    for (const DescriptionAssignment& assignment : object.assignments)
        if (assignment.path.size() == 1 && assignment.path.front().name == field &&
            assignment.value.kind == DescriptionValue::kString)
            return assignment.value.text;
    return core::string();
}

// The assignment of a top-level field of the object, or null.
const DescriptionAssignment* FindAssignment(const DescribedObject& object, const char* field)
{
    // A negative index marks a path step that goes by name, so a step to a list element does not
    // match. Unlike DescribedString, this accepts a value of whatever kind and leaves the check to
    // the caller.
    for (const DescriptionAssignment& assignment : object.assignments)
        if (assignment.path.size() == 1 && assignment.path.front().index < 0 &&
            assignment.path.front().name == field)
            return &assignment;
    return nullptr;
}

// The first assignment of the object to a field its value does not have, or null: a
// behaviour's script fields.
const DescriptionAssignment* FindUnknownField(const DescribedObject& object, StoredValue& value)
{
    // Just the first step of the path is looked up. A path that starts at a known field but goes
    // wrong deeper down is not found here and is left to ApplyAssignments.
    for (const DescriptionAssignment& assignment : object.assignments)
        if (!assignment.path.empty() && assignment.path.front().index < 0 &&
            FindStoredField(value, assignment.path.front().name) == nullptr)
            return &assignment;
    return nullptr;
}

// Whether a behaviour of the descriptions sets a field beyond a behaviour's own.
bool SetsScriptFields(const core::vector<DataDescription>& descriptions)
{
    // No object exists yet to ask for its fields, so this goes by the four names listed below. A
    // behaviour that sets only m_Enabled and m_Script does not count; one that also sets "speed"
    // does. One such behaviour in one description decides the answer for the whole build.
    for (const DataDescription& description : descriptions)
        for (const DescribedFile& file : description.files)
            for (const DescribedObject& object : file.objects)
            {
                if (object.className != "MonoBehaviour")
                    continue;
                for (const DescriptionAssignment& assignment : object.assignments)
                {
                    if (assignment.path.empty())
                        continue;
                    const core::string& name = assignment.path.front().name;
                    if (name != "m_GameObject" && name != "m_Enabled" && name != "m_Script" &&
                        name != "m_Name")
                        return true;
                }
            }
    return false;
}

// Names an object for messages: "the Camera @12" without a label, "the Camera 'Main'" with one.
core::string DescribeObject(const DescribedObject& object)
{
    return object.label.empty()
               ? Format("the %s @%lld", object.className.c_str(), static_cast<long long>(object.pathID))
               : Format("the %s '%s'", object.className.c_str(), object.label.c_str());
}
} // namespace

// Works in two passes: everything is checked first, and the builder is changed only after that. A
// refused description therefore leaves neither labels nor files behind.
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
        // File names must be unique across descriptions, because labels, references and the
        // written paths go by name alone.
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
                // References are checked here, before a build, so that Resolve can add a file to
                // the externals without testing its name again.
                if (const DescriptionValue* reference = FindUnfollowedReference(assignment.value))
                {
                    error = Located(description, reference->line,
                                    UnfollowedExternalMessage(reference->referenceFile));
                    return false;
                }
            }
        }
    }
    // The label index is filled only now that no check can fail. Objects without a label can still
    // be reached by path ID. On a repeated label emplace would keep the first object.
    for (const DescribedFile& file : description.files)
    {
        PathIDsByLabel& labels = m_Files[file.name];
        labels.reserve(file.objects.size());
        for (const DescribedObject& object : file.objects)
            if (!object.label.empty())
                labels.emplace(object.label, object.pathID);
    }
    // The move comes last because the loop above still reads the description; the names and labels
    // it stored are copies.
    m_Descriptions.push_back(std::move(description));
    return true;
}

// The path also becomes the source name, so later errors in the text are reported as path and
// line. Text beyond the size limit is not loaded.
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

// Null means that the name is not described, whereas a described file without labels gives an
// empty map. The pointer leads into m_Files.
const DataBuilder::PathIDsByLabel* DataBuilder::FindFile(const core::string& name) const
{
    const auto found = m_Files.find(name);
    return found != m_Files.end() ? &found->second : nullptr;
}

// File names are unique among the descriptions, so the search ends at the first file with this
// name, whether or not it holds the path ID.
const DescribedObject* DataBuilder::FindDescribedObject(const core::string& fileName, int64_t pathID) const
{
    for (const DataDescription& description : m_Descriptions)
        for (const DescribedFile& file : description.files)
            if (file.name == fileName)
            {
                for (const DescribedObject& object : file.objects)
                    if (object.pathID == pathID)
                        return &object;
                return nullptr;
            }
    return nullptr;
}

// Gathers the assemblies of the MonoScripts in all descriptions, not just those of the file being
// built, so the scripting host is given the same list whichever file needs it first. The order is
// that of first mention, and repeated names are dropped.
core::vector<core::string> DataBuilder::CollectScriptAssemblies() const
{
    core::vector<core::string> assemblies;
    for (const DataDescription& description : m_Descriptions)
        for (const DescribedFile& file : description.files)
            for (const DescribedObject& object : file.objects)
            {
                if (object.className != "MonoScript")
                    continue;
                const core::string assembly = DescribedString(object, "m_AssemblyName");
                if (!assembly.empty() &&
                    std::find(assemblies.begin(), assemblies.end(), assembly) == assemblies.end())
                    assemblies.push_back(assembly);
            }
    return assemblies;
}

size_t DataBuilder::GetFileCount() const
{
    size_t count = 0;
    for (const DataDescription& description : m_Descriptions)
        count += description.files.size();
    return count;
}

// Counts described objects, not built ones, so BuildFolder can choose its progress output before
// the build starts.
size_t DataBuilder::GetObjectCount() const
{
    size_t count = 0;
    for (const DataDescription& description : m_Descriptions)
        for (const DescribedFile& file : description.files)
            count += file.objects.size();
    return count;
}

// Reads a file that a field is set from. The message carries no line, since the reader does not
// know the assignment; ApplyAssignments adds the line when the error comes back through the text
// transfer.
bool DataBuilder::ReadNamedFile(const core::string& name, core::string& bytes, core::string& error) const
{
    if (m_FilesFolder.empty())
    {
        error = Format("the file \"%s\" cannot be read: the builder has no files folder", name.c_str());
        return false;
    }
    // This has to be tested before the name is joined to the folder, because a name with parent
    // steps could otherwise lead outside it.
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

// One described file being built: the externals it references, in order of first
// reference, the script assets made for its behaviours, and the writer its objects go into.
class DataBuilder::FileBuild
{
public:
    FileBuild(const DataBuilder& builder, const DataDescription& description, const DescribedFile& file,
              const core::string& scriptDataFolder, core::string& error);
    // The text transfer holds a callback with this object's address, so a copy would resolve its
    // references through the original.
    FileBuild(const FileBuild&) = delete;
    FileBuild& operator=(const FileBuild&) = delete;

    bool Build(BuiltFile& built);

private:
    // What a behaviour's script fields need from its described MonoScript.
    struct ScriptRequest
    {
        // The assignment that made the script necessary: a field the behaviour itself lacks, or
        // m_Script when no such field is set. Errors about assemblies are reported at its line.
        const DescriptionAssignment* field = nullptr;
        // The behaviour's m_Script assignment. Errors about the script class itself are reported
        // at its line.
        const DescriptionAssignment* assignment = nullptr;
        core::string what;
        // The file name and path ID of the described MonoScript, with the name filled in for a
        // local reference too. Together they are the key under which the script asset is shared.
        core::string fileName;
        int32_t pathID = 0;
        core::string className;
        core::string nameSpace;
        core::string assembly;
        core::string fullName;
        // The player reads the script's fields only when it finds the class: without it the
        // behaviour keeps its own fields instead of failing the build.
        bool layoutWhenFound = false;
    };

    bool Resolve(const DescriptionValue& reference, int32_t& fileID, int32_t& pathID, core::string& message);
    // Whether the script a behaviour's m_Script names is a described script asset whose
    // assembly the script data folder's Managed folder holds, beside the engine assembly.
    bool CanGiveScriptLayout(const DescriptionValue& reference);
    bool BuildObject(const DescribedObject& described);
    ObjectHolder CreateObject(const DescribedObject& described, int32_t classID);
    bool BindScript(const DescribedObject& described, int32_t classID, Object& object,
                    std::unique_ptr<TypeTreeNode>& tree, StoredValue& value, MonoScript*& script);
    bool DescribeScriptRequest(const DescribedObject& described, ScriptRequest& request);
    bool StartScriptAssembly(const ScriptRequest& request);
    MonoScript* ScriptAssetFor(const DescribedObject& described, const ScriptRequest& request);
    bool AttachScript(const DescribedObject& described, const ScriptRequest& request, Object& object,
                      std::unique_ptr<TypeTreeNode>& tree, StoredValue& value, MonoScript*& script);
    bool ApplyAssignments(const DescribedObject& described, int32_t classID, MonoScript* script,
                          StoredValue& value);
    bool EncodeChecked(const DescribedObject& described, Object& object, MonoScript* script,
                       const StoredValue& value, dynamic_array<uint8_t>& bytes);
    // Returns false so that a failing step can record its message and leave in one statement.
    bool Fail(int line, const core::string& message)
    {
        m_Error = Located(m_Description, line, message);
        return false;
    }

    // These references are borrowed for the length of one BuildFile call. The builder's
    // descriptions must not change meanwhile, as growing their list could move them.
    const DataBuilder& m_Builder;
    const DataDescription& m_Description;
    const DescribedFile& m_File;
    const core::string& m_ScriptDataFolder;
    core::string& m_Error;
    const PathIDsByLabel& m_OwnLabels;
    // Holds for the whole builder, not just this file. When true, a behaviour that names a script
    // must get that script's layout, and a class that cannot be found is an error.
    const bool m_WithScriptLayouts;
    // Same file: file ID 0; another file: 1 + its place among the externals, added on its
    // first reference.
    core::vector<core::string> m_Externals;
    NameMap<int32_t> m_ExternalFileIDs;
    TextTransfer m_Text;
    // The script assets of behaviours with script fields, made once per script; they outlive
    // the behaviours bound to them.
    core::vector<ObjectHolder> m_ScriptAssets;
    // Maps "file:pathID" to an index in m_ScriptAssets, which stays valid when that list grows.
    NameMap<int> m_Scripts;
    SerializedFileWriter m_Writer;
};

// The file must already be registered through AddDescription, because its label map is
// dereferenced without a test. The callbacks given to the text transfer are not run until
// assignments are applied, when the other members exist.
DataBuilder::FileBuild::FileBuild(const DataBuilder& builder, const DataDescription& description,
                                  const DescribedFile& file, const core::string& scriptDataFolder,
                                  core::string& error)
    : m_Builder(builder), m_Description(description), m_File(file), m_ScriptDataFolder(scriptDataFolder),
      m_Error(error), m_OwnLabels(*builder.FindFile(file.name)),
      m_WithScriptLayouts(SetsScriptFields(builder.m_Descriptions)),
      m_Text([this](const DescriptionValue& reference, int32_t& fileID, int32_t& pathID,
                    core::string& message) { return Resolve(reference, fileID, pathID, message); },
             [&builder](const core::string& name, core::string& bytes, core::string& message)
             { return builder.ReadNamedFile(name, bytes, message); })
{
    m_Externals.reserve(file.externals.size());
    m_ExternalFileIDs.reserve(file.externals.size());
    // Listed externals take their IDs before any reference is seen, so a description can fix the
    // order: the first listed file is 1, the second 2. A name listed twice keeps both places but
    // resolves to the first, so the places after it still match their IDs.
    for (const DescribedExternal& external : file.externals)
    {
        m_Externals.push_back(external.name);
        m_ExternalFileIDs.emplace(external.name, static_cast<int32_t>(m_Externals.size()));
    }
}

// Turns a described reference into the file ID and path ID stored in the file. A label is looked
// up in the index; a plain path ID is taken as given, which lets it point into a built-in resource
// file that no description covers.
bool DataBuilder::FileBuild::Resolve(const DescriptionValue& reference, int32_t& fileID, int32_t& pathID,
                                     core::string& message)
{
    // A reference that spells out the name of its own file is treated like one without a name.
    // Otherwise the file would list itself as an external.
    const bool local = reference.referenceFile.empty() || reference.referenceFile == m_File.name;
    if (!reference.text.empty())
    {
        // Labels of other files come from the builder's index, not from built files, so two files
        // can refer to each other whatever order they are built in.
        const PathIDsByLabel* labels = local ? &m_OwnLabels : m_Builder.FindFile(reference.referenceFile);
        if (labels == nullptr)
        {
            message = Format("the file \"%s\" is not described, so '%s' cannot be found in it",
                             reference.referenceFile.c_str(), reference.text.c_str());
            return false;
        }
        const auto found = labels->find(reference.text);
        if (found == labels->end())
        {
            message =
                Format("\"%s\" has no object labelled '%s'",
                       local ? m_File.name.c_str() : reference.referenceFile.c_str(), reference.text.c_str());
            return false;
        }
        pathID = static_cast<int32_t>(found->second);
    }
    else
        pathID = static_cast<int32_t>(reference.referencePathID);
    fileID = 0;
    if (!local)
    {
        // The ID is worked out before the name is appended. With two externals known, a new file
        // gets 3 and then takes the third place; a later reference finds the entry, ignores the
        // proposed number and gets 3 again.
        const auto [entry, added] =
            m_ExternalFileIDs.emplace(reference.referenceFile, static_cast<int32_t>(m_Externals.size() + 1));
        if (added)
            m_Externals.push_back(reference.referenceFile);
        fileID = entry->second;
    }
    return true;
}

bool DataBuilder::FileBuild::CanGiveScriptLayout(const DescriptionValue& reference)
{
    int32_t fileID = 0;
    int32_t pathID = 0;
    core::string message;
    // The message is dropped on purpose: a failure here means that the behaviour keeps its own
    // fields, not that the build stops. Resolve may already add the script's file to the
    // externals, and the m_Script assignment then reuses that ID.
    if (m_ScriptDataFolder.empty() || reference.kind != DescriptionValue::kReference ||
        !Resolve(reference, fileID, pathID, message))
        return false;
    const DescribedObject* scriptAsset = m_Builder.FindDescribedObject(
        reference.referenceFile.empty() ? m_File.name : reference.referenceFile, pathID);
    if (scriptAsset == nullptr || scriptAsset->className != "MonoScript")
        return false;
    const core::string assembly = DescribedString(*scriptAsset, "m_AssemblyName");
    const core::string managed = AppendPathName(m_ScriptDataFolder, kManagedFolderName);
    // The assembly name is tested before it is joined to a folder, and an empty class name or a
    // missing assembly ends the attempt before any scripting is started.
    return !DescribedString(*scriptAsset, "m_ClassName").empty() && IsConfinedRelativePath(assembly) &&
           IsFileCreated(AppendPathName(managed, assembly)) &&
           IsFileCreated(AppendPathName(managed, kEngineAssemblyName));
}

// Builds the objects, then the externals, then the bytes. It is meant to run once per FileBuild,
// because the writer and the externals keep what they were given.
bool DataBuilder::FileBuild::Build(BuiltFile& built)
{
    // Pointers are sorted instead of objects, so the description stays as it was. For IDs 7, 2, 5
    // the objects are built as 2, 5, 7.
    core::vector<const DescribedObject*> order;
    for (const DescribedObject& object : m_File.objects)
        order.push_back(&object);
    // The reader wants ascending path IDs.
    std::stable_sort(order.begin(), order.end(),
                     [](const DescribedObject* a, const DescribedObject* b)
                     { return a->pathID < b->pathID; });
    for (const DescribedObject* described : order)
        if (!BuildObject(*described))
            return false;
    // Externals are added after the objects, because applying an assignment can still discover
    // one. Their order must be kept: the file at index 0 is the one that references call file ID
    // 1.
    for (const core::string& external : m_Externals)
    {
        ExternalFileRef reference;
        reference.path = external;
        m_Writer.AddExternal(reference);
    }
    built.name = m_File.name;
    built.objectCount = m_File.objects.size();
    built.bytes = m_Writer.Write();
    return true;
}

// Takes one object from its description to finished bytes: create, describe its defaults, bind a
// script, apply the assignments, encode and check. The object itself is temporary and is deleted
// on return; only its bytes go to the writer.
bool DataBuilder::FileBuild::BuildObject(const DescribedObject& described)
{
    // The previous object, when it was a scripting host, left the context without one.
    KeepDataBuilderScriptingHost();
    const int32_t classID = StringToClassID(described.className.c_str());
    if (classID < 0)
        return Fail(described.line, Format("unknown class '%s'", described.className.c_str()));
    ObjectHolder object = CreateObject(described, classID);
    if (object == nullptr)
        return false;
    // The value points into the tree, so the tree is declared first and is destroyed last.
    std::unique_ptr<TypeTreeNode> tree;
    StoredValue value;
    if (!DescribeStoredForm(*object, kFileFlags, tree, value))
        return Fail(described.line, Format("the stored form of '%s' does not follow its type tree",
                                           described.className.c_str()));
    MonoScript* script = nullptr;
    // Binding comes before the assignments because it can replace both the tree and the value.
    // Fields set earlier would be lost, and script fields would not exist yet.
    if (!BindScript(described, classID, *object, tree, value, script) ||
        !ApplyAssignments(described, classID, script, value))
        return false;
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!EncodeChecked(described, *object, script, value, bytes))
        return false;
    // The writer gets the file form of the value, not the altered copy that a scripted behaviour
    // is checked with.
    m_Writer.AddObjectBytes(described.pathID, static_cast<int16_t>(classID), bytes.data(), bytes.size());
    return true;
}

ObjectHolder DataBuilder::FileBuild::CreateObject(const DescribedObject& described, int32_t classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    ObjectHolder object;
    // Unknown classes, abstract ones and those without a factory are sorted out beforehand, so the
    // creation call is made only for a class that can have objects.
    if (record != nullptr && record->factory != nullptr && !record->isAbstract)
        object.reset(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (object == nullptr)
    {
        // The result of Fail is not needed here: the null holder tells BuildObject to stop, and
        // the message is already set.
        Fail(described.line, Format("the class '%s' cannot be created", described.className.c_str()));
        return object;
    }
    // Reset gives the object its class defaults. DescribeStoredForm reads them next, so a field
    // that the description leaves out is stored with its default.
    object->Reset();
    return object;
}

// A behaviour that sets fields beyond its own is bound to its script, whose class gives them:
// the type tree and the defaults then carry the script's fields. Once the scripts' fields are
// built, a behaviour that sets none still takes its script's layout with the class defaults, as
// the player reads every script's fields. Without script fields anywhere, a behaviour still
// takes its script's layout when the folder's assemblies give its class (the player then reads
// its fields); when they do not, the player cannot bind the script either and reads the
// behaviour's own fields.
bool DataBuilder::FileBuild::BindScript(const DescribedObject& described, int32_t classID, Object& object,
                                        std::unique_ptr<TypeTreeNode>& tree, StoredValue& value,
                                        MonoScript*& script)
{
    // For other classes script stays null and the tree and value stay as described, which is the
    // plain path through the later steps.
    if (classID != ClassID::MonoBehaviour)
        return true;
    ScriptRequest request;
    // At this point the value holds just the behaviour's own fields, so an assignment that does
    // not fit must belong to the script. This case makes the script compulsory, as layoutWhenFound
    // stays false.
    request.field = FindUnknownField(described, value);
    if (request.field == nullptr)
    {
        // Take a behaviour that sets nothing but m_Script. If a described behaviour anywhere sets
        // a script field, this one must find its class too. If none does, the layout is optional,
        // and it is dropped here when the assemblies cannot give it.
        request.field = FindAssignment(described, "m_Script");
        request.layoutWhenFound = !m_WithScriptLayouts;
        if (request.layoutWhenFound && request.field != nullptr && !CanGiveScriptLayout(request.field->value))
            request.field = nullptr;
    }
    if (request.field == nullptr)
        return true;
    // The order matters: the request supplies the assembly name, and the scripting host has to run
    // before a script asset can find its class.
    if (!DescribeScriptRequest(described, request) || !StartScriptAssembly(request))
        return false;
    script = ScriptAssetFor(described, request);
    return script != nullptr && AttachScript(described, request, object, tree, value, script);
}

// Follows m_Script to the described MonoScript and collects what is needed to load its class. The
// names come from the description, so the script's own file need not have been built yet.
bool DataBuilder::FileBuild::DescribeScriptRequest(const DescribedObject& described, ScriptRequest& request)
{
    request.what = DescribeObject(described);
    const core::string& fieldName = request.field->path.front().name;
    // When the request began with m_Script itself, this finds the same assignment again. When it
    // began with a script field, m_Script may be missing, and the error then names the field that
    // cannot be placed.
    request.assignment = FindAssignment(described, "m_Script");
    if (request.assignment == nullptr || request.assignment->value.kind != DescriptionValue::kReference)
        return Fail(request.field->line,
                    Format("%s has no field '%s' and names no script (m_Script) that could give it",
                           request.what.c_str(), fieldName.c_str()));
    const DescriptionValue& reference = request.assignment->value;
    int32_t fileID = 0;
    core::string message;
    if (!Resolve(reference, fileID, request.pathID, message))
        return Fail(reference.line, message);
    // A local reference gets the real file name, so that the same script reached from within its
    // file or by full name has one key in ScriptAssetFor.
    request.fileName = reference.referenceFile.empty() ? m_File.name : reference.referenceFile;
    const DescribedObject* scriptAsset = m_Builder.FindDescribedObject(request.fileName, request.pathID);
    if (scriptAsset == nullptr || scriptAsset->className != "MonoScript")
        return Fail(reference.line,
                    Format("the script of %s is not a described MonoScript, so its field '%s' "
                           "cannot be found",
                           request.what.c_str(), fieldName.c_str()));
    request.className = DescribedString(*scriptAsset, "m_ClassName");
    request.nameSpace = DescribedString(*scriptAsset, "m_Namespace");
    request.assembly = DescribedString(*scriptAsset, "m_AssemblyName");
    // Used in messages: "Game" and "Player" give "Game.Player", and a class without a namespace is
    // named alone.
    request.fullName =
        request.nameSpace.empty() ? request.className : request.nameSpace + "." + request.className;
    return true;
}

// Checks that the script's assembly is there before starting the host, so that the error can name
// the assembly and the behaviour that needs it.
bool DataBuilder::FileBuild::StartScriptAssembly(const ScriptRequest& request)
{
    if (m_ScriptDataFolder.empty())
        return Fail(request.field->line, Format("the script fields of %s need the script assemblies, and the "
                                                "builder has no data folder for them",
                                                request.what.c_str()));
    const core::string managed = AppendPathName(m_ScriptDataFolder, kManagedFolderName);
    if (request.className.empty() || request.assembly.empty() || !IsConfinedRelativePath(request.assembly) ||
        !IsFileCreated(AppendPathName(managed, request.assembly)))
        return Fail(request.field->line,
                    Format("the script fields of %s need the assembly \"%s\" of the script '%s', "
                           "which is not in %s",
                           request.what.c_str(), request.assembly.c_str(), request.fullName.c_str(),
                           managed.c_str()));
    core::string message;
    // The host is given all described assemblies, not just this script's. The call is made again
    // for each behaviour that takes a script, so it has to accept being repeated.
    if (!StartDataBuilderScripting(m_ScriptDataFolder, m_Builder.CollectScriptAssemblies(), message))
        return Fail(request.field->line, Format("the script fields of %s cannot be set: %s",
                                                request.what.c_str(), message.c_str()));
    return true;
}

// Gives behaviours that name the same script one shared asset, made on first use. The asset serves
// only to bind behaviours during the build; the described MonoScript is built separately, like
// other objects.
MonoScript* DataBuilder::FileBuild::ScriptAssetFor(const DescribedObject& described,
                                                   const ScriptRequest& request)
{
    const core::string key = Format("%s:%d", request.fileName.c_str(), request.pathID);
    auto found = m_Scripts.find(key);
    if (found == m_Scripts.end())
    {
        ObjectHolder made(
            CreateObjectOfClass(ClassID::MonoScript, 0, kMemScriptManager, kCreateObjectDefault));
        if (made == nullptr)
        {
            Fail(described.line, "a script asset cannot be created");
            return nullptr;
        }
        MonoScript& asset = static_cast<MonoScript&>(*made);
        asset.Reset();
        // The class, namespace and assembly are the only parts of the described MonoScript that
        // the binding uses, so its other assignments are not applied here.
        asset.Init(core::string(), request.className, request.nameSpace, request.assembly, false);
        asset.Rebuild();
        // The index is taken before the asset is appended, so the first script gets 0 and is
        // stored at 0.
        found = m_Scripts.emplace(key, static_cast<int>(m_ScriptAssets.size())).first;
        m_ScriptAssets.push_back(std::move(made));
    }
    return static_cast<MonoScript*>(m_ScriptAssets[static_cast<size_t>(found->second)].get());
}

// Has three outcomes. True with a script means that tree and value now include the script's
// fields; true with script set to null means that the behaviour keeps its own; false means that an
// error was recorded.
bool DataBuilder::FileBuild::AttachScript(const DescribedObject& described, const ScriptRequest& request,
                                          Object& object, std::unique_ptr<TypeTreeNode>& tree,
                                          StoredValue& value, MonoScript*& script)
{
    // Nor does the player find a missing class: the behaviour keeps its own fields.
    if (script->GetScriptClass() == nullptr && request.layoutWhenFound)
    {
        script = nullptr;
        return true;
    }
    if (script->GetScriptClass() == nullptr)
        return Fail(request.assignment->line,
                    Format("the script class '%s' of %s is not in \"%s\"", request.fullName.c_str(),
                           request.what.c_str(), request.assembly.c_str()));
    // The cast holds because BindScript returns early for classes other than MonoBehaviour.
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
    // Setting the script is what should give the behaviour an instance, so the instance is tested
    // right after it. A class can be found and still not be usable on a behaviour.
    behaviour.SetScript(script->GetInstanceID());
    if (behaviour.GetInstance() == nullptr && request.layoutWhenFound)
    {
        // Nor can the player make an instance: the behaviour keeps its own fields.
        behaviour.SetScript(0);
        // Tree and value have not been replaced yet and still describe the behaviour without a
        // script, so a null script is enough to continue on the plain path.
        script = nullptr;
        return true;
    }
    if (behaviour.GetInstance() == nullptr)
        return Fail(request.assignment->line,
                    Format("the script class '%s' of %s cannot be instantiated on a behaviour",
                           request.fullName.c_str(), request.what.c_str()));
    // Outside a file: the script reference is the script's instance ID, which the described
    // m_Script replaces.
    if (!DescribeStoredForm(object, kNoTransferInstructionFlags, tree, value))
        return Fail(described.line,
                    Format("the stored form of %s with the script '%s' does not follow its type tree",
                           request.what.c_str(), request.fullName.c_str()));
    // References in the defaults hold instance IDs of this process, which mean nothing in a file.
    // They are nulled here, and the assignments then set those that the description gives.
    ClearReferences(value);
    return true;
}

// Writes the described values over the defaults in the order they are listed. References and named
// files are resolved through the callbacks of the text transfer, so this is also where new
// externals are found.
bool DataBuilder::FileBuild::ApplyAssignments(const DescribedObject& described, int32_t classID,
                                              MonoScript* script, StoredValue& value)
{
    // Set for each object, and emptied for one without a script, so that the name from the
    // previous object does not linger in the shared text transfer.
    m_Text.SetScriptClassName(script != nullptr ? script->GetScriptClassName() : core::string());
    for (const DescriptionAssignment& assignment : described.assignments)
    {
        core::string message;
        // Starts as the line of the assignment and is handed to Apply; Fail reports whatever line
        // is left in it.
        int line = assignment.line;
        if (!m_Text.Apply(value, assignment.path, assignment.value, message, line))
        {
            // A script field can fail because of the class and not the text, so the message also
            // names the object and its script.
            if (script != nullptr)
                message = Format("%s (script '%s'): %s", DescribeObject(described).c_str(),
                                 script->GetScriptFullClassName().c_str(), message.c_str());
            return Fail(line, message);
        }
    }
    // Runs after the assignments, so the built-in shaders are added to the value as the
    // description left it.
    if (classID == ClassID::ScriptMapper)
    {
        core::string message;
        if (!AddBuiltinShadersToScriptMapper(value, m_Text, message))
            return Fail(described.line, message);
    }
    return true;
}

// Encodes the value for the file, then lets the object read it to show that the engine's reader
// agrees with the layout. A disagreement would otherwise surface only when the file is loaded.
bool DataBuilder::FileBuild::EncodeChecked(const DescribedObject& described, Object& object,
                                           MonoScript* script, const StoredValue& value,
                                           dynamic_array<uint8_t>& bytes)
{
    EncodeStoredValue(value, bytes);
    bool outOfBounds = false;
    size_t consumed = 0;
    // Without a script the object reads the very bytes that go into the file, references included.
    if (script == nullptr)
        consumed = ReadBack(object, bytes, kFileFlags, outOfBounds);
    else
    {
        // The reader binds the script its m_Script names before it reads the script's fields:
        // outside a file that is the script's instance ID; the other references are read as
        // null (their file form means nothing here), the layout unchanged.
        StoredValue check = value;
        ClearReferences(check);
        // The front child takes the whole instance ID; the other half of the reference stays 0
        // from the clearing above.
        if (StoredValue* scriptReference = FindStoredField(check, "m_Script"))
            scriptReference->children.front().bits = static_cast<uint32_t>(script->GetInstanceID());
        dynamic_array<uint8_t> checkBytes(kMemSerialization);
        EncodeStoredValue(check, checkBytes);
        consumed = ReadBack(object, checkBytes, kNoTransferInstructionFlags, outOfBounds);
    }
    // The count can be compared with the real bytes in both cases, because the altered copy
    // differs in reference numbers and not in size. If 48 bytes were built and the object reads
    // 44, the build fails here.
    if (outOfBounds || consumed != bytes.size())
        return Fail(described.line, Format("'%s' read %zu of the %u bytes built for it",
                                           described.className.c_str(), consumed, bytes.size()));
    return true;
}

// Each file gets a fresh FileBuild, so externals, script assets and the writer never carry over
// from one file to the next.
bool DataBuilder::BuildFile(const DataDescription& description, const DescribedFile& file,
                            const core::string& scriptDataFolder, BuiltFile& built, core::string& error) const
{
    FileBuild build(*this, description, file, scriptDataFolder, error);
    return build.Build(built);
}

// Builds in the order the descriptions were added and stops at the first error. On failure the
// list holds the files finished so far plus an incomplete last entry, so it is of use only when
// this returns true.
bool DataBuilder::BuildFiles(const core::string& scriptDataFolder, core::vector<BuiltFile>& files,
                             bool progress, core::string& error) const
{
    const size_t fileCount = GetFileCount();
    files.clear();
    files.reserve(fileCount);
    for (const DataDescription& description : m_Descriptions)
    {
        for (const DescribedFile& file : description.files)
        {
            BuiltFile& built = files.emplace_back();
            if (!BuildFile(description, file, scriptDataFolder, built, error))
                return false;
            // The new entry is already in the list, so files.size() counts from 1: the first of 20
            // files prints as [1/20].
            if (progress)
                printf("[%zu/%zu] %s: %zu objects, %u bytes\n", files.size(), fileCount, file.name.c_str(),
                       built.objectCount, built.bytes.size());
        }
    }
    return true;
}

// Builds in memory only. There is no output folder to fall back on for assemblies, so script
// fields need the script data folder to be set.
bool DataBuilder::Build(core::vector<BuiltFile>& files, core::string& error) const
{
    return BuildFiles(m_ScriptDataFolder, files, false, error);
}

// Builds the whole set, then writes it below the folder. Without a script data folder of its own,
// the builder looks for the assemblies in the output folder.
bool DataBuilder::BuildFolder(core::string_view folder, bool quiet, core::string& error) const
{
    const auto start = std::chrono::steady_clock::now();
    const size_t fileCount = GetFileCount();
    // Both limits must be exceeded, not just reached: 16 files with 2000 objects print no
    // progress, while 17 files or 2001 objects do. Quiet turns progress off in either case.
    const bool large = fileCount > kProgressFileCount || GetObjectCount() > kProgressObjectCount;
    // Everything is built before anything is written: a description with an error leaves
    // the folder as it was.
    core::vector<BuiltFile> files;
    if (!BuildFiles(m_ScriptDataFolder.empty() ? core::string(folder) : m_ScriptDataFolder, files,
                    large && !quiet, error))
        return false;
    size_t totalBytes = 0;
    for (const BuiltFile& built : files)
    {
        const core::string path = AppendPathName(folder, built.name);
        // A described name may contain folders, such as "Levels/level0", so the parent is made
        // first when it is missing.
        const core::string parent = DeleteLastPathNameComponent(path);
        // When the folder cannot be made, the write is not attempted. A failure at this stage
        // leaves the files written before it in place, unlike a build error.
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
        // The time covers building and writing together, since the clock was started before the
        // build.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printf("Data builder: %zu files, %zu objects, %zu bytes written to %s in %.3f s\n", fileCount,
               GetObjectCount(), totalBytes, core::string(folder).c_str(), seconds);
        fflush(stdout);
    }
    return true;
}
