using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The 2D scene queries; without the 2D physics module nothing is hit.
    public class Physics2D
    {
        // The 2D colliders the 3D ray meets within the distance on the mask's layers, nearest
        // first, written into results from element 0 (later elements keep their contents);
        // answers how many were written, at most the array's length.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance, int layerMask)
        {
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_GetRayIntersectionNonAlloc(ref Ray ray, RaycastHit2D[] results, float distance,
                                                                   int layerMask);
    }
}
