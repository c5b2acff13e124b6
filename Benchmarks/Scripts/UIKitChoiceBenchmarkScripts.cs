using System;
using System.Text;
using VexelEngine;

namespace VexelBenchmarks
{
    // A typewriter frame with 8 pieces fading in over a 200-character text against one
    // StringBuilder build of the same text and one SetText; a drag item's move against a bare
    // localPosition += delta. A pass is 100 frames or moves.
    public static class UIKitChoiceLoops
    {
        const int kLength = 200;
        const int kFrames = 100;

        public class FrameWriter : TypewriterEffect
        {
            public void Frame() { Update(); }
        }

        static FrameWriter s_Writer;
        static UITextLabel s_PeerLabel;
        static string s_Text;
        static readonly StringBuilder s_Builder = new StringBuilder();
        static UIDragItem s_Item;
        static Transform s_Bare;

        static UITextLabel Label(UIBitmapFont font, string text)
        {
            UITextLabel label = new GameObject("Typed").AddComponent<UITextLabel>();
            label.width = 4000;
            label.height = 20;
            label.fitMode = TextFitMode.FitClip;
            label.fontSize = 16;
            label.SetFont(font);
            label.SetText(text);
            return label;
        }

        public static void Setup()
        {
            UIBitmapFont font = new GameObject("Typed font").AddComponent<UIBitmapFont>();
            font.fontData.size = 16;
            char[] text = new char[kLength];
            for (int i = 0; i < kLength; ++i)
                text[i] = (char)('a' + (i * 7) % 26);
            s_Text = new string(text);

            UITextLabel label = Label(font, s_Text);
            s_Writer = label.gameObject.AddComponent<FrameWriter>();
            s_Writer.label = label;
            s_Writer.fullText = s_Text;
            s_Writer.restartPending = false;
            s_Writer.revealing = true;
            s_Writer.fadeInTime = 1e9f;
            s_Writer.offset = 108;
            s_Writer.nextTime = float.MaxValue;
            for (int i = 0; i < 8; ++i)
            {
                TypewriterEffect.FadeEntry entry;
                entry.index = 100 + i;
                entry.text = s_Text.Substring(100 + i, 1);
                entry.alpha = 0.5f;
                s_Writer.fades.Add(entry);
            }
            s_PeerLabel = Label(font, s_Text);

            GameObject item = new GameObject("Dragged");
            s_Item = item.AddComponent<MovingItem>();
            s_Item.cachedTransform = item.transform;
            s_Bare = new GameObject("Bare").transform;
        }

        public class MovingItem : UIDragItem
        {
            public void Move(Vector2 delta) { MoveItem(delta); }
        }

        public static int TypewriterFrames()
        {
            int length = 0;
            for (int i = 0; i < kFrames; ++i)
            {
                s_Writer.Frame();
                length += s_Writer.label.GetText().Length;
            }
            return length;
        }

        // The same text the effect builds: the revealed part, then a code and a piece per fade.
        public static int PeerBuilds()
        {
            int length = 0;
            for (int i = 0; i < kFrames; ++i)
            {
                s_Builder.Length = 0;
                s_Builder.Append(s_Text, 0, 100);
                for (int f = 0; f < 8; ++f)
                {
                    s_Builder.Append("[80]");
                    s_Builder.Append(s_Text, 100 + f, 1);
                }
                s_PeerLabel.SetText(s_Builder.ToString());
                length += s_PeerLabel.GetText().Length;
            }
            return length;
        }

        public static float DragMoves()
        {
            MovingItem item = (MovingItem)s_Item;
            Vector2 delta = new Vector2(0.5f, -0.25f);
            for (int i = 0; i < kFrames; ++i)
                item.Move(delta);
            return item.cachedTransform.localPosition.x;
        }

        public static float BareMoves()
        {
            Vector3 delta = new Vector3(0.5f, -0.25f, 0f);
            for (int i = 0; i < kFrames; ++i)
                s_Bare.localPosition += delta;
            return s_Bare.localPosition.x;
        }
    }
}
