namespace VexelEngine
{
    // A layout entry whose height follows the width it gets.
    internal sealed class GUIAspectRatioSizer : GUILayoutEntry
    {
        // Width divided by height; 0 for one that gives no height (not positive or NaN).
        readonly float aspect;

        public GUIAspectRatioSizer(float aspect, GUILayoutOption[] options) : base(0, 0, 0, 0, GUIStyle.none)
        {
            if (aspect > 0)
            {
                this.aspect = aspect;
            }
            else
            {
                // Dividing by it would make the height infinite, negative or NaN.
                Debug.LogWarning("Aspect ratio " + aspect.ToString(System.Globalization.CultureInfo.InvariantCulture) +
                                 " is not positive: the entry gets height 0");
            }
            ApplyLayoutOptions(options);
        }

        public override void ComputeHeight()
        {
            minHeight = maxHeight = aspect > 0 ? rect.width / aspect : 0;
        }
    }
}
