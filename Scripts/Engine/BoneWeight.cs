using System.Runtime.InteropServices;

namespace VexelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight { }
}
