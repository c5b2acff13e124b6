using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The ears of the scene: audio sources are heard where the enabled listener is. The audio
    // module gives its native side.
    public sealed class AudioListener : Behaviour
    {
        // The master volume of everything heard, 0 to 1.
        public static extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Pauses every source that does not ignore the listener's pause.
        public static extern bool pause
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern AudioVelocityUpdateMode velocityUpdateMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
