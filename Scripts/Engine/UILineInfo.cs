using System.Runtime.InteropServices;

namespace VexelEngine
{
    // Where one line of laid-out text starts and how high it is, in whole pixels.
    [StructLayout(LayoutKind.Sequential)]
    public struct UILineInfo
    {
        public int startCharIdx;
        public int height;
    }
}
