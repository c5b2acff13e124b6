namespace Rig
{
    // An invisible polygon on its slot's bone, used by the hit bounds.
    public class HitPolygonAttachment : Attachment
    {
        // Bone-local x, y pairs; null until the loader sets it.
        public float[] polygonVertices;

        public HitPolygonAttachment(string name) : base(name)
        {
        }

        // The polygon in world space, with the skeleton position; output is as long as
        // polygonVertices.
        public void FillWorldVertices(SkelBone bone, float[] output)
        {
            bone.FillWorldPairs(polygonVertices, polygonVertices.Length, output);
        }
    }
}
