using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // A keystroke in a 200-character single-line field against a SetText of the same label
    // text, each followed by the label's geometry refill for its batch. A pass is 100
    // keystrokes, alternately typing a letter at the end and deleting it. The host makes no
    // textures, so the field runs as under an open keyboard that shows its own caret.
    public static class UIKitTextInputLoops
    {
        const int kLength = 200;
        const int kStrokes = 100;

        static UITextInput s_Input;
        static UITextLabel s_Label;
        static string s_Short;
        static string s_Long;
        static int s_Frame;

        public static void Setup()
        {
            UIBitmapFont font = new GameObject("Field font").AddComponent<UIBitmapFont>();
            BitmapFontData data = font.fontData;
            data.textureWidth = 256;
            data.textureHeight = 256;
            data.size = 16;
            string codes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            for (int i = 0; i < codes.Length; ++i)
            {
                BMGlyph glyph = new BMGlyph();
                glyph.code = codes[i];
                glyph.width = 8;
                glyph.height = 12;
                glyph.advance = 10;
                data.glyphs.Add(glyph);
            }
            char[] text = new char[kLength];
            for (int i = 0; i < kLength; ++i)
                text[i] = codes[(i * 7) % 52];
            s_Short = new string(text);
            s_Long = s_Short + "x";

            s_Label = new GameObject("Field").AddComponent<UITextLabel>();
            s_Label.width = 4000;
            s_Label.height = 20;
            s_Label.maxLines = 1;
            s_Label.fitMode = TextFitMode.FitClip;
            s_Label.fontSize = 16;
            s_Label.SetFont(font);
            s_Input = s_Label.gameObject.AddComponent<UITextInput>();
            s_Input.label = s_Label;
            s_Input.SetValue(s_Short);
            s_Input.OnUISelect(true);
            UITextInput.keyboard = TouchScreenKeyboard.Open(s_Short, 0, false, false, false);
            s_Input.selectionStart = s_Input.selectionEnd = kLength;
            Keystrokes();
            if (s_Input.GetValue() != s_Short || s_Label.GetText() != s_Short)
                throw new InvalidOperationException("the field did not come back to its text");
        }

        public static int Keystrokes()
        {
            int vertices = 0;
            for (int i = 0; i < kStrokes; ++i)
            {
                if ((i & 1) == 0)
                    s_Input.InsertText("x");
                else
                    s_Input.DeleteBackward();
                s_Label.RebuildGeometry(++s_Frame);
                vertices += s_Label.geometry.vertices.count;
            }
            return vertices;
        }

        public static int PeerSetText()
        {
            int vertices = 0;
            for (int i = 0; i < kStrokes; ++i)
            {
                s_Label.SetText((i & 1) == 0 ? s_Long : s_Short);
                s_Label.RebuildGeometry(++s_Frame);
                vertices += s_Label.geometry.vertices.count;
            }
            return vertices;
        }
    }
}
