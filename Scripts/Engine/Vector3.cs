using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3 { public float x, y, z; }
}
