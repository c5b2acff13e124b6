namespace VexelEngine
{
    // How a 3D sound fades with distance between the source's minimum and maximum distance.
    public enum AudioRolloffMode
    {
        Logarithmic = 0,
        Linear = 1,
        Custom = 2,
    }
}
