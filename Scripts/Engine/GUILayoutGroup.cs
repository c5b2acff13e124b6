using System;
using System.Collections.Generic;
using System.Text;

namespace VexelEngine
{
    // A group of the automatic layout: its children stacked top to bottom or left to right,
    // measured bottom-up and placed top-down. In events after the layout event the requests
    // walk the children with the cursor.
    internal class GUILayoutGroup : GUILayoutEntry
    {
        public List<GUILayoutEntry> children = new List<GUILayoutEntry>();
        // The margin the group shows its parent; a transparent group (no style) takes its
        // children's outer margins.
        public RectOffset ownMargin = new RectOffset();
        public bool isVertical = true;
        // Children placed from 0 rather than from the group's own position.
        public bool resetOrigin = false;
        public float spacing = 0;
        public bool isWindow = false;
        public int windowId = -1;
        public int cursor = 0;
        public int stretchCountX = 100;
        public int stretchCountY = 100;
        public bool heightOptionGiven = false;
        public bool widthOptionGiven = false;
        public float childrenMinWidth = 100;
        public float childrenMaxWidth = 100;
        public float childrenMinHeight = 100;
        public float childrenMaxHeight = 100;

        public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none) { }

        public GUILayoutGroup(GUIStyle style, GUILayoutOption[] options) : base(0, 0, 0, 0, style)
        {
            if (options != null)
                ApplyLayoutOptions(options);
            CopyMargin(style.margin);
        }

        void CopyMargin(RectOffset margin)
        {
            ownMargin.left = margin.left;
            ownMargin.right = margin.right;
            ownMargin.top = margin.top;
            ownMargin.bottom = margin.bottom;
        }

        public override RectOffset Margin
        {
            get { return ownMargin; }
        }

        public override void ApplyLayoutOptions(GUILayoutOption[] options)
        {
            if (options == null)
                return;
            base.ApplyLayoutOptions(options);
            foreach (GUILayoutOption option in options)
            {
                switch (option.kind)
                {
                    case GUILayoutOptionKind.FixedWidth:
                    case GUILayoutOptionKind.MinWidth:
                    case GUILayoutOptionKind.MaxWidth:
                        widthOptionGiven = true;
                        break;
                    case GUILayoutOptionKind.FixedHeight:
                    case GUILayoutOptionKind.MinHeight:
                    case GUILayoutOptionKind.MaxHeight:
                        heightOptionGiven = true;
                        break;
                    case GUILayoutOptionKind.Spacing:
                        spacing = (int)option.value;
                        break;
                }
            }
        }

        public override void ApplyStyle(GUIStyle style)
        {
            base.ApplyStyle(style);
            CopyMargin(style.margin);
        }

        bool IsSpace(GUILayoutEntry entry)
        {
            return ReferenceEquals(entry.Style, GUILayoutUtility.SpaceStyle);
        }

        // Whether the group keeps its own padding (else it is transparent to its children's
        // margins on that axis). The width tests the height option and the height the width
        // option.
        bool Padded(bool optionGiven)
        {
            return !ReferenceEquals(Style, GUIStyle.none) || optionGiven;
        }

        public void RewindCursor()
        {
            cursor = 0;
        }

        public Rect PeekEntry()
        {
            if (cursor < children.Count)
                return children[cursor].rect;
            throw WalkError();
        }

        public GUILayoutEntry NextEntry()
        {
            if (cursor < children.Count)
                return children[cursor++];
            throw WalkError();
        }

        ArgumentException WalkError()
        {
            return new ArgumentException(string.Format(
                "Layout request {0} in a group of {1} entries during {2}: the GUI asked for other rectangles than " +
                "in its layout event",
                cursor, children.Count, Event.current.rawType));
        }

        public Rect LastEntryRect()
        {
            if (cursor == 0)
            {
                Debug.LogError("The layout has handed out no rectangle yet");
                return kDummyRectangle;
            }
            if (cursor > children.Count)
            {
                Debug.LogError(string.Format("The layout's last rectangle {0} lies outside its group of {1} entries during {2}",
                                             cursor, children.Count, Event.current.type));
                return kDummyRectangle;
            }
            return children[cursor - 1].rect;
        }

        public void AddEntry(GUILayoutEntry entry)
        {
            children.Add(entry);
        }

        public override void ComputeWidth()
        {
            if (children.Count == 0)
            {
                minWidth = maxWidth = Style.padding.horizontal;
                return;
            }
            childrenMinWidth = childrenMaxWidth = 0;
            stretchCountX = 0;
            int leftMargin = 0, rightMargin = 0;
            bool first = true;
            if (isVertical)
            {
                foreach (GUILayoutEntry child in children)
                {
                    child.ComputeWidth();
                    RectOffset m = child.Margin;
                    if (!IsSpace(child))
                    {
                        if (first)
                        {
                            leftMargin = m.left;
                            rightMargin = m.right;
                            first = false;
                        }
                        else
                        {
                            leftMargin = Math.Min(m.left, leftMargin);
                            rightMargin = Math.Min(m.right, rightMargin);
                        }
                        childrenMinWidth = Mathf.Max(child.minWidth + m.horizontal, childrenMinWidth);
                        childrenMaxWidth = Mathf.Max(child.maxWidth + m.horizontal, childrenMaxWidth);
                    }
                    stretchCountX += child.stretchWidth;
                }
                childrenMinWidth -= leftMargin + rightMargin;
                childrenMaxWidth -= leftMargin + rightMargin;
            }
            else
            {
                int lastRight = 0;
                foreach (GUILayoutEntry child in children)
                {
                    child.ComputeWidth();
                    RectOffset m = child.Margin;
                    if (!IsSpace(child))
                    {
                        int between = first ? 0 : Math.Max(lastRight, m.left);
                        first = false;
                        childrenMinWidth += child.minWidth + spacing + between;
                        childrenMaxWidth += child.maxWidth + spacing + between;
                        lastRight = m.right;
                    }
                    else
                    {
                        childrenMinWidth += child.minWidth;
                        childrenMaxWidth += child.maxWidth;
                    }
                    stretchCountX += child.stretchWidth;
                }
                childrenMinWidth -= spacing;
                childrenMaxWidth -= spacing;
                leftMargin = children[0].Margin.left;
                rightMargin = lastRight;
            }

            float leftPad = 0, rightPad = 0;
            if (Padded(heightOptionGiven))
            {
                leftPad = Math.Max(Style.padding.left, leftMargin);
                rightPad = Math.Max(Style.padding.right, rightMargin);
            }
            else
            {
                ownMargin.left = leftMargin;
                ownMargin.right = rightMargin;
            }
            minWidth = Mathf.Max(minWidth, childrenMinWidth + leftPad + rightPad);
            if (maxWidth == 0)
            {
                stretchWidth += stretchCountX + (Style.stretchWidth ? 1 : 0);
                maxWidth = childrenMaxWidth + leftPad + rightPad;
            }
            else
            {
                stretchWidth = 0;
            }
            maxWidth = Mathf.Max(maxWidth, minWidth);
            if (Style.fixedWidth != 0)
            {
                minWidth = maxWidth = Style.fixedWidth;
                stretchWidth = 0;
            }
        }

        public override void PlaceHorizontally(float x, float width)
        {
            base.PlaceHorizontally(x, width);
            if (resetOrigin)
                x = 0;
            RectOffset padding = Style.padding;
            if (isVertical)
            {
                if (!ReferenceEquals(Style, GUIStyle.none))
                {
                    foreach (GUILayoutEntry child in children)
                    {
                        RectOffset m = child.Margin;
                        float l = Math.Max(m.left, padding.left);
                        float childX = x + l;
                        float childWidth = width - Math.Max(m.right, padding.right) - l;
                        PlaceAcross(child, childX, childWidth, true);
                    }
                }
                else
                {
                    float x0 = x - ownMargin.left;
                    float w0 = width + ownMargin.horizontal;
                    foreach (GUILayoutEntry child in children)
                    {
                        RectOffset m = child.Margin;
                        PlaceAcross(child, x0 + m.left, w0 - m.horizontal, true);
                    }
                }
                return;
            }

            if (!ReferenceEquals(Style, GUIStyle.none))
            {
                float leftPad = padding.left, rightPad = padding.right;
                if (children.Count != 0)
                {
                    leftPad = Math.Max(leftPad, children[0].Margin.left);
                    rightPad = Math.Max(rightPad, children[children.Count - 1].Margin.right);
                }
                x += leftPad;
                width -= leftPad + rightPad;
            }
            float available = width - spacing * (children.Count - 1);
            float t = 0;
            if (childrenMinWidth != childrenMaxWidth)
                t = Mathf.Clamp((available - childrenMinWidth) / (childrenMaxWidth - childrenMinWidth), 0, 1);
            float extra = 0;
            if (available > childrenMaxWidth && stretchCountX > 0)
                extra = (available - childrenMaxWidth) / stretchCountX;
            int lastRight = 0;
            bool first = true;
            foreach (GUILayoutEntry child in children)
            {
                float w = Mathf.Lerp(child.minWidth, child.maxWidth, t) + extra * child.stretchWidth;
                if (!IsSpace(child))
                {
                    int l = first ? 0 : child.Margin.left;
                    first = false;
                    x += Math.Max(lastRight, l);
                    lastRight = child.Margin.right;
                }
                child.PlaceHorizontally(Mathf.Round(x), Mathf.Round(w));
                x += w + spacing;
            }
        }

        // Places a child across the stacking direction: it takes the whole room when it
        // stretches, else the room clamped into its own range.
        static void PlaceAcross(GUILayoutEntry child, float position, float size, bool horizontally)
        {
            if (horizontally)
            {
                if (child.stretchWidth == 0)
                    size = Mathf.Clamp(size, child.minWidth, child.maxWidth);
                child.PlaceHorizontally(position, size);
            }
            else
            {
                if (child.stretchHeight == 0)
                    size = Mathf.Clamp(size, child.minHeight, child.maxHeight);
                child.PlaceVertically(position, size);
            }
        }

        public override void ComputeHeight()
        {
            if (children.Count == 0)
            {
                minHeight = maxHeight = Style.padding.vertical;
                return;
            }
            childrenMinHeight = childrenMaxHeight = 0;
            stretchCountY = 0;
            int topMargin = 0, bottomMargin = 0;
            bool first = true;
            if (isVertical)
            {
                int lastBottom = 0;
                foreach (GUILayoutEntry child in children)
                {
                    child.ComputeHeight();
                    RectOffset m = child.Margin;
                    if (!IsSpace(child))
                    {
                        int between = first ? 0 : Math.Max(lastBottom, m.top);
                        first = false;
                        childrenMinHeight += child.minHeight + spacing + between;
                        childrenMaxHeight += child.maxHeight + spacing + between;
                        lastBottom = m.bottom;
                    }
                    else
                    {
                        childrenMinHeight += child.minHeight;
                        childrenMaxHeight += child.maxHeight;
                    }
                    stretchCountY += child.stretchHeight;
                }
                childrenMinHeight -= spacing;
                childrenMaxHeight -= spacing;
                topMargin = children[0].Margin.top;
                bottomMargin = lastBottom;
            }
            else
            {
                foreach (GUILayoutEntry child in children)
                {
                    child.ComputeHeight();
                    RectOffset m = child.Margin;
                    if (!IsSpace(child))
                    {
                        if (first)
                        {
                            topMargin = m.top;
                            bottomMargin = m.bottom;
                            first = false;
                        }
                        else
                        {
                            topMargin = Math.Min(m.top, topMargin);
                            bottomMargin = Math.Min(m.bottom, bottomMargin);
                        }
                        childrenMinHeight = Mathf.Max(child.minHeight, childrenMinHeight);
                        childrenMaxHeight = Mathf.Max(child.maxHeight, childrenMaxHeight);
                    }
                    stretchCountY += child.stretchHeight;
                }
            }

            float topPad = 0, bottomPad = 0;
            if (Padded(widthOptionGiven))
            {
                topPad = Math.Max(Style.padding.top, topMargin);
                bottomPad = Math.Max(Style.padding.bottom, bottomMargin);
            }
            else
            {
                ownMargin.top = topMargin;
                ownMargin.bottom = bottomMargin;
            }
            minHeight = Mathf.Max(minHeight, childrenMinHeight + topPad + bottomPad);
            if (maxHeight == 0)
            {
                stretchHeight += stretchCountY + (Style.stretchHeight ? 1 : 0);
                maxHeight = childrenMaxHeight + topPad + bottomPad;
            }
            else
            {
                stretchHeight = 0;
            }
            maxHeight = Mathf.Max(maxHeight, minHeight);
            if (Style.fixedHeight != 0)
            {
                minHeight = maxHeight = Style.fixedHeight;
                stretchHeight = 0;
            }
        }

        public override void PlaceVertically(float y, float height)
        {
            base.PlaceVertically(y, height);
            if (children.Count == 0)
                return;
            if (resetOrigin)
                y = 0;
            RectOffset padding = Style.padding;
            if (!isVertical)
            {
                if (!ReferenceEquals(Style, GUIStyle.none))
                {
                    foreach (GUILayoutEntry child in children)
                    {
                        RectOffset m = child.Margin;
                        float t = Math.Max(m.top, padding.top);
                        PlaceAcross(child, y + t, height - Math.Max(m.bottom, padding.bottom) - t, false);
                    }
                }
                else
                {
                    float y0 = y - ownMargin.top;
                    float h0 = height + ownMargin.vertical;
                    foreach (GUILayoutEntry child in children)
                    {
                        RectOffset m = child.Margin;
                        PlaceAcross(child, y0 + m.top, h0 - m.vertical, false);
                    }
                }
                return;
            }

            if (!ReferenceEquals(Style, GUIStyle.none))
            {
                float topPad = Math.Max(padding.top, children[0].Margin.top);
                float bottomPad = Math.Max(padding.bottom, children[children.Count - 1].Margin.bottom);
                y += topPad;
                height -= topPad + bottomPad;
            }
            float available = height - spacing * (children.Count - 1);
            float share = 0;
            if (childrenMinHeight != childrenMaxHeight)
                share = Mathf.Clamp((available - childrenMinHeight) / (childrenMaxHeight - childrenMinHeight), 0, 1);
            float extra = 0;
            if (available > childrenMaxHeight && stretchCountY > 0)
                extra = (available - childrenMaxHeight) / stretchCountY;
            int lastBottom = 0;
            bool first = true;
            foreach (GUILayoutEntry child in children)
            {
                float h = Mathf.Lerp(child.minHeight, child.maxHeight, share) + extra * child.stretchHeight;
                if (!IsSpace(child))
                {
                    int top = first ? 0 : child.Margin.top;
                    first = false;
                    y += Math.Max(lastBottom, top);
                    lastBottom = child.Margin.bottom;
                }
                child.PlaceVertically(Mathf.Round(y), Mathf.Round(h));
                y += h + spacing;
            }
        }

        public override string ToString()
        {
            var text = new StringBuilder();
            text.Append(base.ToString()).Append(" [").Append(childrenMinHeight).Append("]\n");
            indentationLevel += 4;
            foreach (GUILayoutEntry child in children)
                text.Append(child).Append('\n');
            indentationLevel -= 4;
            text.Append(IndentText()).Append(']');
            return text.ToString();
        }
    }
}
