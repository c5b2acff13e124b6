namespace VexelEngine
{
    // The axes a Transform's Translate and Rotate work along.
    public enum Space
    {
        World = 0,
        Self = 1,
    }
}
