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

        // The worker of toolbars and grids: a press takes the grid, the release selects the
        // button under the mouse or the nearest one, even outside the grid.
        internal static int Do(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                GUIStyle first, GUIStyle middle, GUIStyle last)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarning("You are trying to create a SelectionGrid with zero or less elements to be displayed " +
                                 "in the horizontal direction. Set xCount to a positive value.");
                return selected;
            }
            int id = GUIUtility.GetControlID(GUI.s_ButtonGridHint, FocusType.Native, position);
            int rows = count / xCount + (count % xCount != 0 ? 1 : 0);
            int spacing = TotalHorizontalSpacing(xCount, style, first, middle, last);
            float cellWidth = (position.width - spacing) / xCount;
            float cellHeight = (position.height - Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1)) / rows;
            if (style.fixedWidth != 0)
                cellWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                cellHeight = style.fixedHeight;

            Event current = Event.current;
            switch (current.GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    Rect[] cells = Rects(position, count, xCount, cellWidth, cellHeight, style, first,
                                                       middle, last, false);
                    if (position.Contains(current.mousePosition) &&
                        Selection(cells, current.mousePosition, true) != -1)
                    {
                        GUIUtility.hotControl = id;
                        current.Use();
                    }
                    return selected;
                case EventType.MouseDrag:
                    if (GUIUtility.hotControl == id)
                        current.Use();
                    return selected;
                case EventType.MouseUp:
                    return ReleaseButtonGrid(id, selected, position, count, xCount, cellWidth, cellHeight, style,
                                             first, middle, last);
                case EventType.Repaint:
                    DrawButtonGrid(id, selected, position, contents, xCount, cellWidth, cellHeight, style, first,
                                   middle, last);
                    return selected;
                default:
                    return selected;
            }
        }

        static int ReleaseButtonGrid(int id, int selected, Rect position, int count, int xCount, float cellWidth,
                                     float cellHeight, GUIStyle style, GUIStyle first, GUIStyle middle,
                                     GUIStyle last)
        {
            if (GUIUtility.hotControl != id)
                return selected;
            GUIUtility.hotControl = 0;
            Event.current.Use();
            int picked = Selection(
                Rects(position, count, xCount, cellWidth, cellHeight, style, first, middle, last, false),
                Event.current.mousePosition, true);
            // A release farther than any button picks none: the selection stays.
            if (picked == -1)
                return selected;
            GUI.changed = true;
            return picked;
        }

        static void DrawButtonGrid(int id, int selected, Rect position, GUIContent[] contents, int xCount,
                                   float cellWidth, float cellHeight, GUIStyle style, GUIStyle first,
                                   GUIStyle middle, GUIStyle last)
        {
            int count = contents.Length;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Rect[] rects = Rects(position, count, xCount, cellWidth, cellHeight, style, first, middle,
                                               last, false);
            Vector2 mouse = Event.current.mousePosition;
            bool isHot = GUIUtility.hotControl == id;
            int hoverIndex = Selection(rects, mouse, isHot);
            if (position.Contains(mouse))
                GUIUtility.mouseUsed = true;
            bool hoverAllowed = isHot || GUIUtility.hotControl == 0;
            for (int i = 0; i < count; ++i)
            {
                if (i == selected)
                    continue;
                bool hover = i == hoverIndex && (GUI.enabled || isHot) && hoverAllowed;
                SegmentStyle(i, count, style, first, middle, last)
                    .Draw(rects[i], contents[i], hover, isHot && GUI.enabled, false, false);
            }
            // Drawn last, so it lies over its neighbours.
            if (selected >= 0 && selected < count)
            {
                bool hover = selected == hoverIndex && (GUI.enabled || isHot) && hoverAllowed;
                SegmentStyle(selected, count, style, first, middle, last)
                    .Draw(rects[selected], contents[selected], hover, isHot, true, false);
            }
            if (hoverIndex >= 0)
                GUI.tooltip = contents[hoverIndex].tooltip;
            GUIClip.Pop();
        }
    }
}
