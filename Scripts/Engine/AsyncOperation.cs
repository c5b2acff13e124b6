using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The native operation's address is the first field: coroutines that yield the
    // operation wait for it.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
        internal IntPtr m_Ptr;
    }
}
