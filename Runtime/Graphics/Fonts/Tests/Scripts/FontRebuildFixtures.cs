using VexelEngine;

namespace FontTests
{
    // Counts the glyph-texture rebuild notices a font's script object receives.
    public static class RebuildNotices
    {
        static int s_Count;

        public static void Watch(Font font)
        {
            s_Count = 0;
            font.textureRebuildCallback += () => ++s_Count;
        }

        // The callback counts, then throws.
        public static void WatchThrowing(Font font)
        {
            s_Count = 0;
            font.textureRebuildCallback = () =>
            {
                ++s_Count;
                throw new System.InvalidOperationException("the callback failed");
            };
        }

        public static int Count()
        {
            return s_Count;
        }
    }
}
