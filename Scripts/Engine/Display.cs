using System;

namespace VexelEngine
{
    public sealed class Display
    {
        static void RecreateDisplayList(IntPtr[] nativeDisplays) { }
        static void FireDisplaysUpdated() { }
    }
}
