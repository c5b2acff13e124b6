namespace VexelEngine
{
    public sealed class Font : Object
    {
        static void InvokeFontTextureRebuildCallback_Internal(Font font) { }
    }
}
