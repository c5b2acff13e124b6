using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A capsule moved by scripts rather than by the simulation: each Move slides it along what
    // it touches. The 3D physics module gives its native side.
    public sealed class CharacterController : Collider
    {
        // Whether the controller touched ground during its last Move.
        public extern bool isGrounded
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Moves the controller by motion (world units), colliding and sliding on the way.
        public void Move(Vector3 motion) { INTERNAL_CALL_Move(this, ref motion); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Move(CharacterController self, ref Vector3 motion);
    }
}
