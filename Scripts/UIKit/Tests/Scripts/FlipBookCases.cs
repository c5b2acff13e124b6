using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class FlipBookCases
    {
        static UIAtlasSpriteAnimation Animation(string name, int framesPerSecond, bool loop)
        {
            UISpriteAtlas atlas = AtlasCases.Atlas(name + "Atlas", AtlasCases.Record("c", 0, 0, 8, 8),
                                                   AtlasCases.Record("a", 8, 0, 8, 8),
                                                   AtlasCases.Record("b", 16, 0, 8, 8));
            atlas.spriteMaterial = Native.NewMaterial();
            GameObject go = KitScene.Object(name, null, 0, 0);
            TestAtlasSprite sprite = go.AddComponent<TestAtlasSprite>();
            sprite.atlas = atlas;
            sprite.spriteName = "c";
            UIAtlasSpriteAnimation animation = go.AddComponent<UIAtlasSpriteAnimation>();
            animation.namePrefix = "";
            animation.framesPerSecond = framesPerSecond;
            animation.loop = loop;
            animation.snap = false;
            return animation;
        }

        // The frame shown: 0 for a, 1 for b, 2 for c, 3 for anything else.
        static void AddShown(UIAtlasSpriteAnimation animation)
        {
            string name = animation.sprite.GetSpriteName();
            Add(name == "a" ? 0 : name == "b" ? 1 : name == "c" ? 2 : 3);
        }

        public static double[] Steps()
        {
            Begin();
            UIAtlasSpriteAnimation once = Animation("Once", 10, false);
            once.SetNamePrefix("");
            Frames.Step(0.02f);
            once.SetNamePrefix("x");
            once.SetNamePrefix("");
            Add(once.GetFrameCount());
            once.Restart();
            AddShown(once);
            for (int i = 0; i < 3; ++i)
            {
                Frames.Step(0.11f);
                AddShown(once);
            }
            Add(once.IsPlaying());
            once.Restart();
            AddShown(once);
            Add(once.IsPlaying());

            UIAtlasSpriteAnimation fast = Animation("Fast", 30, true);
            Frames.Step(0.02f);
            fast.Restart();
            // Exactly one frame's time gathered: a frame without time passing changes nothing.
            fast.elapsed = 1f / 30f;
            Frames.Step(0f);
            AddShown(fast);
            Frames.Step(0.001f);
            AddShown(fast);
            return End();
        }

        // A prefix that one sprite matches: one frame, so time passing never changes the shown sprite.
        public static double[] OneFrame()
        {
            Begin();
            UIAtlasSpriteAnimation single = Animation("Single", 30, true);
            single.namePrefix = "b";
            Frames.Step(0.02f);
            Add(single.GetFrameCount());
            for (int i = 0; i < 4; ++i)
                Frames.Step(0.1f);
            AddShown(single);
            Add(single.IsPlaying());
            return End();
        }
    }
}
