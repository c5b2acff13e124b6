using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The GUI text and texture settings and the font records, called from scripts on the
    // elements the native test makes.
    public static class ElementFixtures
    {
        public static double[] TextSettings(GUIText text)
        {
            Begin();
            text.color = new Color(2, -1, 0.5f, 1);
            Color c = text.color;
            Add(c.r); Add(c.g); Add(Math.Abs(c.b - 128 / 255.0f) < 1e-6); Add(c.a);
            text.text = "héllo"; Add(text.text == "héllo");
            text.text = null; Add(text.text == "");
            text.alignment = TextAlignment.Right; Add((int)text.alignment);
            text.anchor = TextAnchor.LowerRight; Add((int)text.anchor);
            text.lineSpacing = 1.5f; Add(text.lineSpacing);
            text.tabSize = 8; Add(text.tabSize);
            text.fontSize = 21; Add(text.fontSize);
            text.fontStyle = FontStyle.Bold; Add((int)text.fontStyle);
            text.richText = false; Add(text.richText);
            text.pixelOffset = new Vector2(3, -4); Add(text.pixelOffset.x); Add(text.pixelOffset.y);
            return End();
        }

        // The text's material is its own copy of the shared one, made on the first read.
        public static double[] OwnMaterial(GUIText text, Material shared)
        {
            Begin();
            Material own = text.material;
            Add(own != null && own != shared);
            Add(own.name == "Shared (Instance)");
            Add(text.material == own);
            Add(shared.name == "Shared");
            return End();
        }

        public static double[] NoMaterial(GUIText text)
        {
            Begin();
            Add(text.material == null);
            return End();
        }

        public static double[] TextureSettings(GUITexture texture)
        {
            Begin();
            Color c = texture.color; Add(c.r);
            texture.color = new Color(1, 0.25f, 0, 1); Add(texture.color.g);
            texture.pixelInset = new Rect(-8, -4, 16, 8);
            Add(texture.pixelInset.x); Add(texture.pixelInset.height);
            Add(texture.texture == null);
            texture.border = new RectOffset(1, 2, 3, 4);
            RectOffset border = texture.border;
            Add(border.left); Add(border.right); Add(border.top); Add(border.bottom);
            border.left = 40; Add(texture.border.left);
            return End();
        }

        public static string[] Refusals(GUIText text, GUITexture texture)
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add(StyleFixtures.Describe(() => { texture.border = null; }));
            var unbound = new RectOffset();
            FieldInfo pointer = typeof(RectOffset).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            IntPtr kept = (IntPtr)pointer.GetValue(unbound);
            pointer.SetValue(unbound, IntPtr.Zero);
            texts.Add(StyleFixtures.Describe(() => { texture.border = unbound; }));
            pointer.SetValue(unbound, kept);
            texts.Add(StyleFixtures.Describe(() => { string t = text.text; }));
            texts.Add(StyleFixtures.Describe(() => { text.fontSize = 3; }));
            texts.Add(StyleFixtures.Describe(() => { RectOffset b = texture.border; }));
            return texts.ToArray();
        }

        public static double[] ScreenRects(GUITexture texture, float x, float y)
        {
            Begin();
            Rect r = texture.GetScreenRect();
            Add(r.x); Add(r.y); Add(r.width); Add(r.height);
            Add(texture.HitTest(new Vector3(x, y, 0)));
            Add(texture.HitTest(new Vector3(x, y, 0), null));
            return End();
        }

        public static double[] FontRecords()
        {
            Begin();
            Font font = new Font("made");
            Add(font.name == "made");
            Add(font.dynamic);
            Add(font.characterInfo.Length);
            CharacterInfo info = new CharacterInfo();
            info.index = 65; info.width = 9.5f; info.uv = new Rect(0.5f, 0, 0.25f, 0.25f);
            info.vert = new Rect(1, -2, 8, -10); info.flipped = true;
            font.characterInfo = new CharacterInfo[] { info };
            CharacterInfo[] back = font.characterInfo;
            Add(back.Length); Add(back[0].index); Add(back[0].width); Add(back[0].uv.x); Add(back[0].vert.height);
            Add(back[0].flipped);
            Add(font.HasCharacter('A'));
            Add(font.HasCharacter('B'));
            font.characterInfo = new CharacterInfo[0];
            Add(font.characterInfo.Length);
            Add(font.HasCharacter('A'));
            return End();
        }
        static string s_Ran;

        static void Invoke(Font font)
        {
            Internals.Call(font, "InvokeFontTextureRebuildCallback_Internal");
        }

        // The vertex estimate, and who hears a font's rebuild.
        public static string[] FontCallbacks()
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add(Font.GetMaxVertsForString("") + " " + Font.GetMaxVertsForString("a <b>"));
            Font font = new Font("one"), other = new Font("two");
            s_Ran = "";
            Invoke(font);
            texts.Add("[" + s_Ran + "]");
            Font.FontTextureRebuildCallback first = () => s_Ran += "1", second = () => s_Ran += "2";
            font.textureRebuildCallback += first;
            font.textureRebuildCallback += second;
            other.textureRebuildCallback += () => s_Ran += "o";
            Invoke(font);
            texts.Add(s_Ran);
            s_Ran = "";
            font.textureRebuildCallback -= first;
            Invoke(font);
            texts.Add(s_Ran);
            s_Ran = "";
            Invoke(other);
            texts.Add(s_Ran);
            return texts.ToArray();
        }

        // The short request forms, as the native side receives them.
        public static void ShortFontRequests()
        {
            Font font = new Font("short");
            CharacterInfo info;
            font.RequestCharactersInTexture("a");
            font.RequestCharactersInTexture("a", 12);
            font.GetCharacterInfo('a', out info);
            font.GetCharacterInfo('a', out info, 12);
        }
    }
}
