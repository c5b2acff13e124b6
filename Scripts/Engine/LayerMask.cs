using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct LayerMask
    {
        // The layer bits; serialized as they are.
        int m_Mask;

        public int value { get { return m_Mask; } set { m_Mask = value; } }
    }
}
