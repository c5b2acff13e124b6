using System;
using System.Collections.Generic;
using VexelEngine;

namespace VexelBenchmarks
{
    // A rect that counts its anchor passes.
    public class CountedAnchorWidget : UIWidget
    {
        public static int applies;

        protected override void ApplyAnchors()
        {
            ++applies;
            base.ApplyAnchors();
        }
    }

    // Takes the event camera's scroll message.
    public class ScrollReceiver : MonoBehaviour
    {
        public static float total;

        void OnUIScroll(float delta) { total += delta; }
    }

    // The UI kit's per-frame work on labels and widgets, each a pass of the native benchmark,
    // beside the plain C# loop that a label rebuild or a panel frame stands against:
    // - a label of 1,000 glyphs printed, against one dictionary lookup and twelve appends per
    //   glyph;
    // - 2,000 characters of words wrapped, against measuring the same text;
    // - a panel of 500 unchanged widgets asked whether they moved and whether their geometry
    //   must be copied, against reading each widget's transform.hasChanged once;
    // - 10,000 widget vertices moved into panel space, against MultiplyPoint3x4 over an array.
    public static class UIKitLayoutLoops
    {
        public const int kGlyphs = 1000;
        public const int kWrapCharacters = 2000;
        public const int kPanelWidgets = 500;
        public const int kChainedRects = 200;
        public const int kVertices = 10000;
        public const int kMessages = 1000;

        static UIBitmapFont s_Font;
        static string s_Label;
        static string s_Words;
        static readonly BetterList<Vector3> s_Verts = new BetterList<Vector3>();
        static readonly BetterList<Vector2> s_Uvs = new BetterList<Vector2>();
        static readonly BetterList<Color32> s_Cols = new BetterList<Color32>();
        static Dictionary<int, BMGlyph> s_GlyphsByCode;

        static UIWidget[] s_PanelWidgets;
        static Transform[] s_PanelTransforms;
        static int s_Frame;

        static CountedAnchorWidget[] s_Chain;

        static readonly UIMeshBuffers s_Geometry = new UIMeshBuffers();
        static readonly Vector3[] s_Source = new Vector3[kVertices];
        static readonly Vector3[] s_Target = new Vector3[kVertices];
        static Matrix4x4 s_WidgetToPanel;

        public static void Setup()
        {
            MakeFont();
            MakePanel();
            MakeLatePanel();
            MakeChain();
            MakeGeometry();
            s_Receiver = new GameObject("Scroll receiver");
            s_Receiver.AddComponent<ScrollReceiver>();
            s_BoxedDelta = 0.5f;
        }

        static GameObject s_Receiver;
        static object s_BoxedDelta;

        // One message to an object with a handler, through the event camera's Notify.
        public static int Notify()
        {
            for (int i = 0; i < kMessages; ++i)
                UICamera.Notify(s_Receiver, UICamera.ScrollMessage, s_BoxedDelta);
            return kMessages;
        }

        // The same message sent directly, without requiring a receiver.
        public static int PeerSendMessage()
        {
            for (int i = 0; i < kMessages; ++i)
                s_Receiver.SendMessage(UICamera.ScrollMessage, s_BoxedDelta, SendMessageOptions.DontRequireReceiver);
            return kMessages;
        }

        // Letters and a space, each advance 10 and 8 x 12 pixels in a 256 x 256 image; the
        // label's settings: size 16, scale 1, line spacing 4, no markup, no wrapping.
        static void MakeFont()
        {
            s_Font = new GameObject("Label font").AddComponent<UIBitmapFont>();
            BitmapFontData data = s_Font.fontData;
            data.textureWidth = 256;
            data.textureHeight = 256;
            data.size = 16;
            s_GlyphsByCode = new Dictionary<int, BMGlyph>();
            string codes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
            for (int i = 0; i < codes.Length; ++i)
            {
                BMGlyph glyph = new BMGlyph();
                glyph.code = codes[i];
                glyph.x = (i % 16) * 10;
                glyph.y = (i / 16) * 14;
                glyph.width = 8;
                glyph.height = 12;
                glyph.offsetX = 1;
                glyph.offsetY = 2;
                glyph.advance = 10;
                data.glyphs.Add(glyph);
                s_GlyphsByCode[glyph.code] = glyph;
            }

            char[] label = new char[kGlyphs];
            for (int i = 0; i < kGlyphs; ++i)
                label[i] = codes[(i * 7) % 52];
            s_Label = new string(label);

            var words = new System.Text.StringBuilder();
            for (int w = 0; words.Length < kWrapCharacters; ++w)
            {
                if (words.Length > 0)
                    words.Append(' ');
                int length = 2 + (w * 5) % 9;
                for (int c = 0; c < length; ++c)
                    words.Append(codes[(w * 3 + c) % 26]);
            }
            words.Length = kWrapCharacters;
            s_Words = words.ToString();

            UseLabelSettings();
            UIText.wrapWidth = 1000000;
            UIText.RefreshSettings();
            EmitLabel();
            int expected = 4 * kGlyphs;
            if (s_Verts.count != expected || PeerEmit() != expected)
                throw new InvalidOperationException("unexpected label geometry");
        }

        static void UseLabelSettings()
        {
            UIText.uiFont = s_Font;
            UIText.engineFont = null;
            UIText.textSize = 16;
            UIText.textScale = 1f;
            UIText.pixelAdjust = 1f;
            UIText.lineSpacing = 4f;
            UIText.charSpacing = 0f;
            UIText.lineAlign = UIText.LineAlign.Left;
            UIText.tintColor = Color.white;
            UIText.wrapHeight = 1000000;
            UIText.lineLimit = 0;
            UIText.parseMarkup = false;
            UIText.useGradient = false;
            UIText.symbolMode = UIText.SymbolMode.Off;
        }

        public static int EmitLabel()
        {
            s_Verts.Clear();
            s_Uvs.Clear();
            s_Cols.Clear();
            UIText.wrapWidth = 1000000;
            UIText.EmitText(s_Label, s_Verts, s_Uvs, s_Cols);
            return s_Verts.count;
        }

        // What printing a glyph stands for: its glyph found by code, its quad's four corners,
        // uvs and colours appended.
        public static int PeerEmit()
        {
            BetterList<Vector3> verts = s_Verts;
            BetterList<Vector2> uvs = s_Uvs;
            BetterList<Color32> cols = s_Cols;
            verts.Clear();
            uvs.Clear();
            cols.Clear();
            Color32 colour = Color.white;
            float x = 0f;
            string text = s_Label;
            for (int i = 0; i < text.Length; ++i)
            {
                BMGlyph g;
                if (!s_GlyphsByCode.TryGetValue(text[i], out g))
                    continue;
                float x0 = x + g.offsetX, x1 = x0 + g.width;
                float y1 = -g.offsetY, y0 = y1 - g.height;
                verts.Add(new Vector3(x0, y0));
                verts.Add(new Vector3(x0, y1));
                verts.Add(new Vector3(x1, y1));
                verts.Add(new Vector3(x1, y0));
                float u0 = g.x / 256f, u1 = (g.x + g.width) / 256f;
                float v0 = 1f - (g.y + g.height) / 256f, v1 = 1f - g.y / 256f;
                uvs.Add(new Vector2(u0, v0));
                uvs.Add(new Vector2(u0, v1));
                uvs.Add(new Vector2(u1, v1));
                uvs.Add(new Vector2(u1, v0));
                cols.Add(colour);
                cols.Add(colour);
                cols.Add(colour);
                cols.Add(colour);
                x += g.advance;
            }
            return verts.count;
        }

        public static int WrapWords()
        {
            UIText.wrapWidth = 300;
            string wrapped;
            UIText.WrapTextEx(s_Words, out wrapped, false);
            return wrapped.Length;
        }

        public static float MeasureWords()
        {
            UIText.wrapWidth = 300;
            return UIText.MeasureText(s_Words).y;
        }

        // 500 widgets on one panel, in a grid; one frame first, so that every transform has
        // reported its move and every widget built its geometry.
        static void MakePanel()
        {
            GameObject panelObject = new GameObject("Panel");
            UIPanel panel = panelObject.AddComponent<UIPanel>();
            s_PanelWidgets = new UIWidget[kPanelWidgets];
            s_PanelTransforms = new Transform[kPanelWidgets];
            for (int i = 0; i < kPanelWidgets; ++i)
            {
                GameObject go = new GameObject("Widget");
                go.transform.parent = panelObject.transform;
                go.transform.localPosition = new Vector3((i % 25) * 40f, (i / 25) * 30f, 0f);
                UIWidget widget = go.AddComponent<UIWidget>();
                widget.width = 32;
                widget.height = 24;
                widget.panel = panel;
                panel.AddWidget(widget);
                s_PanelWidgets[i] = widget;
                s_PanelTransforms[i] = go.transform;
            }
            PanelFrame();
            if (PanelFrame() != 0 || PeerPanelFrame() != 0)
                throw new InvalidOperationException("the panel's widgets did not settle");
        }

        // One frame of the panel's questions; answers how many widgets need their geometry
        // copied.
        public static int PanelFrame()
        {
            int frame = ++s_Frame;
            UIWidget[] widgets = s_PanelWidgets;
            int copied = 0;
            for (int i = 0; i < widgets.Length; ++i)
            {
                UIWidget w = widgets[i];
                w.TrackTransform(frame);
                if (w.RebuildGeometry(frame))
                    ++copied;
            }
            return copied;
        }

        public static int PeerPanelFrame()
        {
            Transform[] transforms = s_PanelTransforms;
            int changed = 0;
            for (int i = 0; i < transforms.Length; ++i)
                if (transforms[i].hasChanged)
                    ++changed;
            return changed;
        }

        const int kLateWidgets = 1000;
        static UIPanel s_LatePanel;
        static Transform[] s_LateTransforms;

        // 1,000 widgets on a panel of their own, settled by two passes of the panel.
        static void MakeLatePanel()
        {
            GameObject panelObject = new GameObject("Late panel");
            s_LatePanel = panelObject.AddComponent<UIPanel>();
            s_LateTransforms = new Transform[kLateWidgets];
            for (int i = 0; i < kLateWidgets; ++i)
            {
                GameObject go = new GameObject("Widget");
                go.transform.parent = panelObject.transform;
                go.transform.localPosition = new Vector3((i % 40) * 40f, (i / 40) * 30f, 0f);
                UIWidget widget = go.AddComponent<UIWidget>();
                widget.width = 32;
                widget.height = 24;
                widget.depth = i / 100;
                widget.panel = s_LatePanel;
                s_LatePanel.AddWidget(widget);
                s_LateTransforms[i] = go.transform;
            }
            LatePass();
            LatePass();
        }

        // The panel's late pass over its unchanged widgets; answers its batch count.
        public static int LatePass()
        {
            s_LatePanel.UpdatePanel(++s_Frame);
            return s_LatePanel.drawCalls.count;
        }

        public static int PeerLatePass()
        {
            Transform[] transforms = s_LateTransforms;
            int changed = 0;
            for (int i = 0; i < transforms.Length; ++i)
                if (transforms[i].hasChanged)
                    ++changed;
            return changed;
        }

        // 200 rects, each anchored inside the one before, the first inside a plain widget.
        static void MakeChain()
        {
            UIWidget root = new GameObject("Chain root").AddComponent<UIWidget>();
            root.width = 1000;
            root.height = 1000;
            s_Chain = new CountedAnchorWidget[kChainedRects];
            GameObject previous = root.gameObject;
            for (int i = 0; i < kChainedRects; ++i)
            {
                GameObject go = new GameObject("Chained");
                go.transform.parent = root.transform;
                CountedAnchorWidget rect = go.AddComponent<CountedAnchorWidget>();
                rect.AnchorToWithOffsets(previous, 1, 1, -1, -1);
                s_Chain[i] = rect;
                previous = go;
            }
        }

        // One frame's updates of the chain, the last rect first, as the player loop may order
        // them; answers the anchor passes it took.
        public static int ChainFrame()
        {
            CountedAnchorWidget.applies = 0;
            for (int i = s_Chain.Length - 1; i >= 0; --i)
                s_Chain[i].Update();
            return CountedAnchorWidget.applies;
        }

        static void MakeGeometry()
        {
            BetterList<Vector3> vertices = s_Geometry.vertices;
            for (int i = 0; i < kVertices; ++i)
            {
                Vector3 v = new Vector3((i % 100) * 3f, (i / 100) * 2f, 0f);
                vertices.Add(v);
                s_Source[i] = v;
            }
            Quaternion turn = Quaternion.Euler(0f, 0f, 30f);
            s_WidgetToPanel = Matrix4x4.TRS(new Vector3(12f, -7f, 0f), turn, new Vector3(2f, 2f, 1f));
            s_Geometry.ApplyTransform(s_WidgetToPanel);
        }

        public static int TransformGeometry()
        {
            s_Geometry.ApplyTransform(s_WidgetToPanel);
            return s_Geometry.transformed.count;
        }

        public static int PeerTransformPoints()
        {
            Matrix4x4 m = s_WidgetToPanel;
            Vector3[] source = s_Source, target = s_Target;
            for (int i = 0; i < source.Length; ++i)
                target[i] = m.MultiplyPoint3x4(source[i]);
            return source.Length;
        }
    }
}
