namespace Rig
{
    // One hit polygon in world space, reused across refreshes of the hit bounds.
    public class HitPolygon
    {
        // x, y pairs; may be longer than needed.
        public float[] coords = new float[16];
        // The valid floats of coords: twice the number of vertices.
        public int coordCount;
    }
}
