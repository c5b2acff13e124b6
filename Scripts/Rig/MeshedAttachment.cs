namespace Rig
{
    // A textured triangle mesh bound to its slot's bone.
    public class MeshedAttachment : TexturedMeshAttachment
    {
        // Bone-local x, y pairs, one per vertex.
        public float[] meshVertices;

        public MeshedAttachment(string name) : base(name)
        {
        }

        // The vertices in world space, with the skeleton position; output is as long as
        // meshVertices. The slot's deform replaces all bone-local positions, and only when
        // it is complete.
        public void FillWorldVertices(SkelSlot slot, float[] output)
        {
            float[] vertices = meshVertices;
            int count = vertices.Length;
            if (slot.deformCount == count)
                vertices = slot.deformVertices;
            slot.bone.FillWorldPairs(vertices, count, output);
        }
    }
}
