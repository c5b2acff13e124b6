using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // Four integer margins (left, right, top, bottom); the native record lives behind the pointer.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class RectOffset
    {
        // The native record; must stay the first field.
        internal IntPtr m_Ptr;

        public RectOffset()
        {
            Init();
        }

        ~RectOffset()
        {
            Cleanup();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup();
    }
}
