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
}
