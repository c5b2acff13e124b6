using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A 3D collider made from a mesh: its triangles, or their convex hull. Unscaled colliders
    // share the collision mesh the mesh keeps; scaled ones cook their own.
    public sealed class MeshCollider : Collider
    {
        [Obsolete("Use sharedMesh")]
        public Mesh mesh { get { return sharedMesh; } set { sharedMesh = value; } }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool convex
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool smoothSphereCollisions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
