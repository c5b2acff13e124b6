using System.Collections.Generic;
using VexelEngine;
using static GameActorTests.ActorScene;
using static VexelTesting.CaseResults;

namespace GameActorTests
{
    // A skill strike whose frames come from a generated sheet.
    public class SheetStrikeFlipbookC : StrikeFlipbookC
    {
        public static int frameCount = 10;
        protected override Sprite[] LoadFrames(string path) { return Sheet(frameCount); }
    }

    // A damage number whose digit sheet is generated.
    public class SheetDamageDigits : DamageDigits
    {
        protected override Sprite[] LoadDigits(string path) { return Sheet(10); }
    }

    public static class EffectFixtures
    {
        static GameObject EffectObject(string name)
        {
            GameObject effect = new GameObject(name);
            effect.AddComponent<SpriteRenderer>();
            return effect;
        }

        static int Shown(StrikeFlipbook strike)
        {
            return System.Array.IndexOf(strike.frames, strike.spriteRenderer.sprite);
        }

        // When each frame first shows, in seconds after activation, and when the effect ends.
        public static double[] StrikeA()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.effectFramesA = Sheet(6);
            StrikeFlipbookA strike = EffectObject("strike").AddComponent<StrikeFlipbookA>();
            Add(strike.frames == director.effectFramesA);
            int next = 0;
            int endFrame = -1;
            for (int frame = 0; frame < 30 && endFrame < 0; ++frame)
            {
                if (!strike.gameObject.activeSelf)
                    endFrame = frame;
                else if (Shown(strike) == next)
                {
                    Add(System.Math.Round(frame / 60.0, 3));
                    ++next;
                }
                Native.StepFrame();
            }
            Add(System.Math.Round(endFrame / 60.0, 3));
            // Switched off and on mid-way: from frame 0 again.
            strike.gameObject.SetActive(true);
            Frames(7);
            Add(Shown(strike));
            strike.gameObject.SetActive(false);
            strike.gameObject.SetActive(true);
            Add(Shown(strike));
            Frames(3);
            Add(Shown(strike));
            return End();
        }

        // Without frames the effect reports it and switches off at once, every time.
        public static double[] StrikeWithoutFrames()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.effectFramesB = new Sprite[0];
            StrikeFlipbookB strike = EffectObject("strike").AddComponent<StrikeFlipbookB>();
            Add(strike.gameObject.activeSelf);
            strike.gameObject.SetActive(true);
            Native.StepFrame();
            Add(strike.gameObject.activeSelf);
            return End();
        }

        public static double[] StrikeC()
        {
            Begin();
            FakeDirector director = ActorScene.Begin(7);
            GameObject parent = new GameObject("burst");
            parent.transform.position = new Vector3(120, 0, 0);
            GameObject effect = EffectObject("skill strike");
            effect.transform.parent = parent.transform;
            effect.transform.localPosition = new Vector3(10, 5, 0);
            SheetStrikeFlipbookC strike = effect.AddComponent<SheetStrikeFlipbookC>();
            effect.SetActive(false);
            Add(strike.frameTime);
            Add(strike.frames.Length);
            // The wait the activation draws.
            Random.seed = 3;
            float wait = Random.Range(0.0f, 1.0f);
            Random.seed = 3;
            float start = Time.time;
            effect.SetActive(true);
            Frames(150);
            Add(director.strikeTimes.Count);
            bool atObject = true;
            foreach (float x in director.strikeXs)
                atObject &= x == 130;
            Add(atObject);
            // Frame 2 shows 0.2 s after the wait, then every 0.1 s, to within a frame.
            bool timed = director.strikeTimes.Count == 5;
            for (int i = 0; i < director.strikeTimes.Count; ++i)
                timed &= Near(director.strikeTimes[i] - start, wait + 0.2f + 0.1f * i, 1.5f / 60);
            Add(timed);
            Add(effect.activeSelf);
            return End();
        }

        static SheetDamageDigits Digits()
        {
            GameObject number = new GameObject("damage");
            for (int i = 0; i < 5; ++i)
            {
                GameObject digit = new GameObject("digit " + i);
                digit.transform.parent = number.transform;
                digit.AddComponent<SpriteRenderer>();
            }
            number.transform.localScale = new Vector3(2, 2, 1);
            return number.AddComponent<SheetDamageDigits>();
        }

        public static double[] DamageNumber()
        {
            Begin();
            ActorScene.Begin();
            SheetDamageDigits digits = Digits();
            // Per number: the digits shown, the x shift, the units digit's sprite.
            foreach (int number in new[] { 7, 12345, 0, -40, 123456 })
            {
                digits.Show(new Vector3(100, 50, 0), number, false);
                int shown = 0;
                foreach (SpriteRenderer renderer in digits.digitRenderers)
                    if (renderer.color.a > 0)
                        ++shown;
                Add(shown);
                Add(System.Math.Round(digits.transform.localPosition.x - 100, 3));
                Add(System.Array.IndexOf(digits.digitSprites, digits.digitRenderers[4].sprite));
            }
            digits.Show(new Vector3(0, 0, 0), 305, true);
            Add(System.Array.IndexOf(digits.digitSprites, digits.digitRenderers[3].sprite));
            Add(System.Math.Round(digits.tint.g, 2));
            // Rising 500 units per second and fading out in 0.51 s; hidden digits stay hidden.
            Frames(15);
            Add(digits.gameObject.activeSelf);
            Add(Near(digits.transform.localPosition.y, 125, 0.01f));
            Add(digits.digitRenderers[0].color.a);
            Add(Near(digits.digitRenderers[4].color.a, (255 - 125) / 255.0f, 1e-3f));
            Add(System.Math.Round(digits.digitRenderers[4].color.g, 2));
            Frames(16);
            Add(digits.gameObject.activeSelf);
            return End();
        }

        public static double[] CameraFit()
        {
            Begin();
            ActorScene.Begin();
            int[,] screens = { { 1136, 640 }, { 960, 640 }, { 1024, 768 }, { 0, 0 }, { 1024, 0 }, { -5, 600 } };
            for (int i = 0; i < screens.GetLength(0); ++i)
                Add(System.Math.Round(CameraSizeFitter.FitSize(screens[i, 0], screens[i, 1]), 2));
            // Start fits the camera to the engine's screen.
            Native.SetScreenSize(1136, 640);
            GameObject holder = new GameObject("camera");
            Camera camera = holder.AddComponent<Camera>();
            camera.orthographicSize = 5;
            holder.AddComponent<CameraSizeFitter>();
            Native.StepFrame();
            Add(System.Math.Round(camera.orthographicSize, 2));
            return End();
        }

        public static double[] FrameCounter()
        {
            Begin();
            ActorScene.Begin();
            List<string> labels = new List<string>();
            Rect at = new Rect();
            ReplaceableEngineCalls.GUILabel = (rect, text) =>
            {
                at = rect;
                labels.Add(text);
            };
            FrameStatsOverlay overlay = new GameObject("fps").AddComponent<FrameStatsOverlay>();
            Frames(28);
            overlay.OnGUI();
            Add(labels[labels.Count - 1] == "0");
            Frames(4);
            overlay.OnGUI();
            Add(Near(overlay.fps, 60, 0.01f));
            Add(labels[labels.Count - 1] == ((int)overlay.fps).ToString());
            Add(at.x);
            Add(at.y);
            Add(at.width);
            Add(at.height);
            // Paused: no game time, the frames are left out.
            Time.timeScale = 0;
            int counted = overlay.frameCount;
            Frames(40);
            Add(overlay.frameCount - counted);
            overlay.OnGUI();
            Add(labels[labels.Count - 1] == ((int)overlay.fps).ToString());
            Time.timeScale = 1;
            ReplaceableEngineCalls.Reset();
            return End();
        }
    }
}
