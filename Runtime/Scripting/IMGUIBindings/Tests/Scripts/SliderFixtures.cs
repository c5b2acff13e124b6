using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // Sliders and scrollbars through real GUI passes, on a repeat clock the test sets.
    public static class SliderFixtures
    {
        static double s_Now;
        static float s_Value;

        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        // The GUI's repeat clock reads this from now on.
        public static void SetClock(double now)
        {
            s_Now = now;
            FieldInfo clock = typeof(GUI).GetField("repeatClock", BindingFlags.NonPublic | BindingFlags.Static);
            clock.SetValue(null, (Func<double>)(() => s_Now));
        }

        public static double Value()
        {
            return s_Value;
        }

        public static double ScrollControlID()
        {
            return (int)Internals.Get(typeof(GUI), "scrollControlID");
        }

        public static double HotControl()
        {
            return GUIUtility.hotControl;
        }

        static GUIStyle Style(int fixedWidth, int paddingLeft)
        {
            var style = new GUIStyle();
            style.fixedWidth = fixedWidth;
            style.padding.left = paddingLeft;
            return style;
        }

        // The value after every event but the layout; the press, drag and release events
        // (and, when asked, the repaints) are recorded.
        static void Run(Func<float, float> control, float value, bool recordRepaints)
        {
            Begin();
            s_Value = value;
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                if (type == EventType.Layout)
                    return;
                s_Value = control(s_Value);
                if (type != EventType.Repaint || recordRepaints)
                    Add(s_Value);
            };
        }

        // A horizontal slider over (0, 0, width, 20) with a track padding on the left and a
        // thumb of fixed width.
        public static void Slider(double value, double width, double thumbWidth, double paddingLeft, double start,
                                  double end)
        {
            GUIStyle track = Style(0, (int)paddingLeft), thumb = Style((int)thumbWidth, 0);
            var position = new Rect(0, 0, (float)width, 20);
            Run(v => GUI.HorizontalSlider(position, v, (float)start, (float)end, track, thumb), (float)value, false);
        }

        // Over (0, 0, 220, 20) with 10-px buttons: the track (10, 0, 200, 20), 2 px per value.
        public static void Scrollbar(double value, double size)
        {
            GUIStyle track = Style(0, 0), thumb = Style(0, 0), left = Style(10, 0), right = Style(10, 0);
            Run(v => (float)Internals.Call(typeof(GUI), "DoScrollbar", new Rect(0, 0, 220, 20), v, (float)size, 0f,
                                           100f, track, thumb, left, right, true),
                (float)value, true);
        }

        // The thumb rectangles of a forward and a reversed slider at the same place.
        public static double[] ThumbHeights()
        {
            Begin();
            GUIStyle track = Style(0, 0), thumb = Style(10, 0);
            foreach (float[] range in new[] {new[] {0f, 10f, 3f}, new[] {10f, 0f, 7f}})
            {
                object handler = Internals.New("SliderHandler", new Rect(0, 0, 210, 20), range[2], 0f, range[0],
                                               range[1], track, thumb, true, 1);
                Rect r = (Rect)Internals.Call(handler, "ThumbRect");
                Add(r.x);
                Add(r.height);
            }
            return End();
        }
    }
}
