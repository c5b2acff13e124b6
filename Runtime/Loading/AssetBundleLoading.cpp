/*
 * Turns a bundle held in memory, in a web stream or in an uncompressed file on disk into an
 * AssetBundle object. The stream and disk paths share their later steps: check the file names,
 * register the files with the persistent manager under its lock, then find the AssetBundle object
 * in the first file or create one. That order matters, because the object is looked up through the
 * registered first file. A failure after registration unregisters the files again, so that a later
 * try isn't refused as already loaded.
 */
#include "Runtime/Loading/AssetBundleLoading.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Loading/WWWCached.h"
#include "Runtime/Serialize/FileStream.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Runtime/Serialize/WebArchiveReader.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
constexpr const char* kNotABundleError = "The vexel3d file is not a valid asset bundle.";
// The bytes of a bundle file read first: the header's fixed fields up to the level count.
constexpr size_t kBundleFileHeaderStart = 43;
// Where a bundle's AssetBundle object may lie in its first file.
constexpr int32_t kBundleObjectLocalIDs[] = {1, 2};

// Whether the names are a bundle's: through a web stream the second file may be the one
// named for the build.
bool HasBundleFileNames(const core::vector<core::string>& names, bool throughWebStream)
{
    // Callers use names[0] once this check has passed, so an empty list must fail here.
    if (names.empty())
        return false;
    const core::string& first = names[0];
    if (StartsWith(first, "BuildPlayer-") || StartsWith(first, "CustomAssetBundle") ||
        StartsWith(first, "CAB"))
        return true;
    return throughWebStream && names.size() > 1 && StartsWith(names[1], "BuildPlayer-");
}

bool IsDigits(core::string_view text)
{
    // Empty text is refused explicitly, since all_of is true for an empty range; otherwise plain
    // "level" would count as a reserved name.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The game's own data files ("mainData", "level%d", "sharedassets%d.assets") by their last
// path component, ignoring case, and the built-in resource paths: a bundle's file under
// such a name would stand in for the game's own.
bool IsReservedFileName(core::string_view name)
{
    if (PersistentManager::IsBuiltinResourcePath(name))
        return true;
    const size_t separator = name.find_last_of("/\\");
    // "Data/Level2" becomes "level2" here, so neither a directory nor capitals hide a reserved
    // name.
    const core::string file =
        ToLower(separator == core::string_view::npos ? name : name.substr(separator + 1));
    const core::string_view view(file);
    if (view == "maindata")
        return true;
    if (StartsWith(view, "level") && IsDigits(view.substr(5)))
        return true;
    constexpr core::string_view kShared = "sharedassets";
    constexpr core::string_view kAssets = ".assets";
    // The length test comes first so that the subtractions below can't wrap, and it leaves at
    // least one character for the number: "sharedassets3.assets" has 20 characters against 12 + 7,
    // which leaves "3" to be tested. "sharedassets.assets" has just 19 and isn't reserved.
    return view.size() > kShared.size() + kAssets.size() && StartsWith(view, kShared) &&
           view.substr(view.size() - kAssets.size()) == kAssets &&
           IsDigits(view.substr(kShared.size(), view.size() - kShared.size() - kAssets.size()));
}
} // namespace

// Gives the text of the refusal, or an empty string when the names are acceptable. Nothing is
// logged here; CheckBundleFileNames does that for the loading paths.
core::string BundleFileNamesError(core::string_view bundleName, const core::vector<core::string>& names,
                                  bool throughWebStream)
{
    if (!HasBundleFileNames(names, throughWebStream))
        return kNotABundleError;
    for (const core::string& name : names)
    {
        if (IsReservedFileName(name))
            return Format(
                "The asset bundle '%s' can't be loaded because its file '%s' has the name of one of "
                "the game's own files.",
                core::string(bundleName).c_str(), name.c_str());
    }
    return core::string();
}

namespace
{
// Logs the refusal and gives false when the names are no bundle's or name reserved files.
bool CheckBundleFileNames(core::string_view bundleName, const core::vector<core::string>& names,
                          bool throughWebStream)
{
    const core::string error = BundleFileNamesError(bundleName, names, throughWebStream);
    if (error.empty())
        return true;
    ErrorString(error);
    return false;
}

// Under the persistent manager's lock, held by the caller.
bool AnyFileLoaded(PersistentManager& manager, const core::vector<core::string>& names)
{
    // One name in use is enough to refuse the whole bundle.
    return std::any_of(names.begin(), names.end(),
                       [&](const core::string& name) { return manager.IsFileLoaded(name); });
}

// Closes the first count files, the ones a failed load registered itself.
void UnloadStreams(PersistentManager& manager, const core::vector<core::string>& names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        manager.UnloadStream(names[i]);
}

// Under the persistent manager's lock: refuses names already loaded (the message names the
// bundle), then registers each file with registerFile (manager, index); a failure closes the
// files this call registered, otherwise every later try would find them loaded. The refusal
// is logged once the lock is released.
template <class RegisterFile>
bool RegisterBundleFiles(const core::string& bundleName, const core::vector<core::string>& names,
                         const char* alreadyLoadedFormat, RegisterFile registerFile)
{
    PersistentManager& manager = GetPersistentManager();
    core::string error;
    {
        // The test for loaded names and the registration share one lock, so no other holder of the
        // lock can register one of these names in between.
        PersistentManager::AutoLock lock(manager);
        if (AnyFileLoaded(manager, names))
        {
            error = Format(alreadyLoadedFormat, bundleName.c_str());
        }
        else
        {
            // The error text also ends the loop: once a file has failed, no further one is
            // registered.
            for (size_t i = 0; i < names.size() && error.empty(); ++i)
            {
                if (registerFile(manager, i))
                    continue;
                // File i itself was not registered, so only those before it are closed: if the
                // third of four files fails, i is 2 and files 0 and 1 are unloaded.
                UnloadStreams(manager, names, i);
                error = Format("The asset bundle '%s' can't be loaded because it was not built with the "
                               "right version or build target.",
                               bundleName.c_str());
            }
        }
    }
    if (!error.empty())
        ErrorString(error);
    return error.empty();
}

// Gives the bundle's table of contents from its first file, or null when neither candidate ID
// holds one.
AssetBundle* FindBundleObject(core::string_view firstFileName)
{
    PersistentManager& manager = GetPersistentManager();
    for (const int32_t localID : kBundleObjectLocalIDs)
    {
        // The class is asked for by path and ID first, so an object of another class is passed
        // over without being fetched.
        if (manager.GetClassIDFromPathAndLocalID(firstFileName, localID) != ClassID::AssetBundle)
            continue;
        Object* object = InstanceIDToObject(manager.PathAndLocalIDToInstanceID(firstFileName, localID));
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle))
            return static_cast<AssetBundle*>(object);
        // An ID listed as an AssetBundle that yields no such object ends the search; the other ID
        // isn't tried.
        return nullptr;
    }
    return nullptr;
}

// Gives null when the ID's object is gone or is of another class, so the cast is made only on a
// matching object.
AssetBundle* LiveBundle(int32_t instanceID)
{
    Object* object = FindObjectInInstanceIDMap(instanceID);
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::AssetBundle)
               ? static_cast<AssetBundle*>(object)
               : nullptr;
}

// The directory of an uncompressed bundle file: per entry its name, its position in the
// file (offsets count from the header's end) and its size, each inside the file.
bool ParseBundleFileDirectory(const dynamic_array<uint8_t>& bytes, uint32_t headerSize, int64_t fileLength,
                              AssetBundleFileList& files)
{
    WebArchiveReader reader(bytes.data(), bytes.data() + bytes.size());
    uint32_t count = 0;
    if (!reader.ReadUInt32(count))
        return false;
    // Nothing is reserved for count, which comes from the file: an overlarge value fails at the
    // first entry that can't be read.
    for (uint32_t i = 0; i < count; ++i)
    {
        AssetBundleFile file;
        uint32_t offset = 0;
        if (!reader.ReadString(file.name) || !reader.ReadUInt32(offset) || !reader.ReadUInt32(file.size))
            return false;
        // With a header of 60 bytes and an offset of 100, the file starts at 160; at a size of 40,
        // the bundle file must have at least 200 bytes. The sums are made in 64 bits so that they
        // can't wrap past the test.
        const int64_t position = int64_t(headerSize) + offset;
        if (position > int64_t(UINT32_MAX) || position + file.size > fileLength)
            return false;
        // The test above has shown that the position fits in 32 bits.
        file.position = static_cast<uint32_t>(position);
        files.push_back(std::move(file));
    }
    return true;
}

// The web-archive header test of both bundle paths, over the header's bytes: false, with
// "Error parsing asset bundle" or "Asset bundle is incomplete" logged, when they hold no
// whole, consistent header.
bool CheckBundleArchiveHeader(const uint8_t* begin, const uint8_t* end)
{
    WebArchiveHeader header;
    const int parsed = ParseWebArchiveHeader(header, begin, end);
    if (parsed == kWebArchiveInvalid)
        ErrorString("Error parsing asset bundle");
    else if (parsed == kWebArchiveNeedsMoreData)
        ErrorString("Asset bundle is incomplete");
    // Only a complete header passes; the two logged results both give false.
    return parsed == kWebArchiveHeaderComplete;
}

// Reads an uncompressed bundle file's header and directory; false when it is none (the
// messages are logged here).
bool ReadBundleFileDirectory(core::string_view path, AssetBundleFileList& files)
{
    File file;
    if (!file.Open(path, kFileModeRead, kFileOptionSilent))
        return false;
    const int64_t fileLength = GetFileLength(path);
    uint8_t start[kBundleFileHeaderStart];
    // Five 4-byte numbers take 20 of these 43 bytes, which leaves 23 for the three strings. Longer
    // strings make a later read fail, and the file is refused.
    if (file.ReadAt(0, start, sizeof(start)) != sizeof(start))
    {
        ErrorString("Error while reading asset bundle header!");
        return false;
    }
    WebArchiveReader fixed(start, start + sizeof(start));
    core::string signature;
    if (!fixed.ReadString(signature))
        return false;
    // The files are later read straight from their positions in this file, so only the
    // uncompressed kind can be used here.
    if (signature != kWebArchiveUncompressedSignature)
    {
        ErrorString(Format("This asset bundle was not created with UncompressedAssetBundle flag, expected id "
                           "'VexelRaw', got '%s'",
                           signature.c_str()));
        return false;
    }
    uint32_t formatVersion = 0, reserved = 0, headerSize = 0, levelsBeforeStreaming = 0, levelCount = 0;
    core::string firstVersion, secondVersion;
    if (!fixed.ReadUInt32(formatVersion) || !fixed.ReadString(firstVersion) ||
        !fixed.ReadString(secondVersion) || !fixed.ReadUInt32(reserved) || !fixed.ReadUInt32(headerSize) ||
        !fixed.ReadUInt32(levelsBeforeStreaming) || !fixed.ReadUInt32(levelCount))
        return false;
    // Sizes from the file are bounded by the file before anything is allocated for them.
    if (headerSize > fileLength)
    {
        ErrorString("Error while reading asset bundle header!");
        return false;
    }
    // The whole header is read again from the start, because the archive test parses it from its
    // first byte.
    dynamic_array<uint8_t> header(headerSize, kMemFile);
    if (file.ReadAt(0, header.data(), headerSize) != headerSize)
        return false;
    if (!CheckBundleArchiveHeader(header.data(), header.data() + header.size()))
        return false;
    // The strings vary in length, so the end of the level count is worked out from what the reader
    // has left: with 5 of the 43 bytes unread, it lies at 38.
    const size_t fixedEnd = sizeof(start) - fixed.GetRemaining();
    // The header size comes from the file and may be smaller than the fields already read; the
    // reader below would then start past its own end.
    if (header.size() < fixedEnd)
        return false;
    WebArchiveReader rest(header.data() + fixedEnd, header.data() + header.size());
    uint32_t completeSize = 0, directoryLength = 0;
    // Each level takes 8 bytes, so 3 levels skip 24. The complete size is read just to reach the
    // directory length behind it.
    if (!rest.Skip(static_cast<size_t>(levelCount) * 8) || !rest.ReadUInt32(completeSize) ||
        !rest.ReadUInt32(directoryLength))
        return false;
    // The directory lies right behind the header. Its length is checked against the file before a
    // buffer of that size is allocated.
    if (int64_t(headerSize) + directoryLength > fileLength)
    {
        ErrorString("Failed to parsed asset bundle header");
        return false;
    }
    dynamic_array<uint8_t> directory(directoryLength, kMemFile);
    if (file.ReadAt(headerSize, directory.data(), directoryLength) != directoryLength)
        return false;
    file.Close();
    if (!ParseBundleFileDirectory(directory, headerSize, fileLength, files))
    {
        ErrorString("Failed to parsed asset bundle header");
        return false;
    }
    return true;
}
} // namespace

// Gives a stream with a reference that the caller must release, or null for a refused buffer.
// Decoding may still be going on when this returns, so callers finish the stream before they load
// from it.
WebStream* CreateBundleWebStream(const uint8_t* bytes, size_t length)
{
    // The header is tested before a stream is created, so a refused buffer costs no stream.
    if (bytes == nullptr || length == 0 || !CheckBundleArchiveHeader(bytes, bytes + length))
        return nullptr;
    auto* stream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, 0);
    stream->Retain();
    // The priority is set before the data is handed over.
    stream->GetThread().SetPriority(GetPreloadManager().GetThreadPriority());
    // The buffer goes in whole, as the one and last batch.
    stream->AppendReceivedData(bytes, length, kWebStreamLastBatch);
    return stream;
}

AssetBundle* LoadAssetBundleFromMemoryImmediate(const uint8_t* bytes, size_t length, bool checkCompatibility)
{
    WebStream* stream = CreateBundleWebStream(bytes, length);
    if (stream == nullptr)
        return nullptr;
    // The archive's entries are read next, so decoding has to be finished first.
    stream->StopAndFinish();
    AssetBundle* bundle = LoadAssetBundleFromWebStream(stream, kUnknownBundleName, checkCompatibility);
    // The bundle took its own reference in SetWebStream, so the stream outlives this release if
    // loading succeeded.
    stream->Release();
    return bundle;
}

AssetBundle* LoadAssetBundleFromWebStream(WebStream* stream, core::string_view bundleName,
                                          bool checkCompatibility)
{
    if (stream == nullptr)
        return nullptr;
    // A stream that failed (its data cut, corrupt, or of the wrong CRC) is no bundle.
    if (stream->HasFailed())
    {
        ErrorString(stream->GetError());
        return nullptr;
    }
    FileStream* archive = stream->GetArchiveStream();
    if (archive == nullptr)
        return nullptr;
    // Copies of what registration needs from an entry. The block pointer is copied, not the data,
    // which stays with the stream.
    struct Entry
    {
        const uint8_t* const* blocks;
        uint32_t start;
        uint32_t end;
    };
    core::vector<core::string> names;
    core::vector<Entry> entries;
    {
        // The entries are copied out under their mutex, which is released before the persistent
        // manager's lock is taken, so the two are not held together here.
        Mutex::AutoLock lock(archive->GetEntryMutex());
        for (const ArchiveFileEntry& entry : archive->GetEntries())
        {
            names.push_back(entry.name);
            entries.push_back({entry.blocks, entry.start, entry.end});
        }
    }
    if (!entries.empty())
    {
        // A stream that already gave a bundle gives the same one again while it lives. Without
        // this, a second call would find its own files registered and be refused.
        if (AssetBundle* loaded = LiveBundle(stream->GetBundleInstanceID()))
            return loaded;
    }
    if (!CheckBundleFileNames(bundleName, names, true))
        return nullptr;

    const bool registered =
        RegisterBundleFiles(core::string(bundleName), names,
                            "The asset bundle '%s' can't be loaded because another asset bundle with the "
                            "same files are already loaded",
                            [&](PersistentManager& manager, size_t i) {
                                return manager.LoadMemoryBlockStream(names[i], entries[i].blocks,
                                                                     entries[i].start, entries[i].end);
                            });
    if (!registered)
        return nullptr;
    // A null result leaves the files registered, so they are closed below before returning.
    AssetBundle* bundle = FindOrCreateAssetBundle(bundleName, names[0], nullptr, stream, checkCompatibility);
    if (bundle == nullptr)
        UnloadStreams(GetPersistentManager(), names, names.size());
    return bundle;
}

// Compatibility is checked in all cases here, as there is no parameter to turn it off.
AssetBundle* LoadAssetBundleFromFile(core::string_view path)
{
    auto files = std::make_unique<AssetBundleFileList>();
    if (!ReadBundleFileDirectory(path, *files))
        return nullptr;
    // The names are kept apart from the file list because the list is moved into the bundle below,
    // while a failure after that still needs them for unloading.
    core::vector<core::string> names;
    for (const AssetBundleFile& file : *files)
        names.push_back(file.name);
    if (!CheckBundleFileNames(path, names, false))
        return nullptr;

    const core::string bundlePath(path);
    // The lambda reads positions and sizes through files, so registration has to finish before the
    // list is moved away.
    const bool registered = RegisterBundleFiles(
        bundlePath, names,
        "The asset bundle '%s' can't be loaded because another asset bundle with the same files are already "
        "loaded.",
        [&](PersistentManager& manager, size_t i)
        {
            return manager.LoadExternalFile(names[i], bundlePath, kTransferPlayerData, (*files)[i].position,
                                            (*files)[i].size);
        });
    if (!registered)
        return nullptr;
    AssetBundle* bundle = FindOrCreateAssetBundle(bundlePath, names[0], std::move(files), nullptr, true);
    if (bundle == nullptr)
        UnloadStreams(GetPersistentManager(), names, names.size());
    return bundle;
}

// A cached download answers with its own bundle. Others give null until their data is ready, then
// load from the download's stream with the compatibility check on.
AssetBundle* GetAssetBundleFromWWW(WWW& download)
{
    if (download.GetKind() == WWW::kCachedDownload)
        return static_cast<WWWCached&>(download).GetAssetBundle();
    if (!download.IsDataReady())
        return nullptr;
    download.BlockUntilDone();
    // The URL serves as the bundle's name in messages, in its form for logs.
    return LoadAssetBundleFromWebStream(download.GetWebStream(), URLForLog(download.GetUrl()), true);
}

// Takes over fileList and retains stream; either may be null. The files must be registered
// already, and on a null result unloading them is left to the caller.
AssetBundle* FindOrCreateAssetBundle(core::string_view bundleName, core::string_view firstFileName,
                                     std::unique_ptr<AssetBundleFileList> fileList, WebStream* stream,
                                     bool checkCompatibility)
{
    AssetBundle* bundle = FindBundleObject(firstFileName);
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            CreateObjectOfClass(ClassID::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
        if (bundle == nullptr)
            return nullptr;
        // This object was not read from a file, so it is reset and given its post-load step here.
        bundle->Reset();
        bundle->PostLoad(kPostLoadCreatedAtRunTime);
        // The default of 1 would pass the compatibility check. With 0, a bundle without its own
        // table of contents is refused when checks are on, and comes back empty when they are off.
        bundle->m_RuntimeCompatibility = 0;
    }
    if (fileList != nullptr)
        bundle->SetFileList(std::move(fileList));
    if (stream != nullptr)
    {
        bundle->SetWebStream(stream);
        // LoadAssetBundleFromWebStream uses this ID to find the live bundle on a later call.
        stream->SetBundleInstanceID(bundle->GetInstanceID());
    }
    core::string error;
    // The file list and stream are attached by now, so a refused bundle is unloaded together with
    // them.
    if (checkCompatibility && !bundle->CheckCompatibility(bundleName, error))
    {
        ErrorString(error);
        UnloadAssetBundle(*bundle, true);
        return nullptr;
    }
    return bundle;
}
