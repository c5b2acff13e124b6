using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The bitmap font model, the text settings and glyphs, and inline markup, in the order of
    // the driver's table.
    public static class UITextFontCases
    {
        static void FontModel()
        {
            BitmapFontData data = new BitmapFontData();
            data.glyphs.Add(TextFixture.Glyph(65, 1));
            data.glyphs.Add(TextFixture.Glyph(65, 2));
            Add(data.GetGlyph(65).advance);
            Add(data.GetGlyph(66) == null && data.glyphs.Count == 2);
            BMGlyph created = data.GetGlyphEx(66, true);
            Add(data.GetGlyphEx(66, true) == created && data.glyphs.Count == 3 && created.advance == 0);
            data.glyphs.Add(TextFixture.Glyph(67, 5));
            Add(data.GetGlyph(67) == null);
            data.Clear();
            data.glyphs.Add(TextFixture.Glyph(67, 5));
            Add(data.GetGlyph(67) != null);

            BMGlyph glyph = new BMGlyph();
            glyph.SetKerning(0, 4);
            Add(glyph.GetKerning(0));
            glyph.SetKerning(65, -2);
            glyph.SetKerning(65, -3);
            Add(glyph.kerningPairs.Count * 100 + glyph.GetKerning(65));

            glyph = new BMGlyph();
            glyph.width = 10;
            glyph.Trim(2, 0, 8, 100);
            Add(glyph.x * 100 + glyph.width * 10 + glyph.offsetX);
            glyph = new BMGlyph();
            glyph.x = 20;
            glyph.width = 10;
            glyph.height = 5;
            glyph.advance = 9;
            glyph.Trim(0, 0, 8, 100);
            Add(glyph.width * 100 + glyph.advance);

            BitmapFontSymbol nameless = new BitmapFontSymbol();
            Add(nameless.GetSequenceLength());
            UIBitmapFont font = TextFixture.MakeFont();
            font.symbols.Add(nameless);
            Add(font.FindSymbolAt("abc", 0, 3) == null);

            UISpriteAtlas atlas = new GameObject("Atlas").AddComponent<UISpriteAtlas>();
            UISpriteData sprite = new UISpriteData();
            sprite.name = "smile";
            sprite.width = 20;
            sprite.paddingLeft = 2;
            sprite.paddingRight = 3;
            atlas.sprites.Add(sprite);
            BitmapFontSymbol symbol = new BitmapFontSymbol();
            symbol.sequence = ":)";
            symbol.spriteName = "smile";
            Add(symbol.Validate(atlas));
            Add(symbol.sprite == null);
        }

        static void Settings()
        {
            UIBitmapFont font = TextFixture.MakeFont();
            TextFixture.Reset(font);
            Add(UIText.requestSize);
            Add(UIText.lineStep);
            UIText.pixelAdjust = 2f;
            UIText.textSize = 15;
            UIText.UpdateSettings(false);
            Add(UIText.requestSize);
            foreach (float adjust in new float[] { 0f, -1f, float.NaN, float.PositiveInfinity })
            {
                UIText.pixelAdjust = adjust;
                UIText.textSize = 16;
                UIText.UpdateSettings(false);
                Add(UIText.requestSize);
            }

            // The engine font's baseline probe.
            TextFixture.Reset(null);
            UIText.engineFont = Native.NewFont();
            Native.SetCharacter(')', 0f, 10f, 6f);
            UIText.RefreshSettings();
            Add(UIText.baselineOffset);
            Native.SetCharacter(')', 0f, 9f, 6f);
            UIText.RefreshSettings();
            Add(UIText.baselineOffset);
            Native.SetCharacter(')', -3f, -12f, 6f);
            UIText.RefreshSettings();
            Add(UIText.baselineOffset);
            Native.SetCharacter(')', 0f, 0f, 6f);
            UIText.RefreshSettings();
            Add(UIText.baselineOffset);
            int requests = Native.GlyphRequestCount();
            UIText.UpdateSettings(false);
            Add(Native.GlyphRequestCount() - requests);
            UIText.pixelAdjust = 2f;
            UIText.UpdateSettings(false);
            Add(UIText.MeasureGlyph(')', 0));
            UIText.engineFont = null;

            // Bitmap glyphs.
            TextFixture.Reset(font);
            BMGlyph v = font.fontData.GetGlyph('V');
            v.x = 10;
            v.y = 20;
            v.advance = 9;
            UIText.GlyphQuad q = UIText.FetchGlyph('V', 'A');
            Add(q.corner0.x, q.corner0.y, q.corner1.x, q.corner1.y, q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y, q.advance);
            UIText.textScale = 2f;
            q = UIText.FetchGlyph('V', 'A');
            Add(q.corner0.x, q.corner0.y, q.corner1.x, q.corner1.y, q.advance);
            UIText.textScale = 1f;
            font.fontData.GetGlyph(' ').advance = 7;
            font.fontData.GetGlyph(' ').SetKerning('A', 1);
            Add(UIText.MeasureGlyph(0x2009, 0));
            Add(UIText.MeasureGlyph(0x2009, 'A'));
            Add(UIText.FetchGlyph('9', 0) == null);
        }

        static BetterList<Color> Stack(params Color[] colours)
        {
            BetterList<Color> list = new BetterList<Color>();
            foreach (Color c in colours)
                list.Add(c);
            return list;
        }

        static bool Parse(string text, BetterList<Color> colours, bool premultiply, out int index)
        {
            index = 0;
            int script = 0;
            bool b = false, i = false, u = false, s = false, c = false;
            return UIText.ParseMarkupFull(text, ref index, colours, premultiply, ref script, ref b, ref i, ref u,
                                          ref s, ref c);
        }

        // Channels to seven decimals, as the expected values are written.
        static void AddColour(Color c)
        {
            Add(Math.Round(c.r, 7), Math.Round(c.g, 7), Math.Round(c.b, 7), Math.Round(c.a, 7));
        }

        static void Markup()
        {
            int index;
            BetterList<Color> one = Stack(Color.white);
            Add(Parse("[-]", one, false, out index));
            Add(index * 10 + one.count);
            BetterList<Color> two = Stack(Color.white, Color.red);
            Parse("[-]", two, false, out index);
            Add(two.count == 1 && two[0] == Color.white);
            foreach (string tag in new string[] { "[FF0000]", "[ff0000]" })
            {
                BetterList<Color> half = Stack(new Color(1f, 1f, 1f, 0.5f));
                Add(Parse(tag, half, false, out index));
                AddColour(half[1]);
            }
            Add(Parse("[FF00GG]", Stack(Color.white), false, out index));
            BetterList<Color> alpha = Stack(new Color(1f, 1f, 1f, 0.5f));
            Parse("[00FF0080]", alpha, false, out index);
            Add(Mathf.Round(alpha[1].a * 255f));
            BetterList<Color> pre = Stack(Color.white);
            Parse("[FF000080]", pre, true, out index);
            AddColour(pre[1]);
            Add(Parse("[80]", null, false, out index));
            Add(Mathf.Round(UIText.markupAlpha * 255f));
            Add(Parse("[8]", null, false, out index));
            Add(Parse("[url=unterminated", null, false, out index));
            Add(index);
            Add(Parse("[-", null, false, out index));

            // Every style text of the constants parses with its length.
            string[][] tables = { UIKitTexts.StyleOnTags, UIKitTexts.StyleOffTags, UIKitTexts.ScriptOnTags,
                                  UIKitTexts.ScriptOffTags };
            int parsed = 0, total = 0;
            foreach (string[] table in tables)
            {
                foreach (string tag in table)
                {
                    ++total;
                    if (UIText.ParseMarkupSimple(tag, ref index) && index == tag.Length)
                        ++parsed;
                    index = 0;
                }
            }
            Add(parsed == total && total == 15);
            int script = 0;
            bool bold = false, italic = false, under = false, strike = false, ignore = false;
            foreach (string tag in UIKitTexts.StyleOnTags)
            {
                index = 0;
                UIText.ParseMarkupFull(tag, ref index, null, false, ref script, ref bold, ref italic, ref under,
                                       ref strike, ref ignore);
            }
            Add(bold && italic && under && strike && ignore);
            index = 0;
            UIText.ParseMarkupFull(UIKitTexts.ScriptOnTags[1], ref index, null, false, ref script, ref bold,
                                   ref italic, ref under, ref strike, ref ignore);
            Add(script);

            Add(UIText.StripMarkup("a[-]b[FF0000]c[80]d") == "abcd");
            string plain = "plain text";
            Add((object)UIText.StripMarkup(plain) == (object)plain);
            Add(UIText.StripMarkup(null) == null);
            Add(UIText.StripMarkup("a[xyz") == "a[xyz");
            Add(UITools.RemoveMarkup("x[b]y[/b]") == "xy");
            Add(UITools.ColorToHex(new Color(1f, 0.5f, 0f, 1f)) == "FF8000");
            AddColour(UITools.HexToColor("#00FF80", 1));
            Add(UIText.EncodeColorHex32(new Color(0f, 1f, 0f, 0.5f)) == "00FF0080");
            Add(UIText.AlphaToHex(2f) == "FF");
        }

        public static double[] Results()
        {
            Begin();
            FontModel();
            Settings();
            Markup();
            return End();
        }
    }
}
