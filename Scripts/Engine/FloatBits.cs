using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The 32-bit pattern of a float as a signed integer, for the value types' hashes: the
    // runtime's float.GetHashCode folds -0 and +0 together and is not what the hashes use.
    [StructLayout(LayoutKind.Explicit)]
    struct FloatBits
    {
        [FieldOffset(0)] float m_Float;
        [FieldOffset(0)] int m_Bits;

        public static int Of(float value)
        {
            FloatBits bits = new FloatBits();
            bits.m_Float = value;
            return bits.m_Bits;
        }
    }
}
