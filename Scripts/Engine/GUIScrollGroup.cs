namespace VexelEngine
{
    // A layout group that may be smaller than its content: the scroll view shows the content
    // through it and adds bars where the room it got is too small.
    internal sealed class GUIScrollGroup : GUILayoutGroup
    {
        // Set by the scroll view: the bars that may take room.
        public GUIStyle horizontalBarStyle = GUIStyle.none;
        public GUIStyle verticalBarStyle = GUIStyle.none;

        // What the content would need, kept by the computations.
        public float contentMinWidth, contentMaxWidth, contentMinHeight, contentMaxHeight;

        // The content area the scroll view shows; its view rectangle.
        public float viewWidth, viewHeight;

        public bool canScrollHorizontally = true;
        public bool canScrollVertically = true;

        // Whether a bar takes room; the scroll view presets them for always-shown bars, the
        // horizontal placement decides the horizontal one.
        public bool showsHorizontalBar;
        public bool showsVerticalBar = false;

        // A scrolling axis asks for at most this much unless an option gave it a size.
        const float kMaxScrollingMinSize = 32;

        public override void ComputeWidth()
        {
            float givenMin = minWidth, givenMax = maxWidth;
            if (canScrollHorizontally)
                minWidth = maxWidth = 0;
            base.ComputeWidth();
            contentMinWidth = minWidth;
            contentMaxWidth = maxWidth;
            if (canScrollHorizontally)
                LimitScrollingSize(ref minWidth, ref maxWidth, ref stretchWidth, givenMin, givenMax);
        }

        public override void PlaceHorizontally(float x, float width)
        {
            float available = width;
            if (showsVerticalBar)
                available -= verticalBarStyle.fixedWidth + verticalBarStyle.margin.left;
            if (canScrollHorizontally && available < contentMinWidth)
            {
                showsHorizontalBar = true;
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
                base.PlaceHorizontally(x, contentMinWidth);
                rect.width = width;
                viewWidth = contentMinWidth;
                return;
            }
            showsHorizontalBar = false;
            if (canScrollHorizontally)
            {
                minWidth = contentMinWidth;
                maxWidth = contentMaxWidth;
            }
            base.PlaceHorizontally(x, available);
            rect.width = width;
            viewWidth = available;
        }

        public override void ComputeHeight()
        {
            float givenMin = minHeight, givenMax = maxHeight;
            if (canScrollVertically)
                minHeight = maxHeight = 0;
            base.ComputeHeight();
            contentMinHeight = minHeight;
            contentMaxHeight = maxHeight;
            if (showsHorizontalBar)
            {
                float bar = horizontalBarStyle.fixedHeight + horizontalBarStyle.margin.top;
                minHeight += bar;
                maxHeight += bar;
            }
            if (canScrollVertically)
                LimitScrollingSize(ref minHeight, ref maxHeight, ref stretchHeight, givenMin, givenMax);
        }

        // A scrolling axis asks for little room unless its options gave it sizes.
        static void LimitScrollingSize(ref float min, ref float max, ref int stretch, float givenMin, float givenMax)
        {
            if (min > kMaxScrollingMinSize)
                min = kMaxScrollingMinSize;
            if (givenMin != 0)
                min = givenMin;
            if (givenMax != 0)
            {
                max = givenMax;
                stretch = 0;
            }
        }

        public override void PlaceVertically(float y, float height)
        {
            float available = height;
            if (showsHorizontalBar)
                available -= horizontalBarStyle.fixedHeight + horizontalBarStyle.margin.top;
            if (canScrollVertically && available < contentMinHeight)
            {
                if (!showsHorizontalBar && !showsVerticalBar)
                    MakeRoomForTheVerticalBar();
                float keptMin = minHeight, keptMax = maxHeight;
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
                base.PlaceVertically(y, contentMinHeight);
                minHeight = keptMin;
                maxHeight = keptMax;
                rect.height = height;
                viewHeight = contentMinHeight;
                return;
            }
            if (canScrollVertically)
            {
                minHeight = contentMinHeight;
                maxHeight = contentMaxHeight;
            }
            base.PlaceVertically(y, available);
            rect.height = height;
            viewHeight = available;
        }

        // The vertical bar now takes width: the content is placed again in what is left and
        // may wrap to a different height.
        void MakeRoomForTheVerticalBar()
        {
            viewWidth = rect.width - verticalBarStyle.fixedWidth - verticalBarStyle.margin.left;
            if (viewWidth < contentMinWidth)
                viewWidth = contentMinWidth;
            float width = rect.width;
            PlaceHorizontally(rect.x, viewWidth);
            ComputeHeight();
            rect.width = width;
        }
    }
}
