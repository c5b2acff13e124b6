using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A 2D polygon collider made of paths of points in the object's local space; overlapping
    // and inner paths make holes.
    public sealed class PolygonCollider2D : Collider2D
    {
        // The first path (a copy; empty without paths); setting it leaves that one path.
        public extern Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A copy of a path; an index outside the paths raises ArgumentException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Vector2[] GetPath(int index);

        // Replaces a path's points; index pathCount adds nothing (an error is logged), except
        // index 0 on a collider without paths, which makes the first.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetPath(int index, Vector2[] points);

        // New paths are empty; a negative count raises ArgumentException.
        public extern int pathCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The points of every path together.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetTotalPointCount();

        // One path: a regular polygon of 3 to 10000 sides, its first point straight above the
        // offset, stretched by a positive scale. Anything else is logged and changes nothing.
        public void CreatePrimitive(int sides)
        {
            CreatePrimitive(sides, new Vector2(1.0f, 1.0f), new Vector2(0.0f, 0.0f));
        }

        public void CreatePrimitive(int sides, Vector2 scale)
        {
            CreatePrimitive(sides, scale, new Vector2(0.0f, 0.0f));
        }

        public void CreatePrimitive(int sides, Vector2 scale, Vector2 offset)
        {
            INTERNAL_CALL_CreatePrimitive(this, sides, ref scale, ref offset);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CreatePrimitive(PolygonCollider2D self, int sides, ref Vector2 scale,
                                                         ref Vector2 offset);
    }
}
