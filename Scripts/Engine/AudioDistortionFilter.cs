using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Distorts the sound by the level, 0 to 1; the audio module gives its native side.
    public sealed class AudioDistortionFilter : Behaviour
    {
        public extern float distortionLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
