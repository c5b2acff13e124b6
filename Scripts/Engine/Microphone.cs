using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Records from the device's microphones into a clip named "Microphone" that a source can play
    // while it records. Devices are named by text; null or "" is the default device.
    public sealed class Microphone
    {
        // A new recording clip, or null when recording did not start.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip Start(string deviceName, bool loop, int lengthSec, int frequency);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void End(string deviceName);
        // The names of the recording devices, a new array on every read.
        public static extern string[] devices
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsRecording(string deviceName);
        // The write position of the recording, in sample frames.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPosition(string deviceName);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDeviceCaps(string deviceName, out int minFreq, out int maxFreq);
    }
}
