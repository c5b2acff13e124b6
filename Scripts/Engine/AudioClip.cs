using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A sound asset that audio sources play; the audio module gives its native side.
    public sealed class AudioClip : Object
    {
        // Fills data with the next interleaved samples of a generated clip; called from the
        // audio thread.
        public delegate void SampleReader(float[] data);
        // A generated clip's next read starts at this sample frame; called from the audio thread.
        public delegate void PositionSetter(int position);

        SampleReader m_SampleReader;
        PositionSetter m_PositionSetter;

        public event SampleReader samplesNeeded
        {
            add { m_SampleReader += value; }
            remove { m_SampleReader -= value; }
        }

        public event PositionSetter positionSet
        {
            add { m_PositionSetter += value; }
            remove { m_PositionSetter -= value; }
        }

        // A clip whose samples the script makes: lengthSamples frames of float samples. A stream
        // asks the reader as it plays; otherwise the reader fills the whole clip now and SetData
        // may change it later.
        public static AudioClip Generate(string name, int lengthSamples, int channels, int frequency, bool threeD, bool stream)
        {
            return Generate(name, lengthSamples, channels, frequency, threeD, stream, null, null);
        }

        public static AudioClip Generate(string name, int lengthSamples, int channels, int frequency, bool threeD, bool stream,
                                         SampleReader reader)
        {
            return Generate(name, lengthSamples, channels, frequency, threeD, stream, reader, null);
        }

        public static AudioClip Generate(string name, int lengthSamples, int channels, int frequency, bool threeD, bool stream,
                                         SampleReader reader, PositionSetter positionSetter)
        {
            if (name == null)
                throw new NullReferenceException();
            if (lengthSamples <= 0)
                throw new ArgumentException("lengthSamples must be > 0");
            if (channels <= 0)
                throw new ArgumentException("channels must be > 0");
            if (frequency <= 0)
                throw new ArgumentException("frequency must be > 0");
            AudioClip clip = Construct_Internal();
            if (reader != null)
                clip.samplesNeeded += reader;
            if (positionSetter != null)
                clip.positionSet += positionSetter;
            clip.Init_Internal(name, lengthSamples, channels, frequency, threeD, stream);
            return clip;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AudioClip Construct_Internal();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init_Internal(string name, int lengthSamples, int channels, int frequency, bool threeD, bool stream);

        // Called by the engine from the audio thread.
        void InvokePCMReaderCallback_Internal(float[] data)
        {
            if (m_SampleReader != null)
                m_SampleReader(data);
        }

        void InvokePCMSetPositionCallback_Internal(int position)
        {
            if (m_PositionSetter != null)
                m_PositionSetter(position);
        }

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
