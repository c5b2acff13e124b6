using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion { public float x, y, z, w; }
}
