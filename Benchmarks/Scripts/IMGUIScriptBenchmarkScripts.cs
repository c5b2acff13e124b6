using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // A GUI callback of nothing, of 100 buttons at fixed rectangles, of the same buttons laid
    // out by the layout engine, of 20 labels, or of the same labels in a scroll view.
    public class ButtonsGUIBehaviour : MonoBehaviour
    {
        public static int kind;
        static GUIStyle s_Style;
        static readonly GUIContent s_Content = new GUIContent("OK");

        public void OnGUI()
        {
            if (kind == 0)
                return;
            if (s_Style == null)
                s_Style = new GUIStyle();
            if (kind == 5 || kind == 6)
            {
                Probe(kind == 5);
                return;
            }
            if (kind >= 3)
            {
                Labels(kind == 4);
                return;
            }
            for (int i = 0; i < 100; ++i)
            {
                Rect r = kind == 1 ? new Rect(0, i * 4, 100, 4) : GUILayoutUtility.GetSizedRect(100, 4, s_Style);
                GUI.Button(r, s_Content, s_Style);
            }
        }

        static Vector2 s_Scroll;
        static GUISkin s_Skin;

        // A skin of plain styles whose vertical bar is 10 wide, in the benchmark's font.
        static GUISkin BarSkin()
        {
            if (s_Skin == null)
            {
                s_Skin = ScriptableObject.CreateInstance<GUISkin>();
                // The one font the benchmark loaded; making the skin current installs it.
                s_Skin.font = Object.FindObjectOfType(typeof(Font)) as Font;
                s_Skin.verticalScrollbar.fixedWidth = 10;
                s_Skin.verticalScrollbarThumb.fixedWidth = 10;
            }
            return s_Skin;
        }

        static string s_Field = "field";
        static Vector2 s_ProbeScroll;

        // A game script's GUI: a fixed button, then a label, a button, a text field and a
        // scroll view of 20 labels, laid out in an area or at the rectangles the layout gives.
        static void Probe(bool layout)
        {
            GUI.skin = BarSkin();
            GUI.Button(new Rect(10, 10, 100, 30), s_Content, s_Style);
            if (!layout)
            {
                GUI.BeginGroup(new Rect(0, 100, 320, 200));
                GUI.Label(new Rect(0, 0, 320, 20), s_Content, s_Style);
                GUI.Button(new Rect(0, 20, 320, 20), s_Content, s_Style);
                s_Field = GUI.TextField(new Rect(0, 40, 320, 20), s_Field, s_Style);
                s_ProbeScroll = GUI.BeginScrollView(new Rect(0, 60, 320, 140), s_ProbeScroll, new Rect(0, 0, 300, 400));
                for (int i = 0; i < 20; ++i)
                    GUI.Label(new Rect(0, i * 20, 300, 20), s_Content, s_Style);
                GUI.EndScrollView();
                GUI.EndGroup();
                return;
            }
            GUILayout.BeginArea(new Rect(0, 100, 320, 200));
            GUILayout.Label(s_Content, s_Style);
            GUILayout.Button(s_Content, s_Style);
            s_Field = GUILayout.TextField(s_Field, s_Style);
            s_ProbeScroll = GUILayout.BeginScrollView(s_ProbeScroll);
            for (int i = 0; i < 20; ++i)
                GUILayout.Label(s_Content, s_Style, GUILayout.Height(20));
            GUILayout.EndScrollView();
            GUILayout.EndArea();
        }

        static void Labels(bool inScrollView)
        {
            GUI.skin = BarSkin();
            if (inScrollView)
                s_Scroll = GUI.BeginScrollView(new Rect(0, 0, 200, 100), s_Scroll, new Rect(0, 0, 180, 400));
            for (int i = 0; i < 20; ++i)
                GUI.Label(new Rect(0, i * 20, 180, 20), GUIContent.none, s_Style);
            if (inScrollView)
                GUI.EndScrollView();
        }
    }

    // A text generator populated again with what it laid out last (a hit), or with text that
    // alternates (a miss), 40 characters each.
    public static class TextGeneratorLoops
    {
        static readonly TextGenerator s_Generator = new TextGenerator();
        static readonly string[] s_Texts = {new string('a', 40), new string('b', 40)};
        static TextGenerationSettings s_Settings = new TextGenerationSettings {
            color = Color.white, generationExtents = new Vector2(200, 100)};

        public static int Hits(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += s_Generator.Populate(s_Texts[0], s_Settings) ? 1 : 0;
            return sum;
        }

        public static int Misses(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += s_Generator.Populate(s_Texts[i & 1], s_Settings) ? 1 : 0;
            return sum;
        }
    }

    // Control IDs asked for from a script loop inside a GUI callback, against the same loop of
    // an empty internal call of the same arguments.
    public static class GUIControlIDs
    {
        public static int ControlIDs(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += GUIUtility.GetControlID(i % 7 + 1, FocusType.Passive);
            return sum;
        }

        public static int EmptyCalls(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += EmptyCall(i % 7 + 1, (int)FocusType.Passive);
            return sum;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int EmptyCall(int hint, int focusType);
    }

    // One text editor operation on a text of the given length against a plain scan of the
    // same text for the same boundary: word right from the start of one long word, and a
    // paste of that text into an empty editor.
    public static class TextEditorLoops
    {
        static string s_Text;
        static readonly TextEditor s_Editor = new TextEditor();

        static string Text(int length)
        {
            if (s_Text == null || s_Text.Length != length)
            {
                s_Text = new string('a', length);
                s_Editor.content = new GUIContent(s_Text);
                s_Editor.SelectAll();
                s_Editor.Copy();
            }
            return s_Text;
        }

        public static int WordRight(int length)
        {
            Text(length);
            s_Editor.pos = s_Editor.selectPos = 0;
            s_Editor.PerformEditOp((int)TextEditor.TextEditOp.MoveWordRight);
            return s_Editor.pos;
        }

        public static int Paste(int length)
        {
            Text(length);
            s_Editor.content.text = "";
            s_Editor.pos = s_Editor.selectPos = 0;
            s_Editor.Paste();
            return s_Editor.pos;
        }

        public static int Scan(int length)
        {
            string text = Text(length);
            int i = 0;
            while (i < text.Length && (char.IsLetterOrDigit(text[i]) || text[i] == '\''))
                ++i;
            return i;
        }
    }
}
