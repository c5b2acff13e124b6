namespace VexelEngine
{
    public sealed class RectOffset { }
}
