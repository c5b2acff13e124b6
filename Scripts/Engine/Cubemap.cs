namespace VexelEngine
{
    public sealed class Cubemap : Texture { }
}
