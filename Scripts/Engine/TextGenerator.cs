using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // Lays text out into vertices, cursor positions and lines inside a rectangle, y up,
    // without drawing it. The result of the last populate is kept until the next; the lists
    // are copied out of it on first access.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        // The native result; must stay the first field.
        internal IntPtr m_Ptr;

        string m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        readonly ResizableList<UIVertex> m_Verts;
        readonly ResizableList<UICharInfo> m_Characters;
        readonly ResizableList<UILineInfo> m_Lines;
        bool m_CachedVerts;
        bool m_CachedCharacters;
        bool m_CachedLines;

        // The fit modes only a dynamic font can honour.
        const int kFirstDynamicFitMode = 2, kLastDynamicFitMode = 4;

        public TextGenerator() : this(50) { }

        // Room for initialCapacity characters before the lists grow.
        public TextGenerator(int initialCapacity)
        {
            m_Verts = new ResizableList<UIVertex>((initialCapacity + 1) * 4);
            m_Characters = new ResizableList<UICharInfo>(initialCapacity + 1);
            m_Lines = new ResizableList<UILineInfo>(20);
            Init();
        }

        ~TextGenerator()
        {
            Dispose();
        }

        // The next populate lays out again even with equal inputs.
        public void Invalidate()
        {
            m_HasGenerated = false;
        }

        // False = nothing regenerated: the string and settings equal the last ones (the lists
        // stay as they are), or the layout failed.
        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (m_HasGenerated && str == m_LastString && settings.Matches(ref m_LastSettings))
                return false;
            return PopulateAlways(str, settings);
        }

        // Lays out whatever the last inputs were; false when nothing could be laid out.
        public bool PopulateAlways(string str, TextGenerationSettings settings)
        {
            m_LastString = str;
            m_HasGenerated = true;
            m_CachedVerts = m_CachedCharacters = m_CachedLines = false;
            m_LastSettings = settings;
            TextGenerationSettings s = ValidatedSettings(settings);
            return INTERNAL_CALL_Populate_Internal(this, str, s.font, ref s.color, s.fontSize, (int)s.fontStyle,
                                                   s.richText, s.fitMode, (int)s.textAnchor, ref s.generationExtents,
                                                   ref s.pivot);
        }

        // A font that is not dynamic has one size and style and cannot fit by size: what it
        // cannot honour is removed, with a warning.
        TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
        {
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
            {
                Debug.LogWarning("Font size and style overrides are only supported for dynamic fonts.");
                settings.fontSize = 0;
                settings.fontStyle = FontStyle.Normal;
            }
            if (settings.fitMode >= kFirstDynamicFitMode && settings.fitMode <= kLastDynamicFitMode)
            {
                Debug.LogWarning("Fitting the text by its size is only supported for dynamic fonts.");
                settings.fitMode = 0;
            }
            return settings;
        }

        public ResizableList<UIVertex> verts
        {
            get
            {
                if (!m_CachedVerts)
                {
                    m_Verts.Resize(vertexCount, false);
                    GetVerts(m_Verts.GetBuffer());
                    m_CachedVerts = true;
                }
                return m_Verts;
            }
        }

        public ResizableList<UICharInfo> characters
        {
            get
            {
                if (!m_CachedCharacters)
                {
                    m_Characters.Resize(characterCount, false);
                    GetCharacters(m_Characters.GetBuffer());
                    m_CachedCharacters = true;
                }
                return m_Characters;
            }
        }

        public ResizableList<UILineInfo> lines
        {
            get
            {
                if (!m_CachedLines)
                {
                    m_Lines.Resize(lineCount, false);
                    GetLines(m_Lines.GetBuffer());
                    m_CachedLines = true;
                }
                return m_Lines;
            }
        }

        // The width and height of the last populate's extents.
        public Vector2 extentsSize
        {
            get
            {
                Rect extents = rectExtents;
                return new Vector2(extents.width, extents.height);
            }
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
        extern void GetVerts(UIVertex[] vertices);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetCharacters(UICharInfo[] characters);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void GetLines(UILineInfo[] lines);
    }
}
