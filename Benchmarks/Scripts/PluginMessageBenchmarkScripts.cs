namespace VexelBenchmarks
{
    // The receiver of the plug-in message benchmark: adds up the integers it is sent.
    public class PluginMessageReceiver : VexelEngine.MonoBehaviour
    {
        public int sum;

        void Take(object value) { sum += (int)value; }
    }
}
