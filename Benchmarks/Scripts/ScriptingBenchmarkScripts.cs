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

    // A behaviour whose GUI callback does nothing, and an empty static method: the GUI
    // pass's cost against the bare runtime calls it makes per callback.
    public class EmptyGUIBehaviour : VexelEngine.MonoBehaviour
    {
        public void OnGUI() { }

        public static void Nothing() { }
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

namespace VexelBenchmarks
{
    // Coroutines that resume every frame, for the cost of one resumption.
    public class YieldingBehaviour : VexelEngine.MonoBehaviour
    {
        System.Collections.IEnumerator Loop()
        {
            while (true)
                yield return null;
        }

        public void StartMany(int count)
        {
            for (int i = 0; i < count; ++i)
                StartCoroutine(Loop());
        }
    }
}
