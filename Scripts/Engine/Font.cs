using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public sealed class Font : Object
    {
        // Called with no arguments after the engine rebuilt the font's glyph texture: every
        // record laid out before then is gone and text must ask for its characters again.
        public delegate void FontTextureRebuildCallback();

        FontTextureRebuildCallback m_FontTextureRebuildCallback;

        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        // The engine's notice, once per outermost glyph-texture rebuild.
        void InvokeFontTextureRebuildCallback_Internal()
        {
            if (m_FontTextureRebuildCallback != null)
                m_FontTextureRebuildCallback();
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
