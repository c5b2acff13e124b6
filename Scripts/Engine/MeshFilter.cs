using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The component naming the mesh its game object shows. Reading mesh makes the filter's own
    // copy of a shared mesh (once) and shows it; sharedMesh reads and writes the reference.
    public sealed class MeshFilter : Component
    {
        public MeshFilter()
        {
        }

        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
