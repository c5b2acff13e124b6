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

bool VBO::IsVertexStreamMapped(int stream) const
{
    return IsStreamIndex(stream) && m_StreamMapped[stream];
}

void VBO::SetVertexStreamMode(int stream, uint8_t mode)
{
    if (IsStreamIndex(stream))
        m_StreamModes[stream] = mode;
}
