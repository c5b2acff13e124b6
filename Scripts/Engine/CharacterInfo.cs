using System.Runtime.InteropServices;

namespace VexelEngine
{
    // Where one character of a font at one size and style sits in the font texture and
    // against the pen. The bindings fill it member by member.
    [StructLayout(LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        // The character code after case conversion, less the font's first code.
        public int index;
        // The glyph in the texture, texture coordinates; width and height may be negative.
        public Rect uv;
        // The glyph's quad in pixels: x, y its top-left corner against the pen on the line's
        // top, y upwards; the height is negative.
        public Rect vert;
        // Advance in pixels.
        public float width;
        // The size it was made for; 0 is the font's own size.
        public int size;
        // Style bits: bold 1, italic 2.
        public int style;
        // Stored rotated in the texture.
        public bool flipped;
    }
}
