namespace VexelEngine
{
    // A slider's drag, kept between GUI calls under its control ID. The dragging flag outlives
    // a release until the next press; the drag also needs the hot control, so a stale flag
    // does nothing.
    internal sealed class SliderState
    {
        // Along the slider's axis, from its left or top edge.
        public float dragStartPos;
        public float dragStartValue;
        public bool isDragging;
    }
}
