using VexelEngine;

namespace BindingTests
{
    public static class Occlusion
    {
        public static string Area(OcclusionArea area)
        {
            Vector3 before = area.size;
            area.center = new Vector3(1, 2, 3);
            area.size = new Vector3(-4, 0, 5);
            return before.x + " | " + area.center.x + "," + area.center.y + "," + area.center.z + " " + area.size.x +
                   "," + area.size.y + "," + area.size.z;
        }

        public static string SetOpen(OcclusionPortal portal, bool open)
        {
            portal.open = open;
            return portal.open.ToString();
        }
    }
}
