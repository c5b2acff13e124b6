using System;

namespace VexelEngine
{
    // One slider call's inputs and all of its event handling. Along the axis means x and
    // width when horizontal, y and height when vertical; start may be greater than end.
    internal struct SliderHandler
    {
        readonly Rect position;
        readonly float currentValue;
        // The thumb's extent in value units: 0 for a plain slider, the visible amount for a
        // scrollbar.
        readonly float size;
        readonly float start;
        readonly float end;
        readonly GUIStyle slider;
        readonly GUIStyle thumb;
        readonly bool horiz;
        readonly int id;

        // The thumb's selection area is never smaller than this, so thin thumbs can be grabbed.
        const float kMinThumbSelectionSize = 12;
        // How much of the thumb a page movement moves.
        const float kPageFraction = 0.9f;

        public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                             GUIStyle thumb, bool horiz, int id)
        {
            this.position = position;
            this.currentValue = currentValue;
            this.size = size;
            this.start = start;
            this.end = end;
            this.slider = slider;
            this.thumb = thumb;
            this.horiz = horiz;
            this.id = id;
        }

        public float Handle()
        {
            if (slider == null || thumb == null)
                return currentValue;
            switch (CurrentEvent().GetTypeForControl(id))
            {
                case EventType.MouseDown:
                    return OnMouseDown();
                case EventType.MouseDrag:
                    return OnMouseDrag();
                case EventType.MouseUp:
                    return OnMouseUp();
                case EventType.Repaint:
                    return OnRepaint();
                default:
                    return currentValue;
            }
        }

        float OnMouseDown()
        {
            if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            GUI.scrollTroughSide = 0;
            GUIUtility.hotControl = id;
            CurrentEvent().Use();
            if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
            {
                StartDraggingWithValue(ClampedCurrentValue());
                return currentValue;
            }
            GUI.changed = true;
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.StartScrollRepeat();
                GUI.scrollTroughSide = CurrentScrollTroughSide();
                return PageMovementValue();
            }
            // A track too short to map the mouse to a value keeps the value where it is.
            float value = CanMapMouseToValue() ? ValueForCurrentMousePosition() : ClampedCurrentValue();
            StartDraggingWithValue(value);
            return Clamp(value);
        }

        float OnMouseDrag()
        {
            if (GUIUtility.hotControl != id)
                return currentValue;
            SliderState state = SliderState();
            if (!state.isDragging)
                return currentValue;
            GUI.changed = true;
            CurrentEvent().Use();
            if (!CanMapMouseToValue())
                return ClampedCurrentValue();
            float deltaPixels = MousePosition() - state.dragStartPos;
            return Clamp(state.dragStartValue + deltaPixels / PixelsPerValue());
        }

        float OnMouseUp()
        {
            if (GUIUtility.hotControl == id)
            {
                CurrentEvent().Use();
                GUIUtility.hotControl = 0;
            }
            return currentValue;
        }

        float OnRepaint()
        {
            slider.Draw(position, GUIContent.none, id);
            thumb.Draw(ThumbRect(), GUIContent.none, id);
            if (GUIUtility.hotControl != id || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
                return currentValue;
            if (ThumbRect().Contains(CurrentEvent().mousePosition))
            {
                // A page scroll ends when the thumb reaches the mouse.
                if (GUI.scrollTroughSide != 0)
                    GUIUtility.hotControl = 0;
                return currentValue;
            }
            GUI.InternalRepaintEditorWindow();
            if (GUI.repeatClock() < GUI.nextScrollStepTime)
                return currentValue;
            if (CurrentScrollTroughSide() != GUI.scrollTroughSide)
                return currentValue;
            GUI.nextScrollStepTime = GUI.repeatClock() + GUI.kRepeatDelay;
            if (SupportsPageMovements())
            {
                SliderState().isDragging = false;
                GUI.changed = true;
                return PageMovementValue();
            }
            return ClampedCurrentValue();
        }

        static Event CurrentEvent()
        {
            return Event.current;
        }

        SliderState SliderState()
        {
            return (SliderState)GUIUtility.GetControlStateObject(typeof(SliderState), id);
        }

        void StartDraggingWithValue(float dragStartValue)
        {
            SliderState state = SliderState();
            state.dragStartPos = MousePosition();
            state.dragStartValue = dragStartValue;
            state.isDragging = true;
        }

        bool IsEmptySlider()
        {
            return start == end;
        }

        bool SupportsPageMovements()
        {
            return size != 0 && GUI.usePageScrollbars;
        }

        float PageMovementValue()
        {
            float value = currentValue;
            int direction = start > end ? -1 : 1;
            if (MousePosition() > PageUpMovementBound())
                value += size * direction * kPageFraction;
            else
                value -= size * direction * kPageFraction;
            return Clamp(value);
        }

        float PageUpMovementBound()
        {
            Rect thumbRect = ThumbRect();
            return horiz ? thumbRect.xMax - position.x : thumbRect.yMax - position.y;
        }

        int CurrentScrollTroughSide()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            Rect thumbRect = ThumbRect();
            float near = horiz ? thumbRect.x : thumbRect.y;
            return near < (horiz ? mouse.x : mouse.y) ? 1 : -1;
        }

        float ValueForCurrentMousePosition()
        {
            Rect thumbRect = ThumbRect();
            float halfThumb = (horiz ? thumbRect.width : thumbRect.height) * 0.5f;
            return (MousePosition() - halfThumb) / PixelsPerValue() + start - size * 0.5f;
        }

        float Clamp(float value)
        {
            return Mathf.Clamp(value, MinValue(), MaxValue());
        }

        Rect ThumbSelectionRect()
        {
            Rect rect = ThumbRect();
            if (rect.width < kMinThumbSelectionSize)
            {
                rect.x -= (kMinThumbSelectionSize - rect.width) / 2;
                rect.width = kMinThumbSelectionSize;
            }
            if (rect.height < kMinThumbSelectionSize)
            {
                rect.y -= (kMinThumbSelectionSize - rect.height) / 2;
                rect.height = kMinThumbSelectionSize;
            }
            return rect;
        }

        float ClampedCurrentValue()
        {
            return Clamp(currentValue);
        }

        float MousePosition()
        {
            Vector2 mouse = CurrentEvent().mousePosition;
            return horiz ? mouse.x - position.x : mouse.y - position.y;
        }

        // The room the thumb travels in, in pixels.
        float TrackLength()
        {
            return horiz ? position.width - slider.padding.horizontal - ThumbSize()
                         : position.height - slider.padding.vertical - ThumbSize();
        }

        // Pixels per value unit; negative when end < start.
        float PixelsPerValue()
        {
            return TrackLength() / (end - start);
        }

        // A track no longer than the padding and the thumb maps every mouse position to the
        // same place: dividing by it would give infinities or NaN.
        bool CanMapMouseToValue()
        {
            float pixels = PixelsPerValue();
            return TrackLength() > 0 && !float.IsNaN(pixels) && !float.IsInfinity(pixels);
        }

        float ThumbSize()
        {
            if (horiz)
                return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
            return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
        }

        float MaxValue()
        {
            return Mathf.Max(start, end) - size;
        }

        float MinValue()
        {
            return Mathf.Min(start, end);
        }

        Rect ThumbRect()
        {
            RectOffset padding = slider.padding;
            float pixels = PixelsPerValue();
            float value = ClampedCurrentValue();
            bool forward = start < end;
            float offset = (forward ? value - start : value + size - start) * pixels;
            float extent = size * (forward ? pixels : -pixels) + ThumbSize();
            if (horiz)
                return new Rect(position.x + padding.left + offset, position.y + padding.top, extent,
                                position.height - padding.top - padding.bottom);
            return new Rect(position.x + padding.left, position.y + padding.top + offset,
                            position.width - padding.left - padding.right, extent);
        }
    }
}
