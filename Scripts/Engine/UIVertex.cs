using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One vertex of laid-out text: position (y up), colour, texture coordinates.
    [StructLayout(LayoutKind.Sequential)]
    public struct UIVertex
    {
        public Vector3 position;
        public Color32 color;
        public Vector2 uv0;
    }
}
