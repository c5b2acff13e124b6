namespace VexelEngine
{
    // Which clips a legacy animation stops when it starts one.
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }
}
