using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The cursor before one text position (y up) and the character's advance.
    [StructLayout(LayoutKind.Sequential)]
    public struct UICharInfo
    {
        public Vector2 cursorPos;
        public float charWidth;
    }
}
