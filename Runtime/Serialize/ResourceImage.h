#pragma once

// Large payloads of some objects (pixels, mesh data, samples) can lie beside a serialized
// file in up to three resource image files, named after the file with the suffixes "resG",
// "res" and "resS". The first two are loaded whole; the streamed one ("resS") is only
// located, so that its payloads can be read from disk later. In an object's data such a
// field is two 32-bit values: the payload's size, then its byte offset in the image.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class CachedBlockReader;

class ResourceImage
{
public:
    // A loaded image reads the whole file; a short read is logged and keeps what was read
    // (the rest reads as zeros). A streamed image keeps only its path.
    ResourceImage(core::string_view path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    // Null for a streamed image.
    const uint8_t* GetData() const { return m_Data; }
    // 0 for a streamed image.
    uint32_t GetSize() const { return m_Size; }
    // Kept only for a streamed image.
    const core::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    core::string m_Path;
};

// The images of one serialized file, borrowed; null where the file does not exist.
struct ResourceImageGroup
{
    enum Index
    {
        kResourceImageLoadedG = 0,
        kResourceImageLoaded = 1,
        kResourceImageStreamed = 2,
        kResourceImageCount = 3,
    };
    const ResourceImage* images[kResourceImageCount] = {};
};

// Owns the images found beside one serialized file, for as long as that file is kept.
class ResourceImageFiles
{
public:
    // For each suffix in the order "resG", "res", "resS", the image of the file named
    // `serializedFilePath` + "." + suffix when that file exists.
    explicit ResourceImageFiles(core::string_view serializedFilePath);
    ~ResourceImageFiles();
    ResourceImageFiles(const ResourceImageFiles&) = delete;
    ResourceImageFiles& operator=(const ResourceImageFiles&) = delete;

    const ResourceImageGroup& GetGroup() const { return m_Group; }

private:
    ResourceImageGroup m_Group;
};

// Where a streamed payload lies.
struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    core::string path;
};

// The offset, the size and the path of the reader's active image (empty without one).
void MakeStreamingInfo(const CachedBlockReader& reader, uint32_t offset, uint32_t size, StreamingInfo& info);
