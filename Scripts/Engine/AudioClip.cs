using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A sound asset that audio sources play; the audio module gives its native side.
    public sealed class AudioClip : Object
    {
        // The clip's length in seconds.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The clip's length in sample frames.
        public extern int samples
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int channels
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Sample frames per second.
        public extern int frequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // False while a streamed download is not far enough along.
        public extern bool isReadyToPlay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Reads data.Length / channels frames from offsetSamples on, channels interleaved.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void GetData(float[] data, int offsetSamples);

        // Writes data.Length / channels frames at offsetSamples; raises ArgumentException for an
        // offset outside the clip and for a null or empty array.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetData(float[] data, int offsetSamples);
    }
}
