using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The base of the 2D colliders; the 2D physics module gives its native side.
    public class Collider2D : Behaviour
    {
        // The 2D rigid body the collider moves with, or null for a static collider.
        public extern Rigidbody2D attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A trigger is passed through: it reports entering and leaving instead of colliding.
        public extern bool isTrigger
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
