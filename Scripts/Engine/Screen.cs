using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The screen the player draws to: its size in pixels and its density.
    public sealed class Screen
    {
        public static extern int width
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int height
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Dots per inch as the platform reports them; 0 when it reports none.
        public static extern float dpi
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
