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

        // One for the whole class: whichever font was rebuilt, the same callable runs.
        static FontTextureRebuildCallback s_FontTextureRebuildCallback;

        // Reads and writes the class-wide callback through any font.
        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return s_FontTextureRebuildCallback; }
            set { s_FontTextureRebuildCallback = value; }
        }

        // The engine's notice, once per outermost glyph-texture rebuild.
        void InvokeFontTextureRebuildCallback_Internal()
        {
            FontTextureRebuildCallback callback = s_FontTextureRebuildCallback;
            if (callback != null)
                callback();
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

        // False when the font has no glyph for the character at that size and style.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, int style);
    }
}
