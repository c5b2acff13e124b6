using System.Collections.Generic;
using System.Text;
using VexelEngine;

// The text layout's inline markup: the tag tables, colour, alpha and style tags, their
// stripping, and the colour and alpha texts they are written in.
public static partial class UIText
{
    // ---- Inline markup ----

    static Dictionary<string, int> TagTable(ref Dictionary<string, int> table, string[] texts)
    {
        if (table == null)
        {
            table = new Dictionary<string, int>();
            for (int i = 0; i < texts.Length; ++i)
                table.Add(texts[i], i);
        }
        return table;
    }

    static bool LookUpTag(string text, int index, int length, ref Dictionary<string, int> table, string[] texts,
                          out int tagCase)
    {
        return TagTable(ref table, texts).TryGetValue(text.Substring(index, length), out tagCase);
    }

    static void SetStyle(int tagCase, bool value, ref bool bold, ref bool italic, ref bool underline, ref bool strike,
                         ref bool ignoreColor)
    {
        switch (tagCase)
        {
        case 0: bold = value; break;
        case 1: italic = value; break;
        case 2: underline = value; break;
        case 3: strike = value; break;
        case 4: ignoreColor = value; break;
        }
    }

    // True when a tag starts at index: index then points just after it and the state is
    // updated. False leaves both alone.
    public static bool ParseMarkupFull(string text, ref int index, BetterList<Color> colors, bool premultiply,
                                       ref int scriptMode, ref bool bold, ref bool italic, ref bool underline,
                                       ref bool strike, ref bool ignoreColor)
    {
        int n = text.Length;
        if (index + 3 > n || text[index] != '[')
            return false;
        int tagCase;
        if (text[index + 2] == ']')
        {
            if (text[index + 1] == '-')
            {
                if (colors != null && colors.count > 1)
                    colors.RemoveAt(colors.count - 1);
                index += 3;
                return true;
            }
            if (LookUpTag(text, index, 3, ref s_Tags3, UIKitTexts.StyleOnTags, out tagCase))
            {
                SetStyle(tagCase, true, ref bold, ref italic, ref underline, ref strike, ref ignoreColor);
                index += 3;
                return true;
            }
        }
        if (index + 4 > n)
            return false;
        if (text[index + 3] == ']')
        {
            if (LookUpTag(text, index, 4, ref s_Tags4, UIKitTexts.StyleOffTags, out tagCase))
            {
                SetStyle(tagCase, false, ref bold, ref italic, ref underline, ref strike, ref ignoreColor);
                index += 4;
                return true;
            }
            char high = text[index + 1], low = text[index + 2];
            if (IsHexDigit(high) && IsHexDigit(low))
            {
                markupAlpha = (16 * UIMath.HexDigitValue(high) + UIMath.HexDigitValue(low)) / 255f;
                index += 4;
                return true;
            }
        }
        if (index + 5 > n)
            return false;
        if (text[index + 4] == ']' && LookUpTag(text, index, 5, ref s_Tags5, UIKitTexts.ScriptOnTags, out tagCase))
        {
            scriptMode = tagCase == 0 ? 1 : 2;
            index += 5;
            return true;
        }
        if (index + 6 > n)
            return false;
        if (text[index + 5] == ']' && LookUpTag(text, index, 6, ref s_Tags6, UIKitTexts.ScriptOffTags, out tagCase))
        {
            if (tagCase != 2)
                scriptMode = 0;
            index += 6;
            return true;
        }
        if (string.CompareOrdinal(text, index + 1, UIKitTexts.LinkTagStart, 0, UIKitTexts.LinkTagStart.Length) == 0)
        {
            int end = text.IndexOf(']', index + 4);
            index = end >= 0 ? end + 1 : n;
            return true;
        }
        if (index + 8 > n)
            return false;
        if (text[index + 7] == ']')
        {
            Color col = ParseColorHex24(text, index + 1);
            if (EncodeColorHex24(col) != text.Substring(index + 1, 6).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                col.a = colors.items[colors.count - 1].a;
                if (premultiply && col.a != 1f)
                    col = Color.Lerp(transparentBlack, col, col.a);
                colors.Add(col);
            }
            index += 8;
            return true;
        }
        if (index + 10 > n)
            return false;
        if (text[index + 9] == ']')
        {
            Color col = ParseColorHex32(text, index + 1);
            if (EncodeColorHex32(col) != text.Substring(index + 1, 8).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                if (premultiply && col.a != 1f)
                    col = Color.Lerp(transparentBlack, col, col.a);
                colors.Add(col);
            }
            index += 10;
            return true;
        }
        return false;
    }

    public static bool ParseMarkupSimple(string text, ref int index)
    {
        int scriptMode = 1;
        bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
        return ParseMarkupFull(text, ref index, null, false, ref scriptMode, ref bold, ref italic, ref underline,
                               ref strike, ref ignoreColor);
    }

    // A text without tags is answered as it is.
    public static string StripMarkup(string text)
    {
        if (text == null)
            return null;
        if (text.IndexOf('[') < 0)
            return text;
        StringBuilder kept = null;
        int copied = 0;
        for (int i = 0; i < text.Length;)
        {
            int j = i;
            if (text[i] == '[' && ParseMarkupSimple(text, ref j))
            {
                if (kept == null)
                    kept = new StringBuilder(text.Length);
                kept.Append(text, copied, i - copied);
                copied = j;
                i = j;
            }
            else
            {
                ++i;
            }
        }
        if (kept == null)
            return text;
        kept.Append(text, copied, text.Length - copied);
        return kept.ToString();
    }

    public static bool IsHexDigit(char ch)
    {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }

    public static float ParseAlphaHex(string text, int index)
    {
        int value = (UIMath.HexDigitValue(text[index + 1]) << 4) | UIMath.HexDigitValue(text[index + 2]);
        return Mathf.Clamp01(value / 255f);
    }

    public static Color ParseColorHex(string text, int offset)
    {
        return ParseColorHex24(text, offset);
    }

    static float HexByte(string text, int offset)
    {
        const float k = 1f / 255f;
        return ((UIMath.HexDigitValue(text[offset]) << 4) | UIMath.HexDigitValue(text[offset + 1])) * k;
    }

    public static Color ParseColorHex24(string text, int offset)
    {
        return new Color(HexByte(text, offset), HexByte(text, offset + 2), HexByte(text, offset + 4), 1f);
    }

    public static Color ParseColorHex32(string text, int offset)
    {
        return new Color(HexByte(text, offset), HexByte(text, offset + 2), HexByte(text, offset + 4),
                         HexByte(text, offset + 6));
    }

    public static string EncodeColor(Color colour)
    {
        return EncodeColorHex24(colour);
    }

    public static string EncodeColorHex24(Color colour)
    {
        return UIMath.Int24ToHex((UIMath.ColorToInt(colour) >> 8) & 0xFFFFFF);
    }

    public static string EncodeColorHex32(Color colour)
    {
        return UIMath.Int32ToHex(UIMath.ColorToInt(colour));
    }

    public static string AlphaToHex(float alpha)
    {
        return UIMath.ByteToHex(Mathf.Clamp(NearestInt(alpha * 255f), 0, 255));
    }
}
