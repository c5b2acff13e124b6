// How a panel clips its widgets. Every mode but NoClip clips: 1 and 2 cull the widgets outside
// the region without clipping in the shader, SoftClip also fades the region's border, and
// ConstrainOnly keeps the region for constraining alone.
public enum PanelClipMode
{
    NoClip = 0,
    SoftClip = 3,
    ConstrainOnly = 4,
}
