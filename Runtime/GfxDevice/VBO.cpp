#include "Runtime/GfxDevice/VBO.h"

bool VBO::HasStreamWithMode(uint8_t mode) const
{
    for (int stream = 0; stream < kVertexStreamCount; ++stream)
    {
        if (m_Streams[stream].channelMask != 0 && m_StreamModes[stream] == mode)
            return true;
    }
    return false;
}
