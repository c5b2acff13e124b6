namespace VexelEngine
{
    // One rectangle request of the automatic layout: the sizes it asks for, how it stretches,
    // its style (whose margins and fixed sizes take part) and, once laid out, its rectangle.
    internal class GUILayoutEntry
    {
        public float minWidth, maxWidth, minHeight, maxHeight;
        public Rect rect = new Rect(0, 0, 0, 0);
        // 0: takes no extra room; n: takes n shares of it.
        public int stretchWidth, stretchHeight;

        GUIStyle m_Style = GUIStyle.none;

        // What requests answer while no rectangle is known.
        internal static readonly Rect kDummyRectangle = new Rect(0, 0, 1, 1);

        // Nesting of the diagnostic text form.
        protected static int indentationLevel = 0;

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            if (style == null)
                style = GUIStyle.none;
            Style = style;
        }

        public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                              GUILayoutOption[] options)
        {
            this.minWidth = minWidth;
            this.maxWidth = maxWidth;
            this.minHeight = minHeight;
            this.maxHeight = maxHeight;
            Style = style;
            ApplyLayoutOptions(options);
        }

        // Setting it takes the style's stretch rules.
        public GUIStyle Style
        {
            get { return m_Style; }
            set
            {
                m_Style = value;
                ApplyStyle(value);
            }
        }

        public virtual void ApplyLayoutOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            foreach (GUILayoutOption option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOptionKind.FixedWidth:
                        minWidth = maxWidth = (float)option.value;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOptionKind.FixedHeight:
                        minHeight = maxHeight = (float)option.value;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOptionKind.MinWidth:
                        minWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            maxWidth = minWidth;
                        break;
                    case GUILayoutOptionKind.MaxWidth:
                        maxWidth = (float)option.value;
                        if (maxWidth < minWidth)
                            minWidth = maxWidth;
                        stretchWidth = 0;
                        break;
                    case GUILayoutOptionKind.MinHeight:
                        minHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            maxHeight = minHeight;
                        break;
                    case GUILayoutOptionKind.MaxHeight:
                        maxHeight = (float)option.value;
                        if (maxHeight < minHeight)
                            minHeight = maxHeight;
                        stretchHeight = 0;
                        break;
                    case GUILayoutOptionKind.StretchWidth:
                        stretchWidth = (int)option.value;
                        break;
                    case GUILayoutOptionKind.StretchHeight:
                        stretchHeight = (int)option.value;
                        break;
                }
            }
            if (maxWidth != 0 && maxWidth < minWidth)
                maxWidth = minWidth;
            if (maxHeight != 0 && maxHeight < minHeight)
                maxHeight = minHeight;
        }


        public virtual void ApplyStyle(GUIStyle style)
        {
            stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
            stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
            m_Style = style;
        }

        public virtual void PlaceVertically(float y, float height)
        {
            rect.y = y;
            rect.height = height;
        }

        public virtual void PlaceHorizontally(float x, float width)
        {
            rect.x = x;
            rect.width = width;
        }

        // A plain entry's sizes are final when it is made.
        public virtual void ComputeHeight() { }

        public virtual void ComputeWidth() { }

        public virtual RectOffset Margin
        {
            get { return Style.margin; }
        }

        protected static string IndentText()
        {
            return new string(' ', indentationLevel);
        }

        public override string ToString()
        {
            return string.Format("{0}{1}-{2} ({3}-{4}, {5}-{6}) - W: {7}-{8}{9}, H: {10}-{11}{12}", IndentText(),
                                 m_Style != null ? m_Style.name : "NULL", GetType(), rect.x, rect.xMax, rect.y,
                                 rect.yMax, minWidth, maxWidth, stretchWidth != 0 ? "+" : "", minHeight, maxHeight,
                                 stretchHeight != 0 ? "+" : "");
        }
    }
}
