using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A body the 3D physics module simulates; the module gives its native side.
    public sealed class Rigidbody : Component
    {
        // Moved only by its transform, never by the simulation.
        public extern bool isKinematic
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool useGravity
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
