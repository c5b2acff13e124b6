using System.Runtime.CompilerServices;

namespace VexelBenchmarks
{
    // A behaviour that keeps engine objects in a field, for the unused-asset collection.
    public class AssetHolder : VexelEngine.MonoBehaviour
    {
        public VexelEngine.Object[] assets;
    }

    // The cheapest script method: what a frame's Update of an empty behaviour costs.
    public class EmptyBehaviour : VexelEngine.MonoBehaviour
    {
        public void Update() { }
    }

    // Internal calls from a script loop: a native body written by hand and the same body made
    // by the bridge's getter template.
    public static class InternalCalls
    {
        public static extern int handWritten
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int templated
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static int ReadHandWritten(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += handWritten;
            return sum;
        }

        public static int ReadTemplated(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += templated;
            return sum;
        }
    }
}
