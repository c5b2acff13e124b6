using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public class Texture : Object
    {
        // Pixels of the texture's top level.
        public extern int width
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int height
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
