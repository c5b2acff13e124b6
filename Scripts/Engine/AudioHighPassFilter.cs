using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Lets the frequencies above the cutoff through (Hz) with the resonance Q; the audio module
    // gives its native side. Setters store the value as given and push every parameter at once.
    public sealed class AudioHighPassFilter : Behaviour
    {
        public extern float cutoffFrequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float highpassResonaceQ
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
