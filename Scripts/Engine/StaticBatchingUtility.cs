using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Merges the meshes of many game objects into a few shared combined meshes; each renderer
    // then draws its own range of one. Only the mesh reference and the renderers' subsets
    // change.
    public sealed class StaticBatchingUtility
    {
        public StaticBatchingUtility()
        {
        }

        // Everything batchable under the root (all loaded game objects for a null root).
        public static void Combine(GameObject staticBatchRoot)
        {
            InternalStaticBatchingUtility.CombineRoot(staticBatchRoot);
        }

        // The given objects, relative to the root; the array is sorted in place.
        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            InternalStaticBatchingUtility.Combine(gos, staticBatchRoot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Mesh InternalCombineVertices(MeshSubsetCombineUtility.MeshInstance[] meshes,
                                                            string meshName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalCombineIndices(MeshSubsetCombineUtility.SubMeshInstance[] submeshes,
                                                           Mesh combinedMesh);
    }
}
