using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // Text and password fields through real GUI passes, typed into by the test's scripted
    // on-screen keyboard.
    public static class TextFieldFixtures
    {
        static string s_First;
        static string s_Second;
        static int s_Changes;

        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        public static string First() { return s_First; }
        public static string Second() { return s_Second; }
        public static double Changes() { return s_Changes; }

        // The touched field holds both the hot control and the keyboard.
        public static double TouchedFieldIsHot()
        {
            return GUIUtility.hotControl != 0 && GUIUtility.hotControl == GUIUtility.keyboardControl ? 1 : 0;
        }

        // Every call of a five-character field returns five characters, the layout's first.
        public static void MaximumLength()
        {
            Begin();
            GUIProbe.body = () => Add(GUI.TextField(new Rect(10, 10, 100, 20), "abcdefgh", 5) == "abcde");
        }

        // One field at (10, 10, 100, 20); changed is counted on the repaints that set it.
        public static void Field(string text)
        {
            Begin();
            s_First = text;
            s_Changes = 0;
            GUIProbe.body = () =>
            {
                bool was = GUI.changed;
                GUI.changed = false;
                s_First = GUI.TextField(new Rect(10, 10, 100, 20), s_First);
                if (GUI.changed && Event.current.type == EventType.Repaint)
                    ++s_Changes;
                GUI.changed = was || GUI.changed;
            };
        }

        public static void Password(string password)
        {
            Begin();
            s_First = password;
            GUIProbe.body = () => s_First = GUI.PasswordField(new Rect(10, 10, 100, 20), s_First, '*');
        }

        // Two fields, one above the other at y 10 and 40.
        public static void TwoFields(string first, string second)
        {
            Begin();
            s_First = first;
            s_Second = second;
            GUIProbe.body = () =>
            {
                s_First = GUI.TextField(new Rect(10, 10, 100, 20), s_First);
                s_Second = GUI.TextField(new Rect(10, 40, 100, 20), s_Second);
            };
        }

        // Every text overload of GUI and GUILayout, 30 pixels apart from y 0, in the order of
        // the native table; each opens a keyboard with its multi-line flag when touched.
        public static void Overloads()
        {
            Begin();
            GUIProbe.body = () =>
            {
                GUIStyle style = GUI.skin.textField;
                Func<int, Rect> row = i => new Rect(0, i * 30, 200, 20);
                GUI.TextField(row(0), "a");
                GUI.TextField(row(1), "a", 5);
                GUI.TextField(row(2), "a", style);
                GUI.TextField(row(3), "a", 5, style);
                GUI.TextArea(row(4), "a");
                GUI.TextArea(row(5), "a", 5);
                GUI.TextArea(row(6), "a", style);
                GUI.TextArea(row(7), "a", 5, style);
                GUI.TextArea(row(8), new GUIContent("a"), 5, style);
                GUI.PasswordField(row(9), "a", '*');
                GUI.PasswordField(row(10), "a", '*', 5, style);
            };
        }
    }
}
