using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The component of a tree's game object. It holds no data: `data` reads null and
    // ignores what is set.
    public sealed class Tree : Component
    {
        public Tree() {}

        public extern ScriptableObject data
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
