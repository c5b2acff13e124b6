using VexelEngine;

namespace CoreBindingTests
{
    // LayerMask over the built-in layer names and layer 31 named by the test.
    public static class LayerMaskCases
    {
        public static string[] Names()
        {
            LayerMask top = int.MinValue;
            LayerMask all = -1;
            return new string[] {
                "[" + LayerMask.LayerToName(32) + "]",
                "[" + LayerMask.LayerToName(-1) + "]",
                "[" + LayerMask.LayerToName(3) + "]",
                LayerMask.LayerToName(4),
                LayerMask.NameToLayer("Water").ToString(),
                LayerMask.NameToLayer("water").ToString(),
                LayerMask.MaskFromNames("Default").ToString(),
                LayerMask.MaskFromNames("nothing").ToString(),
                LayerMask.MaskFromNames("Water", "nothing", "Last").ToString("X8"),
                ((int)top).ToString("X8") + " " + top.value.ToString("X8"),
                ((int)all).ToString("X8"),
            };
        }
    }
}
