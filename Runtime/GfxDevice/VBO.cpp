#include "Runtime/GfxDevice/VBO.h"

void VBOListNode::InsertAfter(VBOListNode& head)
{
    Unlink();
    prev = &head;
    next = head.next;
    head.next->prev = this;
    head.next = this;
}

void VBOListNode::Unlink()
{
    prev->next = next;
    next->prev = prev;
    prev = this;
    next = this;
}

bool VBO::HasStreamWithMode(uint8_t mode) const
{
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
    {
        if (m_Streams[stream].channelMask != 0 && m_StreamModes[stream] == mode)
            return true;
    }
    return false;
}

bool VBO::IsVertexStreamMapped(int stream) const
{
    return IsStreamIndex(stream) && m_StreamMapped[stream];
}

void VBO::SetVertexStreamMode(int stream, uint8_t mode)
{
    if (IsStreamIndex(stream))
        m_StreamModes[stream] = mode;
}
