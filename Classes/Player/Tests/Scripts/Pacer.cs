using System.Runtime.CompilerServices;

// The test bundle's script: sets the target frame rates and screen orientations the test asks
// for in its Awake (before the display link exists) and in its Updates, remembers the last frame as a preference, logs each Update with the frame's delta time and the host's
// refresh, and quits in the frame the test chose.
namespace PlayerTests
{
    public static class Native
    {
        // Implemented by the test player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(string text);
        // The target frame rate to set in the frame (0 for Awake), -1 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FrameRateToSetIn(int frame);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int QuitInFrame();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTargetFrameRate(int frameRate);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPreference(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float DeltaTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Refresh();
        // The screen orientation to request in the frame (0 for Awake), -1 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int OrientationToRequestIn(int frame);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RequestOrientation(int orientation);
    }

    public class Pacer : VexelEngine.MonoBehaviour
    {
        int frames;

        static void SetFrameRateFor(int frame)
        {
            int rate = Native.FrameRateToSetIn(frame);
            if (rate != -1)
                Native.SetTargetFrameRate(rate);
            int orientation = Native.OrientationToRequestIn(frame);
            if (orientation != -1)
                Native.RequestOrientation(orientation);
        }

        void Awake() { SetFrameRateFor(0); }

        void Update()
        {
            ++frames;
            SetFrameRateFor(frames);
            Native.SetPreference("LastFrame", frames);
            Native.Log("Update " + frames + " refresh " + Native.Refresh() + " dt " + Native.DeltaTime().ToString("F6"));
            if (frames == Native.QuitInFrame())
                Native.Quit();
        }
    }
}
