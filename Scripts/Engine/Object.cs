using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The managed wrapper of an engine object. The engine reads and writes the two fields
    // directly, right after the runtime's object header, so they stay first and in this order.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        internal int m_InstanceID;
        internal IntPtr m_CachedPtr;

        public int GetInstanceID()
        {
            return m_InstanceID;
        }
    }
}
