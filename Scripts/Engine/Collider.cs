using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The base of the 3D colliders; the 3D physics module gives its native side.
    public class Collider : Component
    {
        // The rigid body the collider moves with, or null for a static collider.
        public extern Rigidbody attachedRigidbody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
