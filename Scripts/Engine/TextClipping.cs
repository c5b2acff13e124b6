namespace VexelEngine
{
    // What text wider or higher than its control does.
    public enum TextClipping
    {
        Overflow = 0,
        Clip = 1,
    }
}
