using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace CoreBindingTests
{
    public class SliderState
    {
        public int uses;
    }

    public class DerivedSliderState : SliderState
    {
    }

    public class ScrollState
    {
    }

    public class StateWithoutDefault
    {
        public StateWithoutDefault(int value) { }
    }

    // The small members the core script module keeps for other engine areas.
    public static class OtherAreaCases
    {
        static string Outcome(Func<object> action)
        {
            try
            {
                object result = action();
                return result == null ? "null" : result.GetType().Name;
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().Name;
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
        }

        public static string[] ControlStates()
        {
            object first = GUIControlStateCache.GetControlState(typeof(SliderState), 7);
            object again = GUIControlStateCache.GetControlState(typeof(SliderState), 7);
            object derived = GUIControlStateCache.GetControlState(typeof(DerivedSliderState), 7);
            string derivedFound = Outcome(() => GUIControlStateCache.FindControlState(typeof(SliderState), 7));
            GUIControlStateCache.GetControlState(typeof(ScrollState), 7);
            string otherFound = Outcome(() => GUIControlStateCache.FindControlState(typeof(SliderState), 7));
            object kept = GUIControlStateCache.GetControlState(typeof(SliderState), 8);
            return new string[] {
                (first == again) + " " + first.GetType().Name,
                (derived != first) + " " + derived.GetType().Name,
                derivedFound,
                otherFound,
                Outcome(() => GUIControlStateCache.FindControlState(typeof(SliderState), 99)),
                // A type the activator cannot make raises and stores nothing.
                Outcome(() => GUIControlStateCache.GetControlState(typeof(StateWithoutDefault), 8)),
                (GUIControlStateCache.FindControlState(typeof(SliderState), 8) == kept).ToString(),
                Outcome(() => GUIControlStateCache.GetControlState(typeof(StateWithoutDefault), 9)),
                Outcome(() => GUIControlStateCache.FindControlState(typeof(object), 9)),
            };
        }

        static ResizableList<UILineInfo> Lines(int count, int length)
        {
            var list = new ResizableList<UILineInfo>(length);
            UILineInfo[] lines = list.GetBuffer();
            for (int i = 0; i < length; ++i)
                lines[i].startCharIdx = 10 * i;
            list.Resize(count, true);
            return list;
        }

        // Past the list's own checks, as a broken caller could.
        static void SetCount(ResizableList<UILineInfo> list, int count)
        {
            typeof(ResizableList<UILineInfo>)
                .GetField("m_Count", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(list, count);
        }

        static string Starts(IEnumerable<UILineInfo> lines)
        {
            List<string> starts = new List<string>();
            foreach (UILineInfo line in lines)
                starts.Add(line.startCharIdx.ToString());
            return "[" + string.Join(",", starts.ToArray()) + "]";
        }

        public static string[] Enumerators()
        {
            IEnumerator<UILineInfo> finished = Lines(1, 1).GetEnumerator();
            bool firstStep = finished.MoveNext();
            bool pastEnd = finished.MoveNext();
            IEnumerator<UILineInfo> disposed = Lines(2, 2).GetEnumerator();
            disposed.MoveNext();
            disposed.Dispose();
            // The list's count is read anew at every step.
            ResizableList<UILineInfo> growing = Lines(1, 3);
            IEnumerator<UILineInfo> grown = growing.GetEnumerator();
            grown.MoveNext();
            SetCount(growing, 3);
            string grownStarts = grown.MoveNext() + ":" + grown.Current.startCharIdx + " " + grown.MoveNext() + ":" +
                                 grown.Current.startCharIdx + " " + grown.MoveNext();
            ResizableList<UILineInfo> overlong = Lines(2, 2);
            IEnumerator<UILineInfo> beyond = overlong.GetEnumerator();
            beyond.MoveNext();
            beyond.MoveNext();
            SetCount(overlong, 3);
            IEnumerator boxed = ((IEnumerable)Lines(1, 1)).GetEnumerator();
            boxed.MoveNext();
            return new string[] {
                Starts(Lines(0, 4)),
                Starts(Lines(3, 5)),
                firstStep + " " + pastEnd + " " + finished.MoveNext(),
                disposed.MoveNext().ToString(),
                grownStarts,
                Outcome(() => beyond.MoveNext()),
                Outcome(() => { finished.Reset(); return null; }),
                boxed.Current.GetType().Name,
            };
        }

        static AnimationInfo InfoOfClip(int instanceID, float weight)
        {
            object boxed = new AnimationInfo();
            typeof(AnimationInfo).GetField("m_ClipInstanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(boxed, instanceID);
            typeof(AnimationInfo).GetField("m_Weight", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(boxed, weight);
            return (AnimationInfo)boxed;
        }

        public static string[] AnimationInfos(int instanceID)
        {
            AnimationInfo none = InfoOfClip(0, 0.25f);
            AnimationInfo some = InfoOfClip(instanceID, 0.75f);
            return new string[] {
                (none.clip == null) + " " + none.weight,
                (some.clip == null) + " " + some.weight,
            };
        }

        public static string[] NetworkPlayers()
        {
            NetworkPlayer player = new NetworkPlayer(0x7f000001, 25000);
            object boxed = player;
            return new string[] { player.GetHashCode() + " " + boxed.GetHashCode() };
        }

        // The classes whose constructors do nothing.
        public static string[] StaticBatching()
        {
            return new string[] { (new StaticBatchingCombiner() != null && new Cursor() != null).ToString() };
        }

    }
}
