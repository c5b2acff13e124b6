using VexelEngine;

namespace VexelBenchmarks
{
    // The receiver of the remote-call benchmark: the call adds its values up.
    public class NetworkReceiver : MonoBehaviour
    {
        public static float s_Sum;

        [RPC]
        void Move(int a, float b, Vector3 c) { s_Sum += a + b + c.z; }
    }
}
