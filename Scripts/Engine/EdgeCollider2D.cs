using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A 2D edge chain through its points in the object's local space.
    public sealed class EdgeCollider2D : Collider2D
    {
        // Back to the defaults: one edge from (-0.5, 0) to (0.5, 0), no material, not a trigger.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Reset();

        // The number of edges: one less than the points (-1 without points).
        public extern int edgeCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int pointCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A copy of the points; a chain needs at least two (fewer are refused with an error).
        public extern Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
