using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class ImageAnimationCases
    {
        // Frames without sprites behind them: the cases read the frame index only.
        static UISpriteImageAnimation Animation(string name, int frames, int framesPerSecond, bool withWidget)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            if (withWidget)
                go.AddComponent<UISpriteImageWidget>();
            UISpriteImageAnimation animation = go.AddComponent<UISpriteImageAnimation>();
            animation.frames = new Sprite[frames];
            animation.framesPerSecond = framesPerSecond;
            return animation;
        }

        public static double[] Steps()
        {
            Begin();
            UISpriteImageAnimation back = Animation("Backwards", 4, -10, true);
            Frames.Step(0.02f);
            back.Restart();
            Add(back.frameIndex);
            for (int i = 0; i < 4; ++i)
            {
                Frames.Step(0.11f);
                Add(back.frameIndex);
            }

            UISpriteImageAnimation bare = Animation("NoTarget", 4, 10, false);
            bare.enabled = true;
            bare.Play();
            Add(bare.enabled);

            // A shorter array while playing: the next frame wraps into it.
            UISpriteImageAnimation shrunk = Animation("Shrunk", 4, 10, true);
            Frames.Step(0.02f);
            shrunk.frameIndex = 3;
            shrunk.frames = new Sprite[2];
            shrunk.Restart();
            shrunk.frameIndex = 3;
            shrunk.Play();
            Add(shrunk.frameIndex);
            Add(shrunk.enabled);
            shrunk.frames = new Sprite[0];
            shrunk.Play();
            Frames.Step(0.11f);
            Add(shrunk.enabled);
            return End();
        }

        // Non-looping at 10 per second: a run that ended starts again from its first frame;
        // a pause in the middle goes on from its frame.
        public static double[] Resume()
        {
            Begin();
            UISpriteImageAnimation once = Animation("Once", 4, 10, true);
            once.loop = false;
            Frames.Step(0.02f);
            once.Restart();
            for (int i = 0; i < 4; ++i)
                Frames.Step(0.11f);
            Add(once.frameIndex);
            Add(once.IsPlaying());
            once.Play();
            Add(once.frameIndex);
            Add(once.IsPlaying());

            Frames.Step(0.11f);
            once.Pause();
            Add(once.frameIndex);
            Frames.Step(0.11f);
            Frames.Step(0.11f);
            Add(once.frameIndex);
            once.Play();
            Add(once.frameIndex);
            Frames.Step(0.11f);
            Add(once.frameIndex);
            return End();
        }
    }
}
