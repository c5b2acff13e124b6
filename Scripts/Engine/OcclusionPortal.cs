using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // A portal that occlusion culling treats as open or closed.
    public sealed class OcclusionPortal : Component
    {
        public extern bool open
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
