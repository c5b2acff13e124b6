using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Why a collider has no shapes: none, or shapes removed for being unusable.
    public enum ColliderErrorState2D { None = 0, NoShapes = 1, RemovedShapes = 2 }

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

        // The number of shapes the collider made (an edge chain counts as one).
        public extern int shapeCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The world bounds of the shapes.
        public Bounds bounds
        {
            get { Bounds value = new Bounds(); INTERNAL_get_bounds(out value); return value; }
        }
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_bounds(out Bounds value);

        public extern ColliderErrorState2D errorState
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The surface material the collider shares; null uses the settings' default.
        public extern PhysicsMaterial2D sharedMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Whether a shape of the collider contains the world point.
        public bool OverlapPoint(Vector2 point)
        {
            return INTERNAL_CALL_OverlapPoint(this, ref point);
        }
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_OverlapPoint(Collider2D self, ref Vector2 point);
    }
}
