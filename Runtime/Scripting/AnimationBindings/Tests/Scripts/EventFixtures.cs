using System;
using System.Collections;
using System.Collections.Generic;
using VexelEngine;

namespace AnimationBindingTests
{
    public enum Mood { Calm, Angry, Sleepy }

    // Receives clip events; every call adds "<method>: <value>" to the shared list.
    public class EventReceiver : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();
        // Animated by curves of this script only.
        public float speed;
        public static AnimationEvent s_Kept;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        public static string[] Take()
        {
            string[] lines = s_Lines.ToArray();
            s_Lines.Clear();
            return lines;
        }

        void OnNone() { Line("OnNone", "called"); }
        void OnFloat(float value) { Line("OnFloat", value); }
        void OnInt(int value) { Line("OnInt", value); }
        void OnString(string value) { Line("OnString", value); }
        void OnEnum(Mood value) { Line("OnEnum", value); }
        void OnObject(GameObject value) { Line("OnObject", value == null ? "null" : value.name); }
        void OnDouble(double value) { Line("OnDouble", value); }
        void OnTwo(int a, int b) { Line("OnTwo", a + b); }

        void OnEvent(AnimationEvent value)
        {
            Line("OnEvent", value.functionName + " " + value.intParameter + " " + value.floatParameter + " " +
                                value.stringParameter);
            s_Kept = value;
            try
            {
                value.intParameter = 3;
                Line("set inside", "no exception");
            }
            catch (Exception exception)
            {
                Line("set inside", exception.GetType().Name + " " + exception.Message);
            }
        }

        void OnDestroySelf()
        {
            try
            {
                VexelEngine.Object.DestroyImmediate(gameObject);
                Line("OnDestroySelf", "destroyed");
            }
            catch (Exception exception)
            {
                Line("OnDestroySelf", exception.GetType().Name);
            }
        }

        IEnumerator OnRoutine()
        {
            Line("OnRoutine", "first step");
            yield return null;
            Line("OnRoutine", "second step");
        }
    }

    // A second receiver: the event reaches both in component order.
    public class SecondReceiver : MonoBehaviour
    {
        // A field of the same name as the first receiver's.
        public float speed;

        void OnTwo(int a, int b) { EventReceiver.s_Lines.Add("never"); }
        void OnNone() { EventReceiver.s_Lines.Add("Second OnNone: called"); }
        void OnDouble() { EventReceiver.s_Lines.Add("Second OnDouble: called"); }
    }

    public static class EventFixtures
    {
        static List<string> s_Lines = new List<string>();

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static void Try(string name, Func<object> value)
        {
            try
            {
                Line(name, value());
            }
            catch (Exception exception)
            {
                Line(name, exception.GetType().Name + " " + exception.Message);
            }
        }

        // A script's own event: its defaults, the shared string field, and writes.
        public static string[] ScriptEvents()
        {
            s_Lines.Clear();
            var made = new AnimationEvent();
            Line("defaults", made.time + " [" + made.functionName + "] [" + made.stringParameter + "] " +
                                 (made.objectReferenceParameter == null) + " " + made.floatParameter + " " +
                                 made.intParameter + " " + made.messageOptions + " " + (made.animationState == null));
            made.data = "a";
            Line("data then stringParameter", made.stringParameter);
            made.stringParameter = "b";
            Line("stringParameter then data", made.data);
            made.functionName = "OnInt";
            made.intParameter = 7;
            made.floatParameter = 1.5f;
            made.time = 0.25f;
            made.messageOptions = 2;
            Line("written", made.functionName + " " + made.intParameter + " " + made.floatParameter + " " + made.time +
                                " " + made.messageOptions);
            made.data = null;
            Line("null string", "[" + made.data + "]");
            return s_Lines.ToArray();
        }

        // The event a callback kept, read and written after the callback returned.
        public static string[] KeptEvent()
        {
            s_Lines.Clear();
            AnimationEvent kept = EventReceiver.s_Kept;
            Try("read after", () => kept.functionName);
            Try("write after", () => { kept.time = 1; return "written"; });
            return s_Lines.ToArray();
        }
    }
}

namespace AnimationBindingTests
{
    // Reads and writes the firing state through the event, keeps the view, and reports.
    public class StateReader : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();
        public static AnimationState s_Kept;

        static string Raised(Action call)
        {
            try
            {
                call();
                return "none";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + " " + exception.Message;
            }
        }

        void OnState(AnimationEvent value)
        {
            AnimationState state = value.animationState;
            s_Kept = state;
            s_Lines.Add("same view: " + ReferenceEquals(state, value.animationState));
            s_Lines.Add(state.name + " length " + state.length + " clip " + (state.clip != null));
            state.normalizedSpeed = 2;
            s_Lines.Add("speed " + state.speed + " normalized " + state.normalizedSpeed);
            state.time = 1.5f;
            s_Lines.Add("time " + state.time + " normalized " + state.normalizedTime);
            state.weight = 1.5f;
            state.layer = 3;
            state.name = "Run";
            state.blendMode = AnimationBlendMode.Additive;
            state.wrapMode = WrapMode.Loop;
            s_Lines.Add("weight " + state.weight + " layer " + state.layer + " " + state.name + " " + state.blendMode +
                        " " + state.wrapMode);
            s_Lines.Add("mix null: " + Raised(() => state.AddMixingTransform(null)));
        }

        void OnNoState(AnimationEvent value)
        {
            s_Lines.Add("no state: " + (value.animationState == null));
        }

        public static string[] Take()
        {
            string[] lines = s_Lines.ToArray();
            s_Lines.Clear();
            return lines;
        }

        // After the native state is gone: the kept view is null and raises.
        public static string[] AfterStateGone()
        {
            return new string[] { "kept null: " + (s_Kept == null) + " " + (bool)s_Kept,
                                  "speed: " + Raised(() => { float s = s_Kept.speed; }),
                                  "set name: " + Raised(() => s_Kept.name = "x") };
        }
    }
}

namespace AnimationBindingTests
{
    public class UnlistedBehaviour : MonoBehaviour {}

    public static class ClipFixtures
    {
        static string Raised(Action call)
        {
            try
            {
                call();
                return "none";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + " " + exception.Message;
            }
        }

        // A script-made clip through curves, events, settings and the refused arguments.
        public static string[] Clip()
        {
            List<string> lines = new List<string>();
            AnimationClip clip = new AnimationClip();
            lines.Add("new: " + clip.length + " " + clip.frameRate + " " + clip.wrapMode);
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0.5f, 0, 2, 1));
            lines.Add("curve: " + clip.length);
            clip.SetCurve("", typeof(UnlistedBehaviour), "speed", AnimationCurve.Linear(0, 0, 5, 1));
            lines.Add("unlisted script: " + clip.length);
            clip.ClearCurves();
            AnimationEvent evt = new AnimationEvent();
            evt.time = 1.5f;
            evt.functionName = "OnStep";
            clip.AddEvent(evt);
            evt.time = 9;
            lines.Add("event: " + clip.length);
            clip.frameRate = 30;
            clip.wrapMode = WrapMode.PingPong;
            Bounds bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
            clip.localBounds = bounds;
            lines.Add("settings: " + clip.frameRate + " " + clip.wrapMode + " " + clip.localBounds.center.y + " " +
                      clip.localBounds.extents.z);
            lines.Add("null event: " + Raised(() => clip.AddEvent(null)));
            lines.Add("null type: " + Raised(() => clip.SetCurve("", null, "x", null)));
            VexelEngine.Object.DestroyImmediate(clip);
            lines.Add("destroyed: " + Raised(() => { float l = clip.length; }));
            return lines.ToArray();
        }
    }
}

namespace AnimationBindingTests
{
    // Drives the animation component on its object when the test sends it an event.
    public class AnimationUser : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();

        static string Raised(Action call)
        {
            try
            {
                call();
                return "none";
            }
            catch (Exception exception)
            {
                Exception raised = exception.InnerException ?? exception;
                return raised.GetType().Name + " " + raised.Message;
            }
        }

        public static string[] Take()
        {
            string[] lines = s_Lines.ToArray();
            s_Lines.Clear();
            return lines;
        }

        // The component's internal state access, as its enumerator reaches it.
        static object Internal(Animation animation, string name, params object[] arguments)
        {
            return typeof(Animation)
                .GetMethod(name, System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic)
                .Invoke(animation, arguments);
        }

        void OnUse()
        {
            Animation animation = GetComponent<Animation>();
            List<string> names = new List<string>();
            foreach (AnimationState state in animation)
                names.Add(state.name);
            s_Lines.Add("states: " + string.Join(",", names.ToArray()) + " clips " + animation.GetClipCount());
            s_Lines.Add("index -1: " + Raised(() => Internal(animation, "GetStateAtIndex", -1)));
            s_Lines.Add("index count: " + Raised(() => Internal(animation, "GetStateAtIndex", Internal(animation, "GetStateCount"))));
            s_Lines.Add("lookup: " + (animation["Walk"] != null) + " " + (animation["Missing"] == null) + " " +
                        (animation.GetClip("Walk") != null));
            animation.localBounds = new Bounds(new Vector3(1, 1, 1), new Vector3(2, 2, 2));
            Bounds bounds = animation.localBounds;
            s_Lines.Add("bounds: " + bounds.center.x + " " + bounds.extents.y);
            animation.cullingType = AnimationCullingType.BasedOnRenderers;
            bool visibleOnly = animation.animateOnlyIfVisible;
            animation.animateOnlyIfVisible = false;
            s_Lines.Add("culling: " + visibleOnly + " " + animation.cullingType);
            s_Lines.Add("play: " + animation.Play("Walk") + " " + animation.isPlaying + " " + animation.IsPlaying("Walk") +
                        " " + animation.Play("Missing"));
            animation.Stop();
            s_Lines.Add("stopped: " + animation.isPlaying);
            s_Lines.Add("add null: " + Raised(() => animation.AddClip(null, "None")) + " " + animation.GetClipCount());
            animation.RemoveClip("Run");
            s_Lines.Add("removed: " + animation.GetClipCount() + " " + (animation["Run"] == null));
            gameObject.PlayAnimation(animation);
            s_Kept = animation;
        }

        public static Animation s_Kept;

        // After the native component is gone.
        public static string[] AfterDestroyed()
        {
            return new string[] { "destroyed: " + Raised(() => s_Kept.Play()) + "|" +
                                  Raised(() => { Bounds b = s_Kept.localBounds; }) };
        }
    }
}

namespace AnimationBindingTests
{
    // Edits the firing clip from inside its own events.
    public class ClipEditor : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();

        public static string[] Take()
        {
            string[] lines = s_Lines.ToArray();
            s_Lines.Clear();
            return lines;
        }

        void OnRemoveClip(AnimationEvent evt)
        {
            AnimationClip clip = evt.animationState.clip;
            s_Lines.Add("remove at " + evt.time + " from " + evt.animationState.name);
            GetComponent<Animation>().RemoveClip(clip);
        }

        void OnGrowClip(AnimationEvent evt)
        {
            AnimationClip clip = evt.animationState.clip;
            s_Lines.Add("grow at " + evt.time);
            for (int i = 0; i < 8; ++i)
            {
                AnimationEvent added = new AnimationEvent();
                added.time = 0.9f;
                added.functionName = "OnLate";
                clip.AddEvent(added);
            }
            clip.ClearCurves();
        }

        void OnNext(AnimationEvent evt) { s_Lines.Add("next at " + evt.time); }
        void OnLate(AnimationEvent evt) { s_Lines.Add("late at " + evt.time); }
    }

    // Events that steer the playing state from their callback; each call adds
    // "<method> at <event time>".
    public class CursorReceiver : MonoBehaviour
    {
        public static List<string> s_Lines = new List<string>();

        static void Line(string name, AnimationEvent evt) { s_Lines.Add(name + " at " + evt.time); }

        void OnPause(AnimationEvent evt) { Line("OnPause", evt); evt.animationState.speed = 0f; }
        void OnReverse(AnimationEvent evt) { Line("OnReverse", evt); evt.animationState.speed = -1f; }
        void OnJump(AnimationEvent evt) { Line("OnJump", evt); evt.animationState.time = 0.1f; }
        void OnMark(AnimationEvent evt) { Line("OnMark", evt); }
        void OnFirst(AnimationEvent evt) { Line("OnFirst", evt); }
        void OnSecond(AnimationEvent evt) { Line("OnSecond", evt); }

        public static string[] Take()
        {
            string[] lines = s_Lines.ToArray();
            s_Lines.Clear();
            return lines;
        }
    }

    // The fields a script curve may animate, and some it may not.
    public class CurveTarget : MonoBehaviour
    {
        public float speed;
        public bool flag;
        public int count;
        public Sprite icon;
        public Vector3 offset;
    }

    // Curves sampled into script fields, read back here.
    public static class SamplingFixtures
    {
        public static string[] Speeds(EventReceiver first, SecondReceiver second)
        {
            return new string[] { "first " + first.speed, "second " + second.speed };
        }

        // Samples through the game object; a failure is the exception's type and message.
        public static string[] Sample(GameObject gameObject, AnimationClip clip, float time)
        {
            try
            {
                gameObject.SampleAnimation(clip, time);
                return new string[] { "sampled" };
            }
            catch (Exception exception)
            {
                return new string[] { exception.GetType().Name + " " + exception.Message };
            }
        }
    }
}
