namespace VexelBenchmarks
{
    // The cheapest script method: what a frame's Update of an empty behaviour costs.
    public class EmptyBehaviour : VexelEngine.MonoBehaviour
    {
        public void Update() { }
    }
}
