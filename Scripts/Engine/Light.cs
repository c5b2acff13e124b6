using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public sealed class Light : Behaviour
    {
        // The current quality level's pixel light count.
        public static extern int pixelLightCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
