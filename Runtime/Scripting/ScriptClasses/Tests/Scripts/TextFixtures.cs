// Readers of text assets.
namespace ScriptTests
{
    public static class TextReader
    {
        public static string Text(VexelEngine.TextAsset asset) { return asset.text; }
        public static byte[] Bytes(VexelEngine.TextAsset asset) { return asset.bytes; }
    }
}
