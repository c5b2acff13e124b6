/*
 * Turns a map of vertex channels into GL vertex input in two steps: a layout of locations is
 * filled first, then applied. The layout is either applied straight to the context, with a
 * process-wide mask of enabled locations deciding which enables and disables are issued, or
 * recorded once in a vertex array object kept by a ring cache. Both ways bind a location's buffer
 * before pointing at it, since GL takes the buffer from the current array binding. The mask
 * describes the default vertex array, so direct setting needs that one bound.
 */
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr int kUnsignedByteComponents = 4;

// Main thread: the locations enabled outside vertex array objects, and the array buffer
// bound for them last.
uint32_t g_EnabledAttributes = 0;

// Float and any value outside the enum end in the default and are read as GL_FLOAT.
GLenum TypeOfFormat(uint8_t format)
{
    switch (format)
    {
    case kAttributeHalf:
        return GL_HALF_FLOAT;
    case kAttributeUnsignedByte:
        return GL_UNSIGNED_BYTE;
    case kAttributeByte:
        return GL_BYTE;
    default:
        return GL_FLOAT;
    }
}

// Locations and map targets are numbered differently: 0, 1 and 2 map to targets 1, 2 and 3, then
// target 4 is skipped, so the first texture coordinate at location 3 reads target 5.
int TargetOfLocation(int location)
{
    return location < kFirstTexCoordAttributeGLES ? location + 1 : location + 2;
}

// The offset from client memory at `base`, or from the bound buffer's start without one.
void PointAttribute(const VertexAttributeLayout& layout, int location, const uint8_t* base)
{
    const VertexAttributeLayout::Attribute& attribute = layout.attributes[location];
    // Bytes are scaled to the unit range except at the position: an unsigned 255 arrives as 1.0 at
    // the colour location but as 255.0 at location 0.
    const bool normalized = attribute.format > kAttributeHalf && location != kPositionAttributeGLES;
    const void* pointer = base != nullptr ? static_cast<const void*>(base + attribute.offset)
                                          : reinterpret_cast<const void*>(uintptr_t(attribute.offset));
    // GL stores the array buffer bound at this moment together with the pointer, so the caller
    // must have bound the attribute's buffer already.
    GL().glVertexAttribPointer(static_cast<GLuint>(location), attribute.components,
                               TypeOfFormat(attribute.format), normalized ? GL_TRUE : GL_FALSE,
                               attribute.stride, pointer);
}

// Units that generate coordinates from `channel` read it at their coordinate location too.
void DescribeTexGenInput(const VertexChannelSourceGLES30& source, bool positions,
                         VertexAttributeLayout& layout)
{
    const GfxDevice* device = GetRealGfxDevice();
    // The query without a unit skips the loop when no unit needs this input; without a device
    // there is no coordinate generation to serve.
    if (device == nullptr || !source.present ||
        !(positions ? device->IsPositionRequiredForTexGen() : device->IsNormalRequiredForTexGen()))
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The cap keeps the writes inside the layout's arrays: coordinates start at 3, so with 8 units
    // the last location is 10.
    const int units = std::min(caps.maxTexCoords, kMaxFFTextureUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        const int location = kFirstTexCoordAttributeGLES + unit;
        const bool reads =
            positions ? device->IsPositionRequiredForTexGen(unit) : device->IsNormalRequiredForTexGen(unit);
        if (reads && location < caps.gles.maxAttributes)
            layout.Describe(location, source.buffer, source.offset, source.format, source.dimension,
                            source.stride);
    }
}
} // namespace

// A second call for the same location replaces the first, which the coordinate generation relies
// on. The location indexes the arrays unchecked and must be 0 to 10.
void VertexAttributeLayout::Describe(int location, GLuint buffer, int32_t offset, uint8_t format,
                                     uint8_t components, uint16_t stride)
{
    attributeMask |= 1u << location;
    buffers[location] = buffer;
    attributes[location] = Attribute{offset, format, components, stride};
}

void CreateVertexArrayRecord(VertexArrayRecord& record, const VertexAttributeLayout& layout)
{
    record.layout = layout;
    const GLFunctions& gl = GL();
    gl.ext.genVertexArrays(1, &record.vertexArray);
    gl.ext.bindVertexArray(record.vertexArray);
    // Zero is a possible buffer name in a layout, so the flag, not the name, makes the first
    // described location bind its buffer whatever was bound before.
    bool bound = false;
    GLuint boundBuffer = 0;
    for (int location = 0; location < kAttributeCountGLES; ++location)
    {
        if ((layout.attributeMask & (1u << location)) == 0)
            continue;
        if (!bound || layout.buffers[location] != boundBuffer)
        {
            boundBuffer = layout.buffers[location];
            gl.glBindBuffer(GL_ARRAY_BUFFER, boundBuffer);
            bound = true;
        }
        // This enable is stored in the bound vertex array object, so g_EnabledAttributes stays
        // correct without being touched.
        gl.glEnableVertexAttribArray(static_cast<GLuint>(location));
        PointAttribute(layout, location, nullptr);
    }
    gl.ext.bindVertexArray(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The cache keeps ownership of the returned record, which lives until an Insert reaches its entry
// or Clear runs.
VertexArrayRecord* VertexArrayCache::Find(int32_t key, const VertexChannelMap& channels, bool* found) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.key == key && entry.channels == channels)
        {
            *found = true;
            return entry.record;
        }
    }
    *found = false;
    return nullptr;
}

// Needs the context current and a record allocated under the same memory label. Clearing the
// pointer makes a second call on the entry do nothing.
void VertexArrayCache::DeleteRecord(Entry& entry)
{
    if (entry.record == nullptr)
        return;
    GL().ext.deleteVertexArrays(1, &entry.record->vertexArray);
    VEXEL_DELETE(entry.record, kMemGfxDevice);
    entry.record = nullptr;
}

// Takes ownership of the record. Replacement follows insertion order, not use: after entry 7 the
// position returns to 0 even if that entry was just drawn. Equal keys are not looked for, and with
// duplicates Find returns the lower entry.
void VertexArrayCache::Insert(int32_t key, const VertexChannelMap& channels, VertexArrayRecord* record)
{
    Entry& entry = m_Entries[m_Position];
    DeleteRecord(entry);
    entry.key = key;
    entry.channels = channels;
    entry.record = record;
    m_Position = (m_Position + 1) % kEntryCount;
}

void VertexArrayCache::ForgetElementBuffers()
{
    for (Entry& entry : m_Entries)
    {
        if (entry.record != nullptr)
            entry.record->elementBuffer = 0;
    }
}

void VertexArrayCache::Clear()
{
    for (Entry& entry : m_Entries)
    {
        DeleteRecord(entry);
        // DeleteRecord leaves the key and map in place, so they are reset here; otherwise Find
        // would report a hit with a null record.
        entry.key = kEmptyKey;
        entry.channels = VertexChannelMap();
    }
    m_Position = 0;
}

void DescribeVertexChannelsGLES30(const VertexChannelMap& channels,
                                  const VertexChannelSourceGLES30 (&sources)[kVertexChannelCount],
                                  VertexAttributeLayout& layout)
{
    layout = VertexAttributeLayout{};
    for (int location = 0; location < kAttributeCountGLES; ++location)
    {
        const int target = TargetOfLocation(location);
        const uint8_t channel = channels.channelOfTarget[target];
        // The channel is range-checked before it indexes the sources. For location 3 the mask test
        // looks at bit 5, the target, not bit 3.
        if ((channels.targetMask & (1u << target)) == 0 || channel >= kVertexChannelCount ||
            !sources[channel].present)
            continue;
        const VertexChannelSourceGLES30& source = sources[channel];
        const uint8_t components =
            source.format == kAttributeUnsignedByte ? kUnsignedByteComponents : source.dimension;
        layout.Describe(location, source.buffer, source.offset, source.format, components, source.stride);
    }
    // Runs after the mapped channels so that a unit generating its coordinates replaces any
    // texture coordinate already described at its location.
    DescribeTexGenInput(sources[kShaderChannelVertex], true, layout);
    DescribeTexGenInput(sources[kShaderChannelNormal], false, layout);
}

void SetVertexAttributesGLES30(const VertexAttributeLayout& layout, const void* clientBase)
{
    const GLFunctions& gl = GL();
    // Makes GL agree with the boundBuffer of 0 below, so a leading run of client-memory locations
    // needs no bind of its own.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLuint boundBuffer = 0;
    for (int location = 0; location < kAttributeCountGLES; ++location)
    {
        const uint32_t bit = 1u << location;
        if ((layout.attributeMask & bit) == 0)
        {
            // With locations 0 to 2 enabled and a layout of 0 and 3, this disables 1 and 2, while
            // 3 is enabled below and 0 is merely pointed again.
            if ((g_EnabledAttributes & bit) != 0)
                gl.glDisableVertexAttribArray(static_cast<GLuint>(location));
            continue;
        }
        if ((g_EnabledAttributes & bit) == 0)
            gl.glEnableVertexAttribArray(static_cast<GLuint>(location));
        if (layout.buffers[location] != boundBuffer)
        {
            boundBuffer = layout.buffers[location];
            gl.glBindBuffer(GL_ARRAY_BUFFER, boundBuffer);
        }
        // Set even for locations that were enabled already, because their buffer, offset or format
        // may differ from the last draw's. The last buffer used stays bound on return.
        PointAttribute(layout, location,
                       boundBuffer == 0 ? static_cast<const uint8_t*>(clientBase) : nullptr);
    }
    g_EnabledAttributes = layout.attributeMask;
}

void DisableAllVertexAttributesGLES30()
{
    // Goes through the whole range instead of the mask, as the mask cannot be relied on once GL's
    // state is unknown.
    const int count = GetGraphicsCaps().gles.maxAttributes;
    for (int location = 0; location < count; ++location)
        GL().glDisableVertexAttribArray(static_cast<GLuint>(location));
    g_EnabledAttributes = 0;
}

uint32_t GetEnabledVertexAttributesGLES30()
{
    return g_EnabledAttributes;
}
