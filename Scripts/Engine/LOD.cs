using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One level of a LOD group: below this fraction of the screen's height the group moves
    // on to the next level; the renderers drawn at this one. Read as raw memory by the LOD
    // group's internal calls (a float, then the array reference at the next pointer boundary).
    [StructLayout(LayoutKind.Sequential)]
    public struct LOD
    {
        public float screenRelativeTransitionHeight;
        public Renderer[] renderers;

        public LOD(float screenRelativeTransitionHeight, Renderer[] renderers)
        {
            this.screenRelativeTransitionHeight = screenRelativeTransitionHeight;
            this.renderers = renderers;
        }
    }
}
