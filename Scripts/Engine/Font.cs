using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public sealed class Font : Object
    {
        static void InvokeFontTextureRebuildCallback_Internal(Font font) { }

        // Makes every character of the text present in the font texture at that size and
        // style (bold 1, italic 2); the texture may be rebuilt.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RequestCharactersInTexture(string characters, int size, int style);

        // False when the font has no glyph for the character at that size and style.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, int style);
    }
}
