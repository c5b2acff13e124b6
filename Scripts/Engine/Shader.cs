namespace VexelEngine
{
    public sealed class Shader : Object { }
}
