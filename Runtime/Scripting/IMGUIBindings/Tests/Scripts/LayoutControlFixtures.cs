using System;
using System.Collections;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The automatic-layout controls through real GUI passes: the options they make, the
    // entries they ask the layout engine for and where areas and fields end up.
    public static class LayoutControlFixtures
    {
        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        static object CurrentGroup()
        {
            return Internals.Get(Internals.Get(typeof(GUILayoutUtility), "current"), "rootGroup");
        }

        static object LastEntry()
        {
            var children = (IList)Internals.Get(CurrentGroup(), "children");
            return children[children.Count - 1];
        }

        static void AddEntrySize(object entry)
        {
            Add(Internals.F(entry, "minWidth"), Internals.F(entry, "maxWidth"), Internals.F(entry, "minHeight"),
                Internals.F(entry, "maxHeight"));
        }

        public static void Options()
        {
            Begin();
            GUILayoutOption width = GUILayout.Width(100);
            object value = Internals.Get(width, "value");
            Add((int)Internals.Get(width, "kind"));
            Add(value is float && (float)value == 100);
            GUILayoutOption expand = GUILayout.ExpandWidth(false);
            value = Internals.Get(expand, "value");
            Add((int)Internals.Get(expand, "kind"));
            Add(value is int && (int)value == 0);
        }

        // The entries of a space in a horizontal and a vertical group and of a flexible space,
        // as the layout event records them.
        public static void Spaces()
        {
            Begin();
            GUIProbe.body = () =>
            {
                bool layout = Event.current.type == EventType.Layout;
                GUILayout.BeginHorizontal();
                GUILayout.Space(10);
                if (layout)
                    AddEntrySize(LastEntry());
                GUILayout.FlexibleSpace();
                if (layout)
                    Add(Internals.F(LastEntry(), "stretchWidth"));
                GUILayout.EndHorizontal();
                GUILayout.BeginVertical();
                GUILayout.Space(10);
                if (layout)
                {
                    AddEntrySize(LastEntry());
                    Add(Internals.Get(LastEntry(), "Style") == Internals.Get(typeof(GUILayoutUtility), "SpaceStyle"));
                }
                GUILayout.EndVertical();
            };
        }

        static Texture2D s_Small, s_Wide, s_Tall;

        // Three images of 40 x 20, 60 x 18 and 50 x 22 in a style with margins of 4.
        public static void Toolbar()
        {
            Begin();
            s_Small = s_Small ?? new Texture2D(40, 20);
            s_Wide = s_Wide ?? new Texture2D(60, 18);
            s_Tall = s_Tall ?? new Texture2D(50, 22);
            var style = new GUIStyle();
            style.margin = new RectOffset(4, 4, 4, 4);
            GUIProbe.body = () =>
            {
                bool layout = Event.current.type == EventType.Layout;
                GUILayout.Toolbar(0, new Texture[] { s_Small, s_Wide, s_Tall }, style);
                if (layout)
                    AddEntrySize(LastEntry());
            };
        }

        // An area's group and a button inside it, read on the repaint.
        public static void Area()
        {
            Begin();
            GUIProbe.body = () =>
            {
                GUILayout.BeginArea(new Rect(100, 50, 200, 80));
                object area = CurrentGroup();
                GUILayout.Button("wide content that asks for more room than the area has", GUILayout.Width(500));
                if (Event.current.type == EventType.Repaint)
                {
                    Add((Rect)Internals.Get(area, "rect"));
                    Add(GUILayoutUtility.LastRect().x < 100);
                    Add(GUIClip.Unclip(Vector2.zero));
                }
                GUILayout.EndArea();
            };
        }

        // A password field given a tall style is measured as a plain text field (the layout
        // event measures the password itself, the masks being for repaints and touches).
        public static void PasswordMeasure()
        {
            Begin();
            GUIStyle tall = null;
            GUIProbe.body = () =>
            {
                if (tall == null)
                {
                    tall = new GUIStyle(GUI.skin.textField);
                    tall.fixedHeight = 100;
                }
                GUILayout.PasswordField("abc", '*', tall, GUILayout.ExpandWidth(false));
                Rect password = GUILayoutUtility.LastRect();
                GUILayout.TextField("abc", GUILayout.ExpandWidth(false));
                Rect plain = GUILayoutUtility.LastRect();
                if (Event.current.type == EventType.Repaint)
                    Add(password.width == plain.width && password.height == plain.height);
            };
        }

        static string s_Text = "ab";

        public static string Text() { return s_Text; }

        // Two fields; on each repaint the widths of both.
        public static void ComposingField()
        {
            Begin();
            GUIProbe.body = () =>
            {
                s_Text = GUILayout.TextField(s_Text, GUILayout.ExpandWidth(false));
                Rect first = GUILayoutUtility.LastRect();
                GUILayout.TextField("ab", GUILayout.ExpandWidth(false));
                Rect second = GUILayoutUtility.LastRect();
                if (Event.current.type == EventType.Repaint)
                    Add(first.width, second.width);
            };
        }

        // The UI kit's debug overlay in a GUI pass: with the lines given, drawn by an overlay
        // made without its constructor (its GUI reads only statics); with none and the hovered
        // object's path shown, by the overlay the kit adds to the scene itself. The native
        // test records the labels drawn.
        public static void DebugOverlay(int lineCount, bool showHovered)
        {
            var lines = (System.Collections.Generic.List<string>)typeof(UIDebugOverlay)
                .GetField("lines", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)
                .GetValue(null);
            lines.Clear();
            for (int i = 2; i < 2 + lineCount; ++i)
                lines.Add("line " + i);
            UIDebugOverlay.SetShowHovered(showHovered);
            var root = new GameObject("Root");
            var child = new GameObject("Button(Clone)");
            child.transform.parent = root.transform;
            UICamera.hoveredObject = child;
            var overlay = (UIDebugOverlay)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(
                typeof(UIDebugOverlay));
            Begin();
            GUIProbe.body = () =>
            {
                if (!showHovered)
                    overlay.OnGUI();
                if (Event.current.type != EventType.Repaint)
                    return;
                var children = (IList)Internals.Get(CurrentGroup(), "children");
                Add(children.Count);
                float bottom = 0;
                bool below = true;
                foreach (object entry in children)
                {
                    var rect = (Rect)Internals.Get(entry, "rect");
                    below &= rect.y >= bottom && rect.height > 0;
                    bottom = rect.yMax;
                }
                Add(below);
            };
        }

        // A press on a button inside an area uses the event: EndArea then pops nothing, while
        // in the repaint it closes the area.
        public static void EndAreaInAUsedEvent()
        {
            Begin();
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                GUILayout.BeginArea(new Rect(0, 0, 200, 100));
                GUILayout.Button("press", GUILayout.Width(150), GUILayout.Height(50));
                var stack = (ICollection)Internals.Get(Internals.Get(typeof(GUILayoutUtility), "current"), "groupStack");
                int before = stack.Count;
                GUILayout.EndArea();
                if (type == EventType.MouseDown || type == EventType.Repaint)
                    Add(Event.current.type == EventType.Used ? 1 : 0, before - stack.Count);
            };
        }
    }
}
