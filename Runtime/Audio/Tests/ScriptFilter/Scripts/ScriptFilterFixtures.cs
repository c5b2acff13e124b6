using System;
using VexelEngine;

// Script audio filters the native tests hang on sources.
namespace AudioFilterTests
{
    public class Halver : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }

    // Spoils the block, then throws: the mixer must keep the block it passed in.
    public class Thrower : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 9.0f;
            throw new InvalidOperationException("filter failed");
        }
    }

    // A source of its own: every sample 0.25.
    public class Generator : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.25f;
        }
    }

    public class NoFilter : MonoBehaviour
    {
    }
}
