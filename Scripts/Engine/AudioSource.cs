using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A player of audio clips on a game object; the audio module gives its native side.
    public sealed class AudioSource : Behaviour
    {
        // The playback rate: 1 is the clip's own, 2 an octave higher and twice as fast.
        public extern float pitch
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The loudness, 0 to 1.
        public extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Plays the clip once at the source's volume times volumeScale, mixed with the one-shots
        // still playing; the source's own clip is left alone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayOneShot(AudioClip clip, float volumeScale);

        public void PlayOneShot(AudioClip clip)
        {
            PlayOneShot(clip, 1.0f);
        }
    }
}
