using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A group of light probe positions; the baked probes themselves live with the level's
    // lightmap settings, so the positions read empty here and writes are ignored.
    public sealed class LightProbeGroup : Component
    {
        public LightProbeGroup()
        {
        }

        public extern Vector3[] probePositions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
