using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A block of text or raw bytes from the game's data files.
    public class TextAsset : Object
    {
        // The content up to its first zero byte; empty when that is not well-formed UTF-8.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Every byte of the content.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
