using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // Loops of kLength calls, each a pass of the native benchmark: a sprite renderer's sprite
    // swapped between two sprites and its colour set, beside bare internal calls of the same
    // arguments (the first also calling the native setter).
    public static class SpriteLoops
    {
        public const int kLength = 1000000;

        // Implemented by the benchmark program: the native sprite setter with the sprite's
        // instance ID, and nothing else.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BareSpriteSet(SpriteRenderer renderer, Sprite sprite);

        // Implemented by the benchmark program: does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BareColorCall(object target, ref Color color);

        static SpriteRenderer s_Renderer;
        static Sprite s_First;
        static Sprite s_Second;

        public static void Setup(SpriteRenderer renderer, Sprite first, Sprite second)
        {
            s_Renderer = renderer;
            s_First = first;
            s_Second = second;
        }

        public static void BareSpriteSets()
        {
            SpriteRenderer renderer = s_Renderer;
            Sprite first = s_First, second = s_Second;
            for (int i = 0; i < kLength; ++i)
                BareSpriteSet(renderer, (i & 1) == 0 ? first : second);
        }

        public static void SpriteSets()
        {
            SpriteRenderer renderer = s_Renderer;
            Sprite first = s_First, second = s_Second;
            for (int i = 0; i < kLength; ++i)
                renderer.sprite = (i & 1) == 0 ? first : second;
        }

        public static void BareColorCalls()
        {
            SpriteRenderer renderer = s_Renderer;
            Color color = new Color(1, 0.5f, 0.25f, 1);
            for (int i = 0; i < kLength; ++i)
            {
                color.g = (i & 255) / 255.0f;
                BareColorCall(renderer, ref color);
            }
        }

        public static void ColorSets()
        {
            SpriteRenderer renderer = s_Renderer;
            Color color = new Color(1, 0.5f, 0.25f, 1);
            for (int i = 0; i < kLength; ++i)
            {
                color.g = (i & 255) / 255.0f;
                renderer.color = color;
            }
        }
    }
}
