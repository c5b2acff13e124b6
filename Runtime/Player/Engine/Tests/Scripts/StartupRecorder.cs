using System.Runtime.CompilerServices;

// Managed fixtures of the start-up tests: a behaviour that tells the test program what the
// engine calls on it.
namespace StartupTests
{
    public static class Native
    {
        // Implemented by the test program.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Record(string what);
    }

    public class Recorder : VexelEngine.MonoBehaviour
    {
        void Awake() { Native.Record("Awake"); }
        void Start() { Native.Record("Start"); }
        void Update() { Native.Record("Update"); }
        void OnApplicationQuit() { Native.Record("OnApplicationQuit"); }
        void OnDestroy() { Native.Record("OnDestroy"); }
    }

    // Stands in for the engine assembly's dispatch of the scripts' mouse events.
    public static class MouseEvents
    {
        static void Send(int mouseUsed, int skipRenderTextureCameras)
        {
            Native.Record("mouse events " + mouseUsed + " " + skipRenderTextureCameras);
        }
    }
}
