using System.Runtime.CompilerServices;

// Managed fixtures of the shell's entry-point tests: a behaviour that asks for a target frame
// rate and quits in the frame the test chose, and a stand-in for an engine class whose static
// methods the deferred script events call.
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

// The banner view, whose loaded event throws; the interstitial ad is left out, as a class the
// engine assembly does not have yet.
namespace VexelEngine
{
    public static class ADBannerView
    {
        public static void FireBannerWasClicked() { ShellTests.Native.Record("FireBannerWasClicked"); }

        public static void FireBannerWasLoaded()
        {
            ShellTests.Native.Record("FireBannerWasLoaded");
            throw new System.InvalidOperationException("thrown by the fixture");
        }
    }
}
