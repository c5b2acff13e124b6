using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // Lays text out into vertices, cursor positions and lines inside a rectangle, y up; the
    // result of the last populate is kept until the next.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        // The native result; must stay the first field.
        internal IntPtr m_Ptr;

        public TextGenerator()
        {
            Init();
        }

        ~TextGenerator()
        {
            Dispose();
        }

        // fitMode: 0 keep the size, 1 unbounded, 2 shrink to fit, 3 grow to fit, 4 best fit
        // (2 to 4 on dynamic fonts only). False when nothing could be laid out.
        public bool Populate(string text, Font font, Color color, int fontSize, FontStyle fontStyle, bool richText,
                             int fitMode, TextAnchor anchor, Vector2 extents, Vector2 pivot)
        {
            return INTERNAL_CALL_Populate_Internal(this, text, font, ref color, fontSize, (int)fontStyle, richText,
                                                   fitMode, (int)anchor, ref extents, ref pivot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init();

        // Frees the result; a second call does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string text, Font font, ref Color color,
                                                           int fontSize, int fontStyle, bool richText, int fitMode,
                                                           int anchor, ref Vector2 extents, ref Vector2 pivot);

        // (0, 0) and the extents of the last populate (the text's rounded size when unbounded).
        public Rect rectExtents
        {
            get { Rect value; INTERNAL_get_rectExtents(out value); return value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_rectExtents(out Rect value);

        public extern int vertexCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int characterCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern int lineCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Each copies as many records as both the result and the array hold.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void GetVerts(UIVertex[] vertices);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void GetCharacters(UICharInfo[] characters);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void GetLines(UILineInfo[] lines);
    }
}
