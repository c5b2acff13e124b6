namespace VexelEngine
{
    // The geometry of a grid of buttons shared by toolbars and selection grids: the room
    // between cells, the cells' rectangles and which cell a point picks.
    internal static class GUIButtonGrid
    {
        // The room between the cells of one row.
        public static int TotalHorizontalSpacing(int xCount, GUIStyle style, GUIStyle first, GUIStyle middle,
                                                   GUIStyle last)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(first.margin.right, last.margin.left);
            int inner = Mathf.Max(middle.margin.left, middle.margin.right);
            return Mathf.Max(first.margin.right, middle.margin.left) +
                   Mathf.Max(middle.margin.right, last.margin.left) + inner * (xCount - 3);
        }

        public static GUIStyle SegmentStyle(int index, int count, GUIStyle style, GUIStyle first, GUIStyle middle,
                                     GUIStyle last)
        {
            if (count == 1)
                return style;
            if (index == 0)
                return first;
            return index == count - 1 ? last : middle;
        }

        // The cells of the grid in order; each gap is the larger of the two neighbours' margins.
        public static Rect[] Rects(Rect position, int count, int xCount, float elemWidth, float elemHeight,
                                      GUIStyle style, GUIStyle first, GUIStyle middle, GUIStyle last, bool addBorders)
        {
            var rects = new Rect[count];
            float x = position.x, y = position.y;
            int column = 0;
            GUIStyle currentStyle = count > 1 ? first : style;
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = currentStyle.margin.Add(r);
                r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
                r.x = Mathf.Round(r.x);
                rects[i] = r;
                GUIStyle nextStyle = i == count - 2 ? last : middle;
                x += elemWidth + Mathf.Max(currentStyle.margin.right, nextStyle.margin.left);
                currentStyle = nextStyle;
                if (++column >= xCount)
                {
                    column = 0;
                    x = position.x;
                    y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                }
            }
            return rects;
        }

        // The button under the point, else (when asked) the nearest one within reach, else -1.
        public static int Selection(Rect[] rects, Vector2 point, bool findNearest)
        {
            for (int i = 0; i < rects.Length; ++i)
            {
                if (rects[i].Contains(point))
                    return i;
            }
            if (!findNearest)
                return -1;
            float bestDistance = 10000000;
            int best = -1;
            for (int i = 0; i < rects.Length; ++i)
            {
                Rect r = rects[i];
                var nearest = new Vector2(Mathf.Clamp(point.x, r.xMin, r.xMax), Mathf.Clamp(point.y, r.yMin, r.yMax));
                float distance = (point - nearest).sqrMagnitude;
                if (distance < bestDistance)
                {
                    best = i;
                    bestDistance = distance;
                }
            }
            return best;
        }
    }
}
