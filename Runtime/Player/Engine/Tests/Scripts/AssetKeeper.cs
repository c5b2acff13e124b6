using System.Runtime.CompilerServices;

namespace StartupTests
{
    public static class SharedAssets
    {
        // Implemented by the test program: the text asset of the level's shared assets, and
        // whether the keeper should let go of it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern VexelEngine.Object Notes();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool ShouldDrop();
    }

    // Keeps the shared text asset in a field from its start until the test says drop.
    public class AssetKeeper : VexelEngine.MonoBehaviour
    {
        public VexelEngine.Object kept;

        void Start() { kept = SharedAssets.Notes(); }
        void Update()
        {
            if (SharedAssets.ShouldDrop())
                kept = null;
        }
    }
}
