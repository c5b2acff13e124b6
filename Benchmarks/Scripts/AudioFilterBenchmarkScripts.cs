namespace VexelBenchmarks
{
    // A script audio filter: halves every sample of the block.
    public class HalvingFilter : VexelEngine.MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }
}
