namespace VexelEngine
{
    // A layout entry of wrapped content: its width from the content's narrowest and widest
    // forms, its height measured at the width it was placed at.
    internal sealed class GUIWordWrapSizer : GUILayoutEntry
    {
        readonly GUIContent content;
        readonly float presetMinHeight;
        readonly float presetMaxHeight;

        public GUIWordWrapSizer(GUIStyle style, GUIContent content, GUILayoutOption[] options)
            : base(0, 0, 0, 0, style)
        {
            this.content = new GUIContent(content);
            ApplyLayoutOptions(options);
            presetMinHeight = minHeight;
            presetMaxHeight = maxHeight;
        }

        public override void ComputeWidth()
        {
            if (minWidth != 0 && maxWidth != 0)
                return;
            float min, max;
            Style.CalcMinMaxWidth(content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }

        // Runs after the horizontal placement: rect.width is known.
        public override void ComputeHeight()
        {
            if (presetMinHeight != 0 && presetMaxHeight != 0)
                return;
            float height = Style.CalcHeight(content, rect.width);
            minHeight = presetMinHeight == 0 ? height : presetMinHeight;
            maxHeight = presetMaxHeight == 0 ? height : presetMaxHeight;
        }
    }
}
