using System;
using System.Globalization;
using System.Reflection;
using System.Text;
using VexelEngine;

// Script callers of the curve bindings; each answers one text the native tests compare.
namespace BindingTests
{
    public static class Curves
    {
        static string F(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Describe(AnimationCurve curve)
        {
            StringBuilder text = new StringBuilder();
            foreach (Keyframe key in curve.keys)
            {
                if (text.Length != 0)
                    text.Append(' ');
                text.Append('(').Append(F(key.time)).Append(',').Append(F(key.value)).Append(',');
                text.Append(F(key.inTangent)).Append(',').Append(F(key.outTangent)).Append(')');
            }
            return text.ToString();
        }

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

        // The wrap codes a new curve reads, then each setting read back.
        public static string WrapModes()
        {
            AnimationCurve curve = new AnimationCurve();
            StringBuilder text = new StringBuilder();
            text.Append((int)curve.preWrapMode).Append('/').Append((int)curve.postWrapMode);
            foreach (int mode in new int[] { 2, 4, 1, 0, 8 })
            {
                curve.preWrapMode = (WrapMode)mode;
                curve.postWrapMode = (WrapMode)mode;
                text.Append(' ').Append((int)curve.preWrapMode).Append('/').Append((int)curve.postWrapMode);
            }
            return text.ToString();
        }

        // Keys set out of order, read by the array, the indexer and the length; null clears.
        public static string KeysInTimeOrder()
        {
            AnimationCurve curve = new AnimationCurve();
            string empty = curve.length + ":" + curve.keys.Length;
            curve.keys = new Keyframe[] { new Keyframe(2, 20), new Keyframe(0, 0), new Keyframe(1, 10) };
            string stored = Describe(curve);
            string indexed = F(curve[0].time) + "," + F(curve[1].time) + "," + F(curve[2].time);
            string length = curve.length.ToString();
            curve.keys = null;
            return empty + " | " + stored + " | " + indexed + " | " + length + " | " + curve.length;
        }

        // Key editing: adds (smoothed, as given, at a taken time), moves and removals.
        public static string Editing()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(2, 4));
            StringBuilder text = new StringBuilder();
            text.Append(curve.AddKey(1, 1)).Append(' ');
            text.Append(curve.AddKey(1, 5)).Append(' ');
            text.Append(curve.AddKey(new Keyframe(3, 3, 7, 8))).Append(' ');
            text.Append(curve.AddKey(new Keyframe(0, 9))).Append(" | ").Append(Describe(curve)).Append(" | ");
            text.Append(curve.MoveKey(0, new Keyframe(2.5f, 6, 1, 1))).Append(" | ").Append(Describe(curve));
            curve.RemoveKey(0);
            text.Append(" | ").Append(Describe(curve));
            return text.ToString();
        }

        // SmoothTangents at a middle key: bias 0 takes the average slope.
        public static string Smooth()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1), new Keyframe(2, 3));
            curve.SmoothTangents(1, 0);
            return F(curve[1].inTangent) + "," + F(curve[1].outTangent);
        }

        // Every index-checked call at -1 and at the length.
        public static string IndexErrors()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
            StringBuilder text = new StringBuilder();
            foreach (int index in new int[] { -1, 2 })
            {
                text.Append(Raised(() => curve.MoveKey(index, new Keyframe(5, 5)))).Append('|');
                text.Append(Raised(() => curve.RemoveKey(index))).Append('|');
                text.Append(Raised(() => { Keyframe key = curve[index]; })).Append('|');
                text.Append(Raised(() => curve.SmoothTangents(index, 0))).Append('|');
            }
            return text.Append(curve.length).ToString();
        }

        // Every call on a curve whose native curve is gone, with a negative index first refused
        // by the index check.
        public static string WithoutNativeCurve()
        {
            AnimationCurve curve = new AnimationCurve(new Keyframe(0, 0));
            MethodInfo cleanup =
                typeof(AnimationCurve).GetMethod("Cleanup", BindingFlags.Instance | BindingFlags.NonPublic);
            cleanup.Invoke(curve, null);
            cleanup.Invoke(curve, null);
            StringBuilder text = new StringBuilder();
            text.Append(Raised(() => { int n = curve.length; })).Append('|');
            text.Append(Raised(() => { Keyframe[] k = curve.keys; })).Append('|');
            text.Append(Raised(() => curve.keys = new Keyframe[0])).Append('|');
            text.Append(Raised(() => curve.AddKey(1, 1))).Append('|');
            text.Append(Raised(() => curve.AddKey(new Keyframe(1, 1)))).Append('|');
            text.Append(Raised(() => curve.MoveKey(0, new Keyframe(1, 1)))).Append('|');
            text.Append(Raised(() => curve.RemoveKey(-1))).Append('|');
            text.Append(Raised(() => { WrapMode m = curve.postWrapMode; })).Append('|');
            text.Append(Raised(() => curve.preWrapMode = WrapMode.Loop));
            return text.ToString();
        }

        // The two factories, and a linear step whose start and end times are equal.
        public static string Factories()
        {
            AnimationCurve step = AnimationCurve.Linear(1, 2, 1, 5);
            return Describe(AnimationCurve.Linear(0, 0, 2, 4)) + " | " + Describe(AnimationCurve.EaseInOut(0, 1, 2, 3)) +
                   " | " + F(step[0].outTangent) + " " + F(step.Evaluate(0.5f)) + " " + F(step.Evaluate(1)) + " " +
                   F(step.Evaluate(1.5f));
        }
    }
}
