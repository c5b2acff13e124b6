using System.Collections.Generic;
using System.Runtime.CompilerServices;

// The managed side of the script class harness (Testing/ScriptTestHarness.h): behaviours write
// what happens to them into one event log, which the tests read back as text, and call the
// harness's native helpers.
namespace ScriptTests
{
    public static class EventLog
    {
        static List<string> s_Events = new List<string>();

        public static void Add(string text) { s_Events.Add(text); }
        public static string Text() { return string.Join("|", s_Events.ToArray()); }
        public static void Clear() { s_Events.Clear(); }
    }

    public static class Native
    {
        // Destroys the game object of the behaviour; implemented by the harness.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyGameObjectOf(VexelEngine.Object behaviour);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(VexelEngine.Object behaviour);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeactivateGameObjectOf(VexelEngine.Object behaviour);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Disable(VexelEngine.Object behaviour);
        // The name of the object (a component's is its game object's).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string NameOf(VexelEngine.Object obj);
    }
}
