namespace VexelEngine
{
    public sealed class TextGenerator { }
}
