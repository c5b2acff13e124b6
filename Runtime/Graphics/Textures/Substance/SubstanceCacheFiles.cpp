// The output cache of procedural materials with loading behaviour 4 or 5: one file per output
// in a per-material folder of the download cache in use, listed by the folder's "__info".
// A file is a 16-byte head (4 zero bytes where the kit's record had its pixel pointer, width
// and height as 16-bit values, the format code, the channel order and the mip count as bytes,
// one pad byte; then the 32-bit pixel byte count at offset 12), then the pixels. Every field
// is written and read one by one in native byte order. Worker thread, inside one generation.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Platform/SystemServices.h"

namespace
{
constexpr size_t kHeadBytes = 16;

struct CacheHead
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format = 0;
    uint8_t channelsOrder = 0;
    uint8_t mipmapCount = 0;
    uint32_t byteCount = 0;
};

// Clearing first gives the four leading bytes and the pad byte at offset 11 a fixed value of zero.
void EncodeHead(const CacheHead& head, uint8_t bytes[kHeadBytes])
{
    std::memset(bytes, 0, kHeadBytes);
    std::memcpy(bytes + 4, &head.width, 2);
    std::memcpy(bytes + 6, &head.height, 2);
    bytes[8] = head.format;
    bytes[9] = head.channelsOrder;
    bytes[10] = head.mipmapCount;
    std::memcpy(bytes + 12, &head.byteCount, 4);
}

// Decodes without judging: the fields may hold anything until IsValidHead has accepted them.
CacheHead DecodeHead(const uint8_t bytes[kHeadBytes])
{
    CacheHead head;
    std::memcpy(&head.width, bytes + 4, 2);
    std::memcpy(&head.height, bytes + 6, 2);
    head.format = bytes[8];
    head.channelsOrder = bytes[9];
    head.mipmapCount = bytes[10];
    std::memcpy(&head.byteCount, bytes + 12, 4);
    return head;
}

core::string CacheFileName(const ProceduralTexture& texture)
{
    // The package UID is the stable half. The linked half changes with every link, so a name made
    // from it would not be found again.
    return Format("%u.cache", texture.GetPackageUID());
}

// The bytes an output of that shape holds in the texture's format; -1 when unknown.
int64_t OutputBytes(const ProceduralTexture& texture, uint16_t width, uint16_t height, uint8_t mipmapCount)
{
    // A mip count of 0 stands for the full chain, so 256 x 256 counts 9 levels. Writer and reader
    // both size an output here, so a head stored with 0 still matches its byte count.
    const int32_t mips = mipmapCount != 0 ? mipmapCount : CalculateMipMapCount3D(width, height, 1);
    return ProceduralTextureChainBytes(width, height, texture.GetTextureFormat(), mips);
}

// A file holds a valid output when its length is its count plus the head, the count is the
// chain of its recorded shape and its format is the one the texture asks of the kit.
bool IsValidHead(const CacheHead& head, int64_t fileLength, const ProceduralTexture& texture)
{
    // The sum is made in 64 bits, so a count near the 32-bit limit cannot wrap around to a small
    // length. A count of 16384 needs a file of exactly 16400 bytes, which rejects truncated files.
    // An unknown shape gives -1, which no unsigned count equals.
    return fileLength == int64_t(head.byteCount) + int64_t(kHeadBytes) &&
           head.format == SubstanceOutputFormatForTextureFormat(texture.GetTextureFormat()) &&
           OutputBytes(texture, head.width, head.height, head.mipmapCount) == int64_t(head.byteCount);
}

bool CacheFileExists(const core::string& path)
{
    // Existence is tested by opening for reading, so a file that cannot be opened counts as
    // absent.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void DeleteCacheFile(const core::string& path)
{
    // The folder deletion is used here on a single file, and a path without a file never reaches
    // it.
    if (CacheFileExists(path))
        DeleteCacheFolder(path);
}

void EraseName(core::vector<core::string>& names, const core::string& name)
{
    std::erase(names, name);
}
} // namespace

core::string ProceduralMaterial::GetCacheFolder() const
{
    // The name is the hash bytes in decimal, one after the other: 10, 0, 255 append "100255".
    // Materials with the same hash therefore share a folder. Callers take an empty result as
    // having no cache.
    core::string name;
    for (uint8_t byte : m_Hash)
        name += Format("%u", unsigned(byte));
    return GetCacheFolderPath(GetCachingManager().GetCurrentCache(), name, true);
}

// Returns 1 for a valid file and 0 for anything else. With checkOnly or no map, only the head and
// the file length are tested and no pixels are loaded. Otherwise the pixels are allocated here and
// pass to the map entry, whose holder must free them with kMemSubstance.
int ProceduralMaterial::ReadCacheFile(core::string& path, SubstanceOutputMap* outputs,
                                      const core::string& folder, ProceduralTexture& texture, bool checkOnly)
{
    // Set before anything can fail, since the caller uses the path to delete a rejected file.
    path = AppendPathName(folder, CacheFileName(texture));
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    int result = 0;
    uint8_t bytes[kHeadBytes];
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        // The length is -1 on failure, which the test below rejects. The rewind is needed because
        // the seek left the position at the end.
        const long length = std::ftell(file);
        std::rewind(file);
        if (length >= 0 && std::fread(bytes, 1, kHeadBytes, file) == kHeadBytes)
        {
            const CacheHead head = DecodeHead(bytes);
            // Checked before the byte count is used, so a damaged head never decides the size of
            // the allocation.
            if (IsValidHead(head, length, texture))
            {
                if (checkOnly || outputs == nullptr)
                    result = 1;
                else if (void* pixels = AllocateWithLabelOptions(head.byteCount, 16, kMemSubstance,
                                                                 kAllocateOptionReturnNullIfOutOfMemory,
                                                                 __FILE__, __LINE__))
                {
                    // The head has already been consumed, so reading continues at the first pixel
                    // byte. A short read frees the buffer and leaves the map without an entry.
                    if (std::fread(pixels, 1, head.byteCount, file) == head.byteCount)
                    {
                        (*outputs)[&texture] =
                            SubstanceTexture{pixels,      head.width,         head.height,
                                             head.format, head.channelsOrder, head.mipmapCount};
                        result = 1;
                    }
                    else
                        FreeWithLabel(pixels, kMemSubstance);
                }
            }
        }
    }
    std::fclose(file);
    return result;
}

// Returns 1 when the file is in place afterwards, 0 when it is not. A failed write can leave a
// partial file behind, which the caller removes through path.
int ProceduralMaterial::WriteCacheFile(core::string& path, const core::string& folder,
                                       ProceduralTexture& texture, const SubstanceTexture& output)
{
    path = AppendPathName(folder, CacheFileName(texture));
    const int32_t state = texture.GetUploadState();
    // Once baked or generated data was uploaded, an existing file is kept and counts as written.
    // With nothing or only the placeholder uploaded, it is written anew.
    if ((state == kProceduralBakedData || state == kProceduralGeneratedData) && CacheFileExists(path))
        return 1;
    // The shape must have a known size, and pixels plus head must fit in 32 bits. The cache has to
    // grant that room before the file is created.
    const int64_t bytes = OutputBytes(texture, output.width, output.height, output.mipmapCount);
    if (bytes < 0 || bytes > int64_t(UINT32_MAX) - int64_t(kHeadBytes) ||
        !GetCachingManager().GetCurrentCache().FreeSpace(uint64_t(bytes) + kHeadBytes))
        return 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    CacheHead head{output.width,         output.height,      output.pixelFormat,
                   output.channelsOrder, output.mipmapCount, static_cast<uint32_t>(bytes)};
    uint8_t encoded[kHeadBytes];
    EncodeHead(head, encoded);
    // The record's 12 bytes, then the count, then the pixels: three writes.
    const bool written = std::fwrite(encoded, 1, 12, file) == 12 &&
                         std::fwrite(encoded + 12, 1, 4, file) == 4 &&
                         std::fwrite(output.buffer, 1, size_t(bytes), file) == size_t(bytes);
    std::fclose(file);
    SetNoBackupAttribute(path.c_str());
    return written ? 1 : 0;
}

// Returns 1 only when no output failed to load from its file. After a partial success it returns
// 0, but cached still names the outputs that were read, so that WriteCachedOutputs can skip them.
int ProceduralMaterial::ReadCachedOutputs(SubstanceUIDSet& cached)
{
    if ((m_LoadingBehavior != kProceduralCachedAfterLoad &&
         m_LoadingBehavior != kProceduralCachedOnRequest) ||
        HasFlag(kProceduralCacheStale))
        return 0;
    const core::string folder = GetCacheFolder();
    core::vector<core::string> names;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names) || names.empty())
        return 0;
    SubstanceOutputMap outputs;
    bool failed = false;
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        core::string path;
        if (ReadCacheFile(path, &outputs, folder, *texture, false) != 0)
        {
            cached.insert(texture->GetPackageUID());
            continue;
        }
        // A missing or rejected file loses its list entry too, so the folder's list stops naming
        // an output that cannot be read.
        DeleteCacheFile(path);
        EraseName(names, CacheFileName(*texture));
        failed = true;
    }
    // Done even when some outputs failed: the pixels already read are not freed here, so they must
    // reach the system in either case.
    GetSubstanceSystem()->SetCachedOutputs(outputs);
    if (names.empty())
    {
        DeleteCacheFolder(folder);
        return 0;
    }
    const int64_t now = GetCacheTime();
    // The list is written back without the dropped names, and the same time marks the entry as
    // used in the cache.
    WriteBundleInfo(folder, names, now);
    GetCachingManager().GetCurrentCache().MarkEntryUsed(folder, now);
    return failed ? 0 : 1;
}

void ProceduralMaterial::WriteCachedOutputs(const SubstanceOutputMap& outputs, const SubstanceUIDSet& cached)
{
    if ((m_LoadingBehavior != kProceduralCachedAfterLoad &&
         m_LoadingBehavior != kProceduralCachedOnRequest) ||
        HasFlag(kProceduralCacheWritten | kProceduralCacheStale))
        return;
    const core::string folder = GetCacheFolder();
    if (folder.empty())
        return;
    core::vector<core::string> names;
    // The existing names are loaded first, so files from earlier runs stay listed when new ones
    // are added.
    ReadBundleInfo(folder, nullptr, &names);
    for (const auto& [texture, output] : outputs)
    {
        // Outputs that came from the cache are already on disk, and one without a buffer has no
        // pixels to write.
        if (cached.count(texture->GetPackageUID()) != 0 || output.buffer == nullptr)
            continue;
        core::string path;
        const core::string name = CacheFileName(*texture);
        if (WriteCacheFile(path, folder, *texture, output) == 0)
        {
            // One failed output does not stop the others: of three outputs with one failure, two
            // stay listed and the failed one's partial file is removed.
            DeleteCacheFile(path);
            EraseName(names, name);
        }
        else if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    if (names.empty())
    {
        DeleteCacheFolder(folder);
        return;
    }
    WriteBundleInfo(folder, names, GetCacheTime());
    // The cache's size limit and eviction count the folder from now on.
    GetCachingManager().GetCurrentCache().AddEntry(folder, GetFolderSize(folder));
    // Set only after the list was written. The early returns above leave it unset, so a later call
    // can try again.
    SetFlag(kProceduralCacheWritten);
}

// Answers from the heads alone, without loading pixels or deleting bad files. A single missing or
// invalid output makes the whole answer false, since the material needs all of them.
bool ProceduralMaterial::IsCachedDataAvailable()
{
    const core::string folder = GetCacheFolder();
    core::vector<core::string> names;
    if (folder.empty() || !ReadBundleInfo(folder, nullptr, &names) || names.empty())
        return false;
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        core::string path;
        if (ReadCacheFile(path, nullptr, folder, *texture, true) == 0)
            return false;
    }
    return true;
}
