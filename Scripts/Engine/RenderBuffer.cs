using System;

namespace VexelEngine
{
    // One colour or depth buffer of a render target: the render texture that owns it (0 for
    // the screen) and the native surface.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }
}
