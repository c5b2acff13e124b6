/*
 * Finds the resource images beside a serialized file and either loads them into memory or just
 * remembers their path. ResourceImageFiles creates one ResourceImage per existing file and owns
 * it, while readers borrow the group of pointers. MakeStreamingInfo later combines the active
 * image's path with a payload's offset and size.
 */
#include "Runtime/Serialize/ResourceImage.h"

#include <cstring>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Serialize/CacheReader.h"

ResourceImage::ResourceImage(core::string_view path, bool streamed)
{
    if (streamed)
    {
        m_Path = path;
        return;
    }

    const int64_t length = GetFileLength(path);
    // Payload offsets and sizes are 32-bit: a larger image cannot be addressed.
    const bool fits = length >= 0 && length <= int64_t(UINT32_MAX);
    size_t read = 0;
    // An empty file skips this block and logs nothing, since 0 bytes read equals the size of 0.
    if (fits && length > 0)
    {
        m_Size = static_cast<uint32_t>(length);
        m_Data = static_cast<uint8_t*>(VEXEL_MALLOC(kMemResource, m_Size));
        File file;
        if (m_Data != nullptr && file.Open(path, kFileModeRead, kFileOptionSilent))
            read = file.Read(m_Data, m_Size);
        // m_Size stays the full file length after a short read: if 60 of 100 bytes arrive, bytes
        // 60 to 99 are zeroed and the error below is logged.
        if (m_Data == nullptr)
            m_Size = 0;
        else if (read < m_Size)
            std::memset(m_Data + read, 0, m_Size - read);
    }
    if (!fits || read < m_Size)
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    VEXEL_FREE(kMemResource, m_Data);
}

ResourceImageFiles::ResourceImageFiles(core::string_view serializedFilePath)
{
    // The order must match ResourceImageGroup::Index, because i selects both the suffix and the
    // slot.
    static const char* const kSuffixes[ResourceImageGroup::kResourceImageCount] = {"resG", "res", "resS"};
    for (int i = 0; i < ResourceImageGroup::kResourceImageCount; ++i)
    {
        const core::string path = AppendPathNameExtension(serializedFilePath, kSuffixes[i]);
        if (IsFileCreated(path))
            m_Group.images[i] =
                VEXEL_NEW(ResourceImage, kMemResource, path, i == ResourceImageGroup::kResourceImageStreamed);
    }
}

ResourceImageFiles::~ResourceImageFiles()
{
    // The group's pointers are const and borrowed elsewhere, but this object created the images
    // and ends their life here.
    for (const ResourceImage* image : m_Group.images)
        VEXEL_DELETE(image, kMemResource);
}

void MakeStreamingInfo(const CachedBlockReader& reader, uint32_t offset, uint32_t size, StreamingInfo& info)
{
    info.offset = offset;
    info.size = size;
    const ResourceImage* image = reader.GetActiveResourceImage();
    // A loaded image has no path either, so an empty path means that there is no streamed file to
    // read from.
    info.path = image != nullptr ? image->GetPath() : core::string();
}
