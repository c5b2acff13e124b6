using System.Runtime.InteropServices;

namespace VexelEngine
{
    // The records static batching hands to its two internal calls, as arrays of raw values.
    class MeshSubsetCombineUtility
    {
        // One source mesh of a batch (84 bytes): its matrix relative to the batch's root and
        // the renderer's lightmap tiling (x, y) and offset (z, w).
        [StructLayout(LayoutKind.Sequential)]
        public struct MeshInstance
        {
            public int meshInstanceID;
            public Matrix4x4 transform;
            public Vector4 lightmapTilingOffset;
        }

        // One drawn sub-mesh of a source mesh (80 bytes): where the mesh's vertices start in
        // the combined mesh, the game object it belongs to (not read natively), the sub-mesh
        // and the same matrix as its mesh's.
        [StructLayout(LayoutKind.Sequential)]
        public struct SubMeshInstance
        {
            public int meshInstanceID;
            public int vertexOffset;
            public int gameObjectInstanceID;
            public int subMeshIndex;
            public Matrix4x4 transform;
        }
    }
}
