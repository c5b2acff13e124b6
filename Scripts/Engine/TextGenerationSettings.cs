namespace VexelEngine
{
    // What a text generator lays text out with. fitMode: 0 keep the size, 1 unbounded, 2
    // shrink to fit, 3 grow to fit, 4 best fit (2 to 4 on dynamic fonts only).
    public struct TextGenerationSettings
    {
        public Color color;
        public int fontSize;
        public FontStyle fontStyle;
        public bool richText;
        public TextAnchor textAnchor;
        public int fitMode;
        public Vector2 generationExtents;
        public Vector2 pivot;
        public Font font;

        // Equal when they lay out alike: colours equal as bytes, sizes within float tolerance,
        // the same font object.
        public bool Equals(TextGenerationSettings other)
        {
            return Matches(ref other);
        }

        // Equals without copying the other settings: a generator asks on every populate.
        internal bool Matches(ref TextGenerationSettings other)
        {
            if (fontSize != other.fontSize || fontStyle != other.fontStyle || richText != other.richText ||
                textAnchor != other.textAnchor || fitMode != other.fitMode || !ReferenceEquals(font, other.font))
                return false;
            // Unchanged values, the common case, are equal float by float.
            if (color.r == other.color.r && color.g == other.color.g && color.b == other.color.b &&
                color.a == other.color.a && generationExtents.x == other.generationExtents.x &&
                generationExtents.y == other.generationExtents.y && pivot.x == other.pivot.x &&
                pivot.y == other.pivot.y)
                return true;
            return CompareColors(color, other.color) && CompareVector2(generationExtents, other.generationExtents) &&
                   CompareVector2(pivot, other.pivot);
        }

        // Colours that differ only below a byte's step lay out the same vertex colours.
        static bool CompareColors(Color left, Color right)
        {
            Color32 a = left, b = right;
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }

        static bool CompareVector2(Vector2 left, Vector2 right)
        {
            return Mathf.Approximately(left.x, right.x) && Mathf.Approximately(left.y, right.y);
        }
    }
}
