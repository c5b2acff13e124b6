using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The state stream of one "OnSerializeNetworkView" call: the engine binds it to its value
    // packer for the call and unbinds it after, so a kept stream holds nothing.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class BitStream
    {
        internal IntPtr m_Ptr;

        internal bool isBound
        {
            get { return m_Ptr != IntPtr.Zero; }
        }
    }
}
