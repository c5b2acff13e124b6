#pragma once

// The uniform blocks an OpenGL ES 3.0 device keeps for its programs: one entry per (block
// name, block size), with a CPU copy of the block (zeroed at first) and a GL uniform buffer.
// Programs write their block values into the copies before a draw (an unchanged value leaves
// the entry clean) and say at which binding point each of their blocks is read; the device
// then uploads the changed copies and binds the buffers (UploadAndBind). A binding point
// keeps its buffer until another is bound there, so only changes reach GL. The set is reached
// by the program code through the current device state (DeviceStateGLES.h). Main thread, with
// the context current.

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class UniformBufferSet
{
public:
    // Binding points whose bound buffer is remembered; the others are bound at every upload.
    static constexpr int kBindingSlotCount = 16;

    UniformBufferSet() = default;
    ~UniformBufferSet();
    UniformBufferSet(const UniformBufferSet&) = delete;
    UniformBufferSet& operator=(const UniformBufferSet&) = delete;

    // The entry of the block, made on first request (unbound, dirty, its GL buffer specified
    // at `size` bytes and recorded as graphics memory); -1 for a size of 0 or less.
    int32_t GetOrCreate(int32_t nameID, int32_t size);
    // The entry of the block, -1 when none; a binding point of 0 or more is stored into it.
    int32_t Find(int32_t nameID, int32_t binding, int32_t size);
    // Every entry unbound (a program about to be applied names its own).
    void ResetBindings();
    // Copies `bytes` at `offset` into the entry's copy and marks it dirty when they differ;
    // nothing for a range outside the block.
    void SetValue(int32_t entry, intptr_t offset, const void* data, size_t bytes);
    // The upper-left size x size of a column-major 4 x 4 matrix, column c at offset + c x
    // stride (the block's matrix stride), as SetValue does.
    void SetMatrix(int32_t entry, intptr_t offset, const float* matrix, int size, int32_t stride);
    // Uploads every dirty copy (glBufferData of the whole block) and binds each entry that has
    // a binding point where another buffer is bound.
    void UploadAndBind();
    // GL's bindings are unknown (after plug-in rendering or an invalidation): the next upload
    // binds every bound entry again.
    void ForgetBindingSlots();
    // Frees every copy and empties the set; the GL buffers are deleted unless the context
    // they belonged to is gone (then only forgotten).
    void Clear(bool contextLost = false);

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    bool IsDirty(int32_t entry) const { return m_Entries[entry].dirty; }
    GLuint GetBuffer(int32_t entry) const { return m_Entries[entry].buffer; }
    const uint8_t* GetData(int32_t entry) const { return m_Entries[entry].data; }

private:
    // Keyed on the pair: a packed word would overflow at 64 KiB blocks and collide for
    // name IDs of 16 bits and more.
    struct Key
    {
        int32_t nameID;
        int32_t size;
    };
    struct Entry
    {
        uint8_t* data = nullptr;
        GLuint buffer = 0;
        int32_t size = 0;
        // -1: unbound.
        int16_t binding = -1;
        bool dirty = false;
    };

    int32_t IndexOf(int32_t nameID, int32_t size) const;

    dynamic_array<Key> m_Keys{kMemGfxDevice};
    dynamic_array<Entry> m_Entries{kMemGfxDevice};
    // The buffer bound at each remembered binding point; 0 when unknown.
    GLuint m_BindingSlots[kBindingSlotCount] = {};
};
