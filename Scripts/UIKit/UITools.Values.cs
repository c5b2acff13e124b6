using VexelEngine;
using Random = VexelEngine.Random;

// The kit's stored values and their texts: inclusive random ranges, colour digits, markup
// removal and premultiplied colours.
public static partial class UITools
{
    // ---- Values ----

    // Both bounds included.
    public static int RandomRangeInclusive(int min, int max)
    {
        return min == max ? min : Random.Range(min, max + 1);
    }

    // Six upper-case digits RRGGBB.
    public static string ColorToHex(Color colour)
    {
        return UIText.EncodeColorHex24(colour);
    }

    // The six digits RRGGBB at offset; alpha 1.
    public static Color HexToColor(string text, int offset)
    {
        return UIText.ParseColorHex24(text, offset);
    }

    // The text without its markup tags; null for null.
    public static string RemoveMarkup(string text)
    {
        return UIText.StripMarkup(text);
    }

    public static Color PremultiplyColor(Color colour)
    {
        if (colour.a == 1f)
            return colour;
        colour.r *= colour.a;
        colour.g *= colour.a;
        colour.b *= colour.a;
        return colour;
    }
}
