using System.Runtime.CompilerServices;

namespace GameTests
{
    // What only the test driver can do.
    public static class Native
    {
        // One frame of the player loop's script points.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        // The folder of the game's shipped resources (Scripts/Game/Resources).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string ShippedTablesFolder();

        // The engine's OnApplicationPause message to every active game object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SendApplicationPause(bool paused);
    }
}
