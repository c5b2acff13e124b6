#pragma once

// A mesh's vertex buffer on OpenGL ES 2.0: its streams uploaded into one GL array buffer
// (three, used in turn, while a stream is dynamic) and its 16-bit indices into one element
// buffer, or both kept in client memory when they are small and dynamic on drivers that
// prefer it. A stream can be mapped for writing in place. After a context loss the buffers
// answer lost until the owner uploads again. Main thread, with the context current.

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/BufferedVBO.h"

class GLES2VBO final : public BufferedVBO
{
public:
    static constexpr int kVertexBufferCount = 3;
    // Dynamic data up to this size stays in client memory where the driver prefers it.
    static constexpr uint32_t kClientDataLimit = 1024;

    ~GLES2VBO() override;

    void UpdateVertexData(const VertexUploadRecord& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           int32_t topology, uint32_t firstVertex, uint32_t endVertex,
                           uint32_t vertexCount) override;
    // Marks the buffers lost, then uploads again what a CPU copy still holds; without one the
    // buffers stay lost and the owner uploads on IsVertexBufferLost.
    void Recreate() override;
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;
    bool IsVertexBufferLost() const override
    {
        return m_UseVertexBufferObject && m_VertexBuffers[m_CurrentVertexBuffer] == 0;
    }
    bool IsIndexBufferLost() const override { return m_UseIndexBufferObject && m_IndexBuffer == 0; }
    bool HasClientVertexData() const override { return m_VertexBuffers[0] == 0; }
    bool HasClientIndexData() const override { return m_IndexBuffer == 0; }
    int32_t GetRuntimeMemorySize() const override { return 0; }
    // Forgets the GL names (the context that owned them is gone).
    void MarkBuffersLost() override;

    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    int GetCurrentVertexBuffer() const { return m_CurrentVertexBuffer; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }

private:
    // Uploads m_VertexDataSize bytes laid out as the copy's streams, from bytes.
    void UploadVertexData(bool respecify, const uint8_t* bytes);
    // Binds buffer object `index` and writes m_VertexDataSize bytes to it: re-specified when
    // asked (or the driver avoids sub-data updates), else replaced in place; counted in the
    // frame statistics.
    void WriteVertexBuffer(int index, bool respecify, const uint8_t* bytes);
    // Whether the record only refreshes the bytes of the last upload's layout (see
    // m_StaticFromRecord), so that they can go straight to the buffer.
    bool RefreshesInPlace(const VertexUploadRecord& data) const;
    void DestroyBuffers();
    void DeleteVertexBuffers(int first);
    GLuint DrawVertexBuffer() const
    {
        return m_UseVertexBufferObject ? m_VertexBuffers[m_CurrentVertexBuffer] : 0;
    }

    ChannelInfo m_DrawChannels[kVertexChannelCount];
    const uint16_t* m_IndexData = nullptr;
    uint32_t m_IndexCount = 0;
    GLuint m_VertexBuffers[kVertexBufferCount] = {};
    int m_CurrentVertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    uint32_t m_IndexBufferSize = 0;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_UseVertexBufferObject = false;
    bool m_UseIndexBufferObject = false;
    bool m_MappedWholeBuffer = false;
    // The last update had static streams alone and uploaded the record's data in place.
    bool m_StaticFromRecord = false;
};
