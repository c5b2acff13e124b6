using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4 { public float x, y, z, w; }
}
