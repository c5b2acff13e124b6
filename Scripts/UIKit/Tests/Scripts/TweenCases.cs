using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // A tween that records what it is handed, and an order log shared with the fixtures'
    // callbacks and message sink (1 apply, 2 callback, 3 message).
    public class RecordingTween : UITweenBase
    {
        public static List<int> order = new List<int>();
        public float lastValue = -1f;
        public bool lastFinished;
        public int applies;

        public override void ApplyValue(float shaped, bool finished)
        {
            lastValue = shaped;
            lastFinished = finished;
            ++applies;
            order.Add(1);
        }
    }

    // Receives a tween's finish message.
    public class TweenMessageSink : MonoBehaviour
    {
        public UITweenBase received;
        public int messages;

        void OnTweenDone(UITweenBase tween)
        {
            received = tween;
            ++messages;
            RecordingTween.order.Add(3);
        }
    }

    public static class TweenCases
    {
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 6));
        }

        // A tween on a new object, started and settled by one frame, then put at the factor.
        static RecordingTween NewTween(string name, float duration, float factor)
        {
            RecordingTween t = KitScene.Object(name, null, 0, 0).AddComponent<RecordingTween>();
            t.duration = duration;
            Frames.Step(0.25f);
            t.SetProgress(factor);
            t.applies = 0;
            return t;
        }

        static int Code(List<int> order)
        {
            int code = 0;
            foreach (int step in order)
                code = code * 10 + step;
            return code;
        }

        public static double[] Base()
        {
            Begin();
            // A new tween of duration 2: the factor moves 0.5 per second.
            RecordingTween rate = NewTween("Rate", 2f, 0f);
            Frames.Step(0.25f);
            float before = rate.GetProgress();
            Frames.Step(0.25f);
            AddRounded(rate.GetProgress() - before);
            Add(rate.GetRate());
            rate.enabled = false;

            // A delay of 1 in real time while the game's time stands still.
            Time.timeScale = 0f;
            RecordingTween delayed = KitScene.Object("Delayed", null, 0, 0).AddComponent<RecordingTween>();
            delayed.delay = 1f;
            Frames.Step(0.5f);
            Frames.Step(0.25f);
            Frames.Step(0.5f);
            Add(delayed.applies);
            Frames.Step(0.5f);
            Add(delayed.applies);
            AddRounded(delayed.GetProgress());
            Time.timeScale = 1f;
            delayed.enabled = false;

            // Play once forward past 1: apply, disable, callbacks, message.
            RecordingTween once = NewTween("Once", 1f, 0.75f);
            TweenMessageSink sink = KitScene.Object("Sink", null, 0, 0).AddComponent<TweenMessageSink>();
            once.messageReceiver = sink.gameObject;
            once.messageName = "OnTweenDone";
            bool enabledInCallback = true;
            bool currentInCallback = false;
            once.AddFinishCallback(delegate {
                enabledInCallback = once.enabled;
                currentInCallback = UITweenBase.current == once;
                RecordingTween.order.Add(2);
            });
            RecordingTween.order.Clear();
            Frames.Step(0.5f);
            Add(once.lastValue);
            Add(once.lastFinished);
            Add(once.enabled);
            Add(enabledInCallback);
            Add(currentInCallback);
            Add(sink.received == once);
            Add(Code(RecordingTween.order));
            Add(UITweenBase.current == null);

            // Play once backward past 0.
            RecordingTween back = NewTween("Back", 1f, 0.125f);
            back.RunBackward();
            Add(back.lastValue);
            Add(back.lastFinished);
            Add(back.enabled);

            // Repeat wraps only above 1.
            RecordingTween repeat = NewTween("Repeat", 1f, 0.75f);
            repeat.style = UITweenStyle.Repeat;
            Frames.Step(0.25f);
            Add(repeat.lastValue);
            repeat.SetProgress(1f);
            Frames.Step(0.25f);
            Add(repeat.lastValue);
            Add(repeat.enabled);
            repeat.enabled = false;

            // Back and forth turns round at either end and never finishes.
            RecordingTween bounce = NewTween("BackAndForth", 1f, 1f);
            bounce.style = UITweenStyle.BackAndForth;
            Frames.Step(0.25f);
            AddRounded(bounce.lastValue);
            Add(bounce.GetDirection());
            bounce.SetProgress(0f);
            Frames.Step(0.25f);
            AddRounded(bounce.lastValue);
            Add(bounce.GetDirection());
            Add(bounce.enabled);
            Add(bounce.lastFinished);
            bounce.enabled = false;

            // Repeat backward is not wrapped: 0 applied at every step, no finish.
            RecordingTween fall = NewTween("RepeatBack", 1f, 0.125f);
            fall.style = UITweenStyle.Repeat;
            fall.Reverse();
            Frames.Step(0.25f);
            Frames.Step(0.25f);
            Add(fall.lastValue);
            Add(fall.lastFinished);
            Add(fall.enabled);
            AddRounded(fall.GetProgress());
            fall.enabled = false;

            // One-shot, permanent and callback-added entries over two finishes.
            RecordingTween lists = NewTween("Lists", 1f, 0.75f);
            int oneShotRuns = 0, permanentRuns = 0, addedRuns = 0;
            UICallbackHandler added = delegate { ++addedRuns; };
            UICallbackEntry.AddToListEx(lists.finishCallbacks, delegate { ++oneShotRuns; }, true);
            lists.AddFinishCallback(delegate {
                if (++permanentRuns == 1)
                    lists.AddFinishCallback(added);
            });
            Frames.Step(0.5f);
            Add(lists.finishCallbacks.Count);
            lists.RunForward();
            Add(oneShotRuns);
            Add(permanentRuns);
            Add(addedRuns);
            Add(lists.finishCallbacks.Count);

            // A callback that finishes a second tween: its notifications are not delivered.
            RecordingTween first = NewTween("First", 1f, 0.75f);
            RecordingTween second = NewTween("Second", 1f, 0.75f);
            TweenMessageSink secondSink = KitScene.Object("SecondSink", null, 0, 0).AddComponent<TweenMessageSink>();
            second.messageReceiver = secondSink.gameObject;
            second.messageName = "OnTweenDone";
            int secondRuns = 0;
            second.AddFinishCallback(delegate { ++secondRuns; });
            first.AddFinishCallback(delegate {
                second.SetProgress(1f);
                second.RunForward();
            });
            second.enabled = false;
            Frames.Step(0.5f);
            Add(second.lastValue);
            Add(second.lastFinished);
            Add(second.enabled);
            Add(secondRuns);
            Add(secondSink.messages);

            // Rewind with a negative rate; Reverse at 0 and at 0.5.
            RecordingTween turn = NewTween("Turn", 1f, 0.5f);
            turn.Reverse();
            turn.Rewind();
            Add(turn.lastValue);
            Add(turn.GetProgress());
            turn.SetProgress(0f);
            turn.Reverse();
            Add(turn.GetDirection());
            turn.SetProgress(0.5f);
            turn.Reverse();
            Add(turn.GetDirection());
            turn.Reverse();
            Add(turn.GetDirection());
            turn.enabled = false;

            // StartOn: a group-2 tween is not reused; a group-0 one is, reset.
            GameObject grouped = KitScene.Object("Grouped", null, 0, 0);
            RecordingTween tagged = grouped.AddComponent<RecordingTween>();
            tagged.group = 2;
            RecordingTween started = UITweenBase.StartOn<RecordingTween>(grouped, 1f);
            Add(started != tagged);
            Add(grouped.GetComponents<RecordingTween>().Length);
            started.style = UITweenStyle.BackAndForth;
            started.curve = null;
            RecordingTween again = UITweenBase.StartOn<RecordingTween>(grouped, 2f);
            Add(again == started);
            Add((int)again.style);
            AddRounded(again.curve != null ? again.curve.Evaluate(0.25f) : -1f);
            again.enabled = false;
            tagged.enabled = false;

            // A duration set while running backward changes the rate at the next step.
            RecordingTween faster = NewTween("Faster", 1f, 1f);
            faster.Reverse();
            faster.duration = 0.25f;
            Frames.Step(0.0625f);
            Add(faster.GetRate());
            faster.enabled = false;
            return End();
        }

        // Each easing at its factor (tolerance 1e-6 in the driver), then the default curve.
        public static double[] Easings()
        {
            Begin();
            Add(UITweenBase.Shape(0.2f, UITweenEasing.BounceAtEnd, false));
            Add(UITweenBase.Shape(0.5f, UITweenEasing.BounceAtEnd, false));
            Add(UITweenBase.Shape(1.0f, UITweenEasing.BounceAtEnd, false));
            Add(UITweenBase.Shape(0.8f, UITweenEasing.BounceAtStart, false));
            Add(UITweenBase.Shape(0.5f, UITweenEasing.SlowStart, false));
            Add(UITweenBase.Shape(0.5f, UITweenEasing.SlowEnd, false));
            Add(UITweenBase.Shape(0.25f, UITweenEasing.SlowStartAndEnd, false));
            Add(UITweenBase.Shape(0.5f, UITweenEasing.SlowStart, true));
            Add(UITweenBase.Shape(0.5f, UITweenEasing.SlowEnd, true));
            Add(UITweenBase.Shape(0.25f, UITweenEasing.SlowStartAndEnd, true));
            Add(UITweenBase.Shape(0.25f, (UITweenEasing)9, false));
            RecordingTween t = KitScene.Object("Curve", null, 0, 0).AddComponent<RecordingTween>();
            t.enabled = false;
            float[] at = { 0f, 0.1f, 0.37f, 0.5f, 0.9f, 1f };
            float worst = 0f;
            foreach (float v in at)
                worst = Mathf.Max(worst, Mathf.Abs(t.curve.Evaluate(v) - v));
            Add(worst);
            // Keys given out of order are sorted, keys of one time are kept (a step), and the
            // curve holds its end values outside them.
            AnimationCurve steps = new AnimationCurve(new Keyframe(1f, 3f), new Keyframe(0f, 2f), new Keyframe(1f, 9f));
            Add(steps.Evaluate(-1f));
            Add(steps.Evaluate(2f));
            Add(new AnimationCurve().Evaluate(0.5f));
            return End();
        }
    }
}
