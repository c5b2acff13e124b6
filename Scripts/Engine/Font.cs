using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public sealed class Font : Object
    {
        // A new font without characters, named "".
        public Font()
        {
            Internal_CreateFont(this, null);
        }

        public Font(string name)
        {
            Internal_CreateFont(this, name);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_CreateFont(Font font, string name);

        // Called with no arguments after the engine rebuilt a font's glyph texture: every
        // record laid out before then is gone and text must ask for its characters again.
        public delegate void FontTextureRebuildCallback();

        // This font's own: a rebuild of one font's texture reaches only its users.
        FontTextureRebuildCallback m_FontTextureRebuildCallback;

        // Read, replaced, or combined with += and -= (delegate combination; null combines to
        // the other operand).
        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        // The engine's notice, once per outermost glyph-texture rebuild of this font.
        void InvokeFontTextureRebuildCallback_Internal()
        {
            FontTextureRebuildCallback callback = m_FontTextureRebuildCallback;
            if (callback != null)
                callback();
        }

        // The most vertices a string can lay out into: four per character, rich-text tags and
        // spaces counted like the rest, and four more.
        public static int GetMaxVertsForString(string str)
        {
            return str.Length * 4 + 4;
        }

        // The material that draws the font's glyph texture.
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The family names the font was asked for, first choice first.
        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether the font can give the character; a dynamic font answers for every
        // character its faces hold.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasCharacter(char c);

        // A font that renders its glyphs on demand rather than holding stored records.
        public extern bool dynamic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The stored character records; setting them rebuilds the character lookup.
        public extern CharacterInfo[] characterInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Makes every character of the text present in the font texture at that size and
        // style (bold 1, italic 2); the texture may be rebuilt.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RequestCharactersInTexture(string characters, int size, int style);

        public void RequestCharactersInTexture(string characters, int size)
        {
            RequestCharactersInTexture(characters, size, 0);
        }

        // At the font's own size, plain.
        public void RequestCharactersInTexture(string characters)
        {
            RequestCharactersInTexture(characters, 0, 0);
        }

        // False when the font has no glyph for the character at that size and style.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, int style);

        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size)
        {
            return GetCharacterInfo(ch, out info, size, 0);
        }

        // At the font's own size, plain.
        public bool GetCharacterInfo(char ch, out CharacterInfo info)
        {
            return GetCharacterInfo(ch, out info, 0, 0);
        }
    }
}
