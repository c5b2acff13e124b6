using System.Reflection;
using VexelEngine;

namespace VexelBenchmarks
{
    // A fill bar on a filled sprite beside the sprite's fill amount set directly; and one
    // switch within 100 grouped toggles beside the setter called on 99 toggles already off.
    public static class UIKitInteractionLoops
    {
        public const int kSets = 1000;
        public const int kGroup = 100;
        static UIFillBar s_Bar;
        static UIAtlasSprite s_Sprite;
        static UICheckToggle[] s_Toggles;
        static int s_Next;

        static UIAtlasSprite FilledSprite(string name)
        {
            UIAtlasSprite sprite = new GameObject(name).AddComponent<UIAtlasSprite>();
            sprite.SetDrawMode(SpriteDrawMode.Filled);
            sprite.SetFillDirection(SpriteFillDirection.HorizontalBar);
            return sprite;
        }

        public static void Setup()
        {
            s_Bar = new GameObject("Bar").AddComponent<UIFillBar>();
            s_Bar.SetForeground(FilledSprite("Bar fill"));
            s_Bar.Refresh();
            s_Sprite = FilledSprite("Direct fill");

            // Started toggles, as a frame's Start would leave them.
            MethodInfo start = typeof(UICheckToggle).GetMethod("Start", BindingFlags.Instance | BindingFlags.NonPublic);
            s_Toggles = new UICheckToggle[kGroup];
            for (int i = 0; i < kGroup; ++i)
            {
                s_Toggles[i] = new GameObject("Toggle").AddComponent<UICheckToggle>();
                s_Toggles[i].group = 1;
                s_Toggles[i].startsOn = i == 0;
            }
            for (int i = 0; i < kGroup; ++i)
                start.Invoke(s_Toggles[i], null);
        }

        public static void FillBarSets()
        {
            for (int i = 0; i < kSets; ++i)
                s_Bar.SetValue((i & 1) == 0 ? 0.25f : 0.75f);
        }

        public static void SpriteFillSets()
        {
            for (int i = 0; i < kSets; ++i)
                s_Sprite.SetFillAmount((i & 1) == 0 ? 0.25f : 0.75f);
        }

        // Switches the next toggle of the group on; the one that was on goes off.
        public static void ToggleSwitch()
        {
            s_Next = (s_Next + 1) % kGroup;
            s_Toggles[s_Next].SetValue(true);
        }

        // The setter on every toggle but the one on: each is off already.
        public static void SetterOnOffToggles()
        {
            for (int i = 0; i < kGroup; ++i)
                if (i != s_Next)
                    s_Toggles[i].SetValue(false);
        }

        // Throws (which stops the benchmark) unless exactly the last switched toggle is on.
        public static void CheckGroup()
        {
            for (int i = 0; i < kGroup; ++i)
                if (s_Toggles[i].GetValue() != (i == s_Next))
                    throw new System.InvalidOperationException("the toggle group is not switched");
        }
    }
    // A tween trigger's play of eight long tweens on its target beside RunInDirection called
    // on the same eight tweens directly.
    public static class UIKitTweenTriggerLoops
    {
        public const int kPlays = 100;
        static UITweenTrigger s_Trigger;
        static UITweenBase[] s_Tweens;

        public static void Setup(int tweens)
        {
            GameObject target = new GameObject("Trigger target");
            s_Tweens = new UITweenBase[tweens];
            for (int i = 0; i < tweens; ++i)
            {
                UIPositionTween tween = target.AddComponent<UIPositionTween>();
                tween.duration = 1000f;
                s_Tweens[i] = tween;
            }
            s_Trigger = new GameObject("Trigger").AddComponent<UITweenTrigger>();
            s_Trigger.tweenTarget = target;
        }

        public static void TriggerPlays()
        {
            for (int i = 0; i < kPlays; ++i)
                s_Trigger.Play(true);
        }

        public static void DirectRuns()
        {
            for (int i = 0; i < kPlays; ++i)
                for (int j = 0; j < s_Tweens.Length; ++j)
                    s_Tweens[j].RunInDirection(true);
        }

        // The managed bytes one play allocates, over a pass of plays.
        public static double BytesPerPlay()
        {
            long before = System.GC.GetAllocatedBytesForCurrentThread();
            TriggerPlays();
            return (double)(System.GC.GetAllocatedBytesForCurrentThread() - before) / kPlays;
        }

        // Throws (which stops the benchmark) unless the last play started every tween.
        public static void CheckPlay()
        {
            if (s_Trigger.GetRunningCount() != s_Tweens.Length)
                throw new System.InvalidOperationException("the trigger did not start every tween");
        }
    }
}
