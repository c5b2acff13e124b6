#include "Runtime/GfxDevice/GLES/UniformBufferSet.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"

UniformBufferSet::~UniformBufferSet()
{
    Clear();
}

int32_t UniformBufferSet::IndexOf(int32_t nameID, int32_t size) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i].nameID == nameID && m_Keys[i].size == size)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t UniformBufferSet::GetOrCreate(int32_t nameID, int32_t size)
{
    if (size <= 0)
        return -1;
    const int32_t found = IndexOf(nameID, size);
    if (found >= 0)
        return found;
    Entry entry;
    entry.size = size;
    entry.dirty = true;
    entry.data = static_cast<uint8_t*>(VEXEL_MALLOC(kMemGfxDevice, static_cast<size_t>(size)));
    std::memset(entry.data, 0, static_cast<size_t>(size));
    const GLFunctions& gl = GL();
    gl.glGenBuffers(1, &entry.buffer);
    gl.glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
    gl.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    gl.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    RegisterGLBufferMemory(entry.buffer, static_cast<size_t>(size), this);
    m_Keys.push_back(Key{nameID, size});
    m_Entries.push_back(entry);
    return static_cast<int32_t>(m_Entries.size() - 1);
}

int32_t UniformBufferSet::Find(int32_t nameID, int32_t binding, int32_t size)
{
    const int32_t index = IndexOf(nameID, size);
    if (index >= 0 && binding >= 0)
        m_Entries[index].binding = static_cast<int16_t>(binding);
    return index;
}

void UniformBufferSet::ResetBindings()
{
    for (Entry& entry : m_Entries)
        entry.binding = -1;
}

void UniformBufferSet::SetValue(int32_t entry, intptr_t offset, const void* data, size_t bytes)
{
    Entry& target = m_Entries[entry];
    if (offset < 0 || static_cast<uint64_t>(offset) + bytes > static_cast<uint64_t>(target.size))
        return;
    uint8_t* destination = target.data + offset;
    if (std::memcmp(destination, data, bytes) == 0)
        return;
    std::memcpy(destination, data, bytes);
    target.dirty = true;
}

void UniformBufferSet::SetMatrix(int32_t entry, intptr_t offset, const float* matrix, int size,
                                 int32_t stride)
{
    const size_t columnBytes = size_t(size) * sizeof(float);
    for (int column = 0; column < size; ++column)
        SetValue(entry, offset + intptr_t(column) * stride, matrix + column * 4, columnBytes);
}

void UniformBufferSet::UploadAndBind()
{
    const GLFunctions& gl = GL();
    for (Entry& entry : m_Entries)
    {
        if (entry.dirty)
        {
            gl.glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
            gl.glBufferData(GL_UNIFORM_BUFFER, entry.size, entry.data, GL_DYNAMIC_DRAW);
            entry.dirty = false;
        }
        if (entry.binding < 0)
            continue;
        if (entry.binding < kBindingSlotCount)
        {
            if (m_BindingSlots[entry.binding] == entry.buffer)
                continue;
            m_BindingSlots[entry.binding] = entry.buffer;
        }
        gl.ext.bindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(entry.binding), entry.buffer);
    }
}

void UniformBufferSet::ForgetBindingSlots()
{
    std::memset(m_BindingSlots, 0, sizeof(m_BindingSlots));
}

void UniformBufferSet::Clear(bool contextLost)
{
    ForgetBindingSlots();
    for (Entry& entry : m_Entries)
    {
        VEXEL_FREE(kMemGfxDevice, entry.data);
        UnregisterGLBufferMemory(entry.buffer);
        if (!contextLost)
            GL().glDeleteBuffers(1, &entry.buffer);
    }
    m_Entries.clear();
    m_Keys.clear();
}
