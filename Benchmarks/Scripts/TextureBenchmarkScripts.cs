using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength calls, each a pass of the native benchmark: a texture's width read as
    // the widgets read it (through the base class) beside a bare internal call that takes one
    // object.
    public static class TextureLoops
    {
        public const int kLength = 1000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int BareObjectCall(object target);

        static Texture s_Texture;

        public static void Setup(Texture texture)
        {
            s_Texture = texture;
        }

        public static int BareCalls()
        {
            int sum = 0;
            Texture texture = s_Texture;
            for (int i = 0; i < kLength; ++i)
                sum += BareObjectCall(texture);
            return sum;
        }

        public static int WidthGets()
        {
            int sum = 0;
            Texture texture = s_Texture;
            for (int i = 0; i < kLength; ++i)
                sum += texture.width;
            return sum;
        }
    }
}
