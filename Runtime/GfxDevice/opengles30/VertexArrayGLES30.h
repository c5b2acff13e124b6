#pragma once

// Vertex input of the OpenGL ES 3.0 device. A VertexAttributeLayout describes the attribute
// locations 0-10 of a draw (the buffer, offset, format, component count and stride of each);
// the attributes are set from it directly (SetVertexAttributesGLES30, tracking one
// process-wide word of enabled locations and the array buffer bound last), or a vertex array
// object is built from it once (CreateVertexArrayRecord) and bound at later draws. Each mesh
// buffer keeps eight of those in a VertexArrayCache, replaced in ring order. Locations follow
// the program convention (GLES/GlslAttributes.h): position 0, colour 1, normal 2, texture
// coordinates 3-10. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GlslAttributes.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

// Attribute formats.
enum VertexAttributeFormat : uint8_t
{
    kAttributeFloat = 0,
    kAttributeHalf = 1,
    kAttributeUnsignedByte = 2,
    kAttributeByte = 3,
};

struct VertexAttributeLayout
{
    struct Attribute
    {
        // From the buffer's start, or from the client base for buffer 0.
        int32_t offset;
        uint8_t format;
        uint8_t components;
        uint16_t stride;
    };
    // Bit l: location l is described.
    uint32_t attributeMask = 0;
    uint32_t buffers[kAttributeCountGLES] = {};
    Attribute attributes[kAttributeCountGLES] = {};

    void Describe(int location, GLuint buffer, int32_t offset, uint8_t format, uint8_t components,
                  uint16_t stride);
};
static_assert(sizeof(VertexAttributeLayout) == 136);

// A vertex array object and the layout it was built from (allocated under kMemGfxDevice),
// with the element buffer its draws bound last: the vertex array keeps that binding, so a
// draw of the same indices binds nothing more.
struct VertexArrayRecord
{
    VertexAttributeLayout layout;
    GLuint vertexArray = 0;
    GLuint elementBuffer = 0;
};

// Fills a caller-allocated record: a vertex array with every described location enabled and
// pointed at its buffer (each buffer bound once for a run of locations in it; bytes
// normalized except at location 0); the vertex array and array buffer are unbound after.
void CreateVertexArrayRecord(VertexArrayRecord& record, const VertexAttributeLayout& layout);

class VertexArrayCache
{
public:
    static constexpr int kEntryCount = 8;
    // The key of a draw: the ring slot of each of the four streams, one byte each, stream 0
    // in the top byte. -1 marks an empty entry (no slot reaches 255).
    static constexpr int32_t kEmptyKey = -1;

    VertexArrayCache() = default;
    ~VertexArrayCache() { Clear(); }
    VertexArrayCache(const VertexArrayCache&) = delete;
    VertexArrayCache& operator=(const VertexArrayCache&) = delete;

    // The entry of the key and map, searched in order; null when none matches (then
    // *found is false).
    VertexArrayRecord* Find(int32_t key, const VertexChannelMap& channels, bool* found) const;
    // Stores at the current position, deleting the vertex array of the record there, and
    // moves the position on (mod 8).
    void Insert(int32_t key, const VertexChannelMap& channels, VertexArrayRecord* record);
    // Deletes every vertex array and record; empty entries, position 0.
    void Clear();
    // The next draw of every record binds its element buffer again.
    void ForgetElementBuffers();
    // Whether the entry at the current position holds no record yet.
    bool IsCurrentEntryFree() const { return m_Entries[m_Position].record == nullptr; }
    uint32_t GetPosition() const { return m_Position; }
    const VertexArrayRecord* GetRecord(int entry) const { return m_Entries[entry].record; }

private:
    struct Entry
    {
        int32_t key = kEmptyKey;
        VertexChannelMap channels;
        VertexArrayRecord* record = nullptr;
    };
    static void DeleteRecord(Entry& entry);

    Entry m_Entries[kEntryCount];
    uint32_t m_Position = 0;
};

// Where a vertex channel of a draw lives; absent channels are not described.
struct VertexChannelSourceGLES30
{
    bool present = false;
    GLuint buffer = 0;
    int32_t offset = 0;
    uint16_t stride = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
};

// The layout of a draw: each location whose shader input the map feeds from a present
// channel (an unsigned-byte channel with four components); then, for the fixed-function
// coordinate generation of the current device, the position (and the normal) also at the
// texture-coordinate location of each unit among the first min(maxTexCoords, 8) that reads
// it.
void DescribeVertexChannelsGLES30(const VertexChannelMap& channels,
                                  const VertexChannelSourceGLES30 (&sources)[kVertexChannelCount],
                                  VertexAttributeLayout& layout);

// Sets the attributes directly: unbinds the array buffer, enables the described locations not
// enabled yet, points each at its buffer (binding it only when it differs from the one before;
// buffer 0 reads client memory from `clientBase` + offset), disables the enabled ones no
// longer described.
void SetVertexAttributesGLES30(const VertexAttributeLayout& layout, const void* clientBase);
// Disables every location below maxAttributes and clears the enabled word (GL's state is
// unknown after an invalidation).
void DisableAllVertexAttributesGLES30();
uint32_t GetEnabledVertexAttributesGLES30();
