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

        // The last output of the whole mix: exactly samples.Length values of the channel.
        public static float[] ReadOutputSamples(int sampleCount, int channel)
        {
            var samples = new float[sampleCount];
            GetOutputDataHelper(samples, channel);
            return samples;
        }

        public static void ReadOutputSamples(float[] samples, int channel)
        {
            GetOutputDataHelper(samples, channel);
        }

        // The spectrum of the whole mix: samples.Length bins (a power of two from 64 to 8192).
        public static float[] ReadSpectrum(int sampleCount, int channel, SpectrumWindow window)
        {
            var samples = new float[sampleCount];
            GetSpectrumDataHelper(samples, channel, window);
            return samples;
        }

        public static void ReadSpectrum(float[] samples, int channel, SpectrumWindow window)
        {
            GetSpectrumDataHelper(samples, channel, window);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetOutputDataHelper(float[] samples, int channel);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSpectrumDataHelper(float[] samples, int channel, SpectrumWindow window);
    }
}
