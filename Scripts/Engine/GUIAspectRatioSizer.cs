namespace VexelEngine
{
    // A layout entry whose height follows the width it gets.
    internal sealed class GUIAspectRatioSizer : GUILayoutEntry
    {
        // Width divided by height.
        readonly float aspect;

        public GUIAspectRatioSizer(float aspect, GUILayoutOption[] options) : base(0, 0, 0, 0, GUIStyle.none)
        {
            this.aspect = aspect;
            ApplyLayoutOptions(options);
        }

        public override void ComputeHeight()
        {
            minHeight = maxHeight = rect.width / aspect;
        }
    }
}
