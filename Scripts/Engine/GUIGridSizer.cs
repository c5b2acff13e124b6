namespace VexelEngine
{
    // One layout entry that reserves room for a grid of equal cells, one per content; its
    // sizes are final when it is made.
    internal sealed class GUIGridSizer : GUILayoutEntry
    {
        readonly int cellCount;
        readonly int columns;
        // -1 until known.
        readonly float minCellWidth = -1, maxCellWidth = -1, minCellHeight = -1, maxCellHeight = -1;

        int rows
        {
            get { return cellCount / columns + (cellCount % columns != 0 ? 1 : 0); }
        }

        public GUIGridSizer(GUIContent[] contents, int columns, GUIStyle buttonStyle, GUILayoutOption[] options)
            : base(0, 0, 0, 0, GUIStyle.none)
        {
            cellCount = contents.Length;
            // A negative column count lays out like none: nothing to measure.
            this.columns = columns < 0 ? 0 : columns;
            ApplyStyle(buttonStyle);
            ApplyLayoutOptions(options);
            if (this.columns == 0 || cellCount == 0)
                return;

            float horizontalSpacing = Mathf.Max(buttonStyle.margin.left, buttonStyle.margin.right) * (this.columns - 1);
            float verticalSpacing = Mathf.Max(buttonStyle.margin.top, buttonStyle.margin.bottom) * (rows - 1);
            if (buttonStyle.fixedWidth != 0)
                minCellWidth = maxCellWidth = buttonStyle.fixedWidth;
            if (buttonStyle.fixedHeight != 0)
                minCellHeight = maxCellHeight = buttonStyle.fixedHeight;
            if (minCellWidth == -1)
            {
                if (minWidth != 0)
                    minCellWidth = (minWidth - horizontalSpacing) / this.columns;
                if (maxWidth != 0)
                    maxCellWidth = (maxWidth - horizontalSpacing) / this.columns;
            }
            if (minCellHeight == -1)
            {
                if (minHeight != 0)
                    minCellHeight = (minHeight - verticalSpacing) / rows;
                if (maxHeight != 0)
                    maxCellHeight = (maxHeight - verticalSpacing) / rows;
            }
            if (minCellWidth == -1 || maxCellWidth == -1 || minCellHeight == -1 || maxCellHeight == -1)
            {
                float w = 0, h = 0;
                foreach (GUIContent content in contents)
                {
                    Vector2 size = buttonStyle.CalcSize(content);
                    w = Mathf.Max(w, size.x);
                    h = Mathf.Max(h, size.y);
                }
                if (minCellWidth == -1)
                    minCellWidth = maxCellWidth != -1 ? Mathf.Min(w, maxCellWidth) : w;
                if (maxCellWidth == -1)
                    maxCellWidth = minCellWidth != -1 ? Mathf.Max(w, minCellWidth) : w;
                if (minCellHeight == -1)
                    minCellHeight = maxCellHeight != -1 ? Mathf.Min(h, maxCellHeight) : h;
                if (maxCellHeight == -1)
                    maxCellHeight = minCellHeight != -1 ? Mathf.Max(h, minCellHeight) : h;
            }
            minWidth = minCellWidth * this.columns + horizontalSpacing;
            maxWidth = maxCellWidth * this.columns + horizontalSpacing;
            minHeight = minCellHeight * rows + verticalSpacing;
            maxHeight = maxCellHeight * rows + verticalSpacing;
        }

        // The rectangle request of a grid: an entry in the layout event, its placed rectangle
        // afterwards.
        public static Rect GetGridRect(GUIContent[] contents, int columns, GUIStyle style, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    GUILayoutUtility.current.rootGroup.AddEntry(new GUIGridSizer(contents, columns, style, options));
                    return new Rect(0, 0, 0, 0);
                case EventType.Used:
                    return kDummyRectangle;
                default:
                    return GUILayoutUtility.current.rootGroup.NextEntry().rect;
            }
        }
    }
}
