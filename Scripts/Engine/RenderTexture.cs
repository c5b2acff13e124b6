namespace VexelEngine
{
    public sealed class RenderTexture : Texture { }
}
