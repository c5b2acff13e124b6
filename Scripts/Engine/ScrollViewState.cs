namespace VexelEngine
{
    // One scroll view's state, kept under its control ID between GUI calls: it carries wheel
    // steps and scroll-to requests into the next begin.
    internal sealed class ScrollViewState
    {
        // The screen rectangle of the last begin.
        public Rect position;
        // The part of the view rectangle that shows, before scrolling.
        public Rect visibleRect;
        public Rect viewRect;
        public Vector2 scrollPosition;
        // The state moved the scroll position itself; the next begin hands it to the script.
        public bool apply;

        // Decides which bars the view needs, draws the background and runs the bars; the clip
        // loses the room the bars take.
        public Vector2 DoBars(ref Rect clip, bool needsHorizontal, bool needsVertical, GUIStyle horizontalScrollbar,
                              GUIStyle verticalScrollbar, GUIStyle background)
        {
            Vector2 scroll = scrollPosition;
            if (needsHorizontal || viewRect.width > clip.width)
                TakeHorizontalBarRoom(ref clip, ref needsHorizontal, horizontalScrollbar);
            if (needsVertical || viewRect.height > clip.height)
            {
                visibleRect.width = position.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
                clip.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                needsVertical = true;
                // The vertical bar took width the view needed.
                if (!needsHorizontal && viewRect.width > clip.width)
                    TakeHorizontalBarRoom(ref clip, ref needsHorizontal, horizontalScrollbar);
            }
            if (Event.current.type == EventType.Repaint && !ReferenceEquals(background, GUIStyle.none))
                background.Draw(position, position.Contains(Event.current.mousePosition), false,
                                needsHorizontal && needsVertical, false);

            if (needsHorizontal && !ReferenceEquals(horizontalScrollbar, GUIStyle.none))
            {
                scroll.x = GUI.HorizontalScrollbar(
                    new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight, clip.width,
                             horizontalScrollbar.fixedHeight),
                    scroll.x, clip.width, 0, viewRect.width, horizontalScrollbar);
            }
            else
            {
                GUI.TakeScrollbarIDs();
                scroll.x = ReferenceEquals(horizontalScrollbar, GUIStyle.none)
                    ? Mathf.Clamp(scroll.x, 0, Mathf.Max(viewRect.width - position.width, 0))
                    : 0;
            }
            if (needsVertical && !ReferenceEquals(verticalScrollbar, GUIStyle.none))
            {
                scroll.y = GUI.VerticalScrollbar(
                    new Rect(clip.xMax + verticalScrollbar.margin.left, clip.y, verticalScrollbar.fixedWidth,
                             clip.height),
                    scroll.y, clip.height, 0, viewRect.height, verticalScrollbar);
            }
            else
            {
                GUI.TakeScrollbarIDs();
                scroll.y = ReferenceEquals(verticalScrollbar, GUIStyle.none)
                    ? Mathf.Clamp(scroll.y, 0, Mathf.Max(viewRect.height - position.height, 0))
                    : 0;
            }
            return scroll;
        }

        void TakeHorizontalBarRoom(ref Rect clip, ref bool needsHorizontal, GUIStyle horizontalScrollbar)
        {
            float room = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            visibleRect.height = position.height - room;
            clip.height -= room;
            needsHorizontal = true;
        }

        // Moves the scroll position towards showing the rectangle (view coordinates), at most
        // maxDelta pixels; true while it is not yet visible. A maxDelta of 0 moves nothing.
        public bool ScrollTowards(Rect r, float maxDelta)
        {
            Vector2 delta = ScrollNeededToReveal(r);
            if (delta.sqrMagnitude < 0.0001f)
                return false;
            if (maxDelta == 0)
                return true;
            if (delta.magnitude > maxDelta)
                delta = delta.normalized * maxDelta;
            scrollPosition += delta;
            apply = true;
            return true;
        }

        Vector2 ScrollNeededToReveal(Rect r)
        {
            Rect visible = visibleRect;
            visible.x += scrollPosition.x;
            visible.y += scrollPosition.y;
            // What cannot be shown whole is centred and cut to what can.
            if (r.width > visibleRect.width)
            {
                r.x += (r.width - visibleRect.width) * 0.5f;
                r.width = visibleRect.width;
            }
            if (r.height > visibleRect.height)
            {
                r.y += (r.height - visibleRect.height) * 0.5f;
                r.height = visibleRect.height;
            }
            Vector2 delta = Vector2.zero;
            if (r.xMax > visible.xMax)
                delta.x += r.xMax - visible.xMax;
            else if (r.xMin < visible.xMin)
                delta.x -= visible.xMin - r.xMin;
            if (r.yMax > visible.yMax)
                delta.y += r.yMax - visible.yMax;
            else if (r.yMin < visible.yMin)
                delta.y -= visible.yMin - r.yMin;
            Rect view = viewRect;
            delta.x = Mathf.Clamp(delta.x, view.xMin - scrollPosition.x,
                                  Mathf.Max(view.width, visibleRect.width) + view.xMin - visibleRect.width -
                                      scrollPosition.x);
            delta.y = Mathf.Clamp(delta.y, view.yMin - scrollPosition.y,
                                  Mathf.Max(view.height, visibleRect.height) + view.yMin - visibleRect.height -
                                      scrollPosition.y);
            return delta;
        }
    }
}
