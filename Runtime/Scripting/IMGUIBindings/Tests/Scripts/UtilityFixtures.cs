using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The GUI state, tooltips, control IDs and the copy buffer called from scripts inside the
    // GUI pass the native test sets up.
    public static class UtilityFixtures
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        // The engine-internal properties, through reflection.
        static string MouseTooltip()
        {
            return (string)typeof(GUI).GetProperty("mouseTooltip", kStatic).GetValue(null, null);
        }

        static string CopyBufferText
        {
            get { return (string)typeof(GUIUtility).GetProperty("systemCopyBuffer", kStatic).GetValue(null, null); }
            set { typeof(GUIUtility).GetProperty("systemCopyBuffer", kStatic).SetValue(null, value, null); }
        }

        public static double[] StateRoundTrips()
        {
            Begin();
            GUI.color = new Color(0.5f, 1, 1, 0.25f); Add(GUI.color.r); Add(GUI.color.a);
            GUI.backgroundColor = Color.red; Add(GUI.backgroundColor.g);
            GUI.contentColor = Color.blue; Add(GUI.contentColor.b);
            GUI.enabled = false; Add(GUI.enabled);
            GUI.changed = true; Add(GUI.changed);
            GUI.depth = 7; Add(GUI.depth);
            GUIUtility.keyboardControl = 12; Add(GUIUtility.keyboardControl);
            GUIUtility.hotControl = 5; Add(GUIUtility.hotControl);
            GUIUtility.hotControl = 0;
            int first = GUIUtility.GetPermanentControlID();
            int second = GUIUtility.GetPermanentControlID();
            Add(second - first);
            Add(GUIUtility.GetControlID(FocusType.Passive) - second);
            return End();
        }

        public static string[] Tooltips()
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add(GUI.tooltip);
            texts.Add(MouseTooltip() ?? "null");
            GUI.tooltip = "both";
            texts.Add(GUI.tooltip);
            texts.Add(MouseTooltip() ?? "null");
            return texts.ToArray();
        }

        public static string ReadTooltips()
        {
            return GUI.tooltip + "|" + (MouseTooltip() ?? "null");
        }

        public static string[] CopyBuffer()
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add("[" + CopyBufferText + "]");
            CopyBufferText = "copied text \u00e9";
            texts.Add(CopyBufferText);
            return texts.ToArray();
        }

        // Inside the native test's region (0, 0, 100, 100): a pushed region, points and
        // rectangles through it both ways, and a refused matrix.
        public static double[] ClipStack()
        {
            Begin();
            Add(GUIClip.enabled);
            GUIClip.Push(new Rect(10, 20, 50, 40), new Vector2(-5, 0), Vector2.zero, false);
            Rect top = GUIClip.GetTopRect();
            Add(top.x); Add(top.width);
            Rect visible = GUIClip.visibleRect;
            Add(visible.x); Add(visible.width);
            Vector2 local = GUIClip.Clip(new Vector2(30, 30));
            Add(local.x); Add(local.y);
            Vector2 back = GUIClip.Unclip(local);
            Add(back.x); Add(back.y);
            Rect r = GUIClip.Unclip(GUIClip.Clip(new Rect(15, 25, 5, 6)));
            Add(r.x); Add(r.y); Add(r.width);
            Matrix4x4 flat = Matrix4x4.identity;
            flat.m22 = 0;
            GUIClip.SetMatrix(flat);
            Add(GUIClip.GetMatrix().m22);
            GUIClip.Pop();
            Add(GUIClip.GetTopRect().width);
            return End();
        }
    }
}
