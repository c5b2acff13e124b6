using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength iterations, each a pass of the native benchmark: a source's volume read
    // and written back beside a bare internal call that takes one object.
    public static class AudioLoops
    {
        public const int kLength = 1000;

        // Implemented by the benchmark program: returns 1 and does nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float BareObjectCall(object target);

        static AudioSource s_Source;

        public static void Setup(AudioSource source)
        {
            s_Source = source;
        }

        public static float BareCalls()
        {
            float sum = 0;
            AudioSource source = s_Source;
            for (int i = 0; i < kLength; ++i)
                sum += BareObjectCall(source);
            return sum;
        }

        public static float VolumeGetsAndSets()
        {
            float sum = 0;
            AudioSource source = s_Source;
            for (int i = 0; i < kLength; ++i)
            {
                float volume = source.volume;
                source.volume = volume;
                sum += volume;
            }
            return sum;
        }
    }
}
