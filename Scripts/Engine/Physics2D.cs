using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The 2D scene queries; without the 2D physics module nothing is hit.
    public class Physics2D
    {
        // Every layer but layer 2 ("Ignore Raycast").
        const int DefaultRaycastLayers = -5;

        // The 2D colliders the 3D ray meets within the distance on the mask's layers, nearest
        // first, written into results from element 0 (later elements keep their contents);
        // answers how many were written, at most the array's length.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance, int layerMask)
        {
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

        // The collider containing the point on the mask's layers, with its transform's z within
        // the depth range, that has the lowest z; null when none does.
        public static Collider2D OverlapPoint(Vector2 point)
        {
            return INTERNAL_CALL_OverlapPoint(ref point, DefaultRaycastLayers, float.NegativeInfinity,
                                              float.PositiveInfinity);
        }
        public static Collider2D OverlapPoint(Vector2 point, int layerMask)
        {
            return INTERNAL_CALL_OverlapPoint(ref point, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }
        public static Collider2D OverlapPoint(Vector2 point, int layerMask, float minDepth)
        {
            return INTERNAL_CALL_OverlapPoint(ref point, layerMask, minDepth, float.PositiveInfinity);
        }
        public static Collider2D OverlapPoint(Vector2 point, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapPoint(ref point, layerMask, minDepth, maxDepth);
        }

        // Every such collider by ascending z; an empty array when none.
        public static Collider2D[] OverlapPointAll(Vector2 point)
        {
            return INTERNAL_CALL_OverlapPointAll(ref point, DefaultRaycastLayers, float.NegativeInfinity,
                                                 float.PositiveInfinity);
        }
        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask)
        {
            return INTERNAL_CALL_OverlapPointAll(ref point, layerMask, float.NegativeInfinity, float.PositiveInfinity);
        }
        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask, float minDepth)
        {
            return INTERNAL_CALL_OverlapPointAll(ref point, layerMask, minDepth, float.PositiveInfinity);
        }
        public static Collider2D[] OverlapPointAll(Vector2 point, int layerMask, float minDepth, float maxDepth)
        {
            return INTERNAL_CALL_OverlapPointAll(ref point, layerMask, minDepth, maxDepth);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Collider2D INTERNAL_CALL_OverlapPoint(ref Vector2 point, int layerMask, float minDepth,
                                                            float maxDepth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Collider2D[] INTERNAL_CALL_OverlapPointAll(ref Vector2 point, int layerMask, float minDepth,
                                                                 float maxDepth);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_GetRayIntersectionNonAlloc(ref Ray ray, RaycastHit2D[] results, float distance,
                                                                   int layerMask);
    }
}
