using System.Runtime.CompilerServices;

// Managed fixtures of the shell's entry-point tests: a behaviour that asks for a target frame
// rate, listens to the engine's banner events (which the deferred script events fire) and quits
// in the frame the test chose.
namespace ShellTests
{
    public static class Native
    {
        // Implemented by the test program.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Record(string what);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int QuitInFrame();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTargetFrameRate(int frameRate);
    }

    public class Game : VexelEngine.MonoBehaviour
    {
        int frames;

        // Listens to the engine's banner events as a game does; the loaded event's handler throws.
        void Awake()
        {
            VexelEngine.ADBannerView.onBannerWasClicked += () => Native.Record("FireBannerWasClicked");
            VexelEngine.ADBannerView.onBannerWasLoaded += () =>
            {
                Native.Record("FireBannerWasLoaded");
                throw new System.InvalidOperationException("thrown by the fixture");
            };
        }

        void Start() { Native.SetTargetFrameRate(45); }

        void Update()
        {
            Native.Record("Update");
            if (++frames == Native.QuitInFrame())
                Native.Quit();
        }
    }
}

namespace ShellTests
{
    // Tells the test what the engine's display list holds, and when it hears that it changed.
    public static class DisplayProbe
    {
        public static void Listen() { VexelEngine.Display.onDisplaysUpdated += () => Native.Record("displays updated"); }

        public static void Report()
        {
            var field = typeof(VexelEngine.Display).GetField(
                "nativeDisplay", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            foreach (VexelEngine.Display display in VexelEngine.Display.displays)
                Native.Record("display 0x" + ((System.IntPtr)field.GetValue(display)).ToInt64().ToString("x"));
            Native.Record(VexelEngine.Display.main == VexelEngine.Display.displays[0] ? "main first" : "main elsewhere");
        }
    }
}
