using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The collider of a terrain: its shape is the terrain data's heightmap (and its trees).
    public sealed class TerrainCollider : Collider
    {
        public extern TerrainData terrainData
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
