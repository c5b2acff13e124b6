namespace Rig
{
    // A textured mesh whose vertices are weighted over several bones of the instance.
    public class WeightedMeshAttachment : TexturedMeshAttachment
    {
        // Per vertex: a count k, then k indices into the instance's bones.
        public int[] boneRefs;
        // Per (vertex, bone) pair in boneRefs order: the vertex in that bone's space (x, y)
        // and the weight.
        public float[] boneWeights;

        public WeightedMeshAttachment(string name) : base(name)
        {
        }

        // Two floats per vertex into output, with the skeleton position. Any deform count
        // other than 0 switches the deform on: two offsets per (vertex, bone) pair, added in
        // that bone's space. Every index in boneRefs must name a bone of the instance.
        public void FillWorldVertices(SkelSlot slot, float[] output)
        {
            SkelInstance skeleton = slot.bone.skeleton;
            SkelBone[] bones = skeleton.m_BoneArray;
            // Rounded values held in doubles: the runtime keeps a float local in memory, a double
            // one in a register.
            double originX = skeleton.originX;
            double originY = skeleton.originY;
            int[] refs = boneRefs;
            float[] weights = boneWeights;
            float[] deform = slot.deformCount != 0 ? slot.deformVertices : null;
            int weight = 0;
            int offset = 0;
            int written = 0;
            for (int v = 0; v < refs.Length;)
            {
                int end = v + 1 + refs[v];
                double worldX = 0;
                double worldY = 0;
                for (++v; v < end; ++v, weight += 3, offset += 2)
                {
                    SkelBone bone = bones[refs[v]];
                    double x = weights[weight];
                    double y = weights[weight + 1];
                    double w = weights[weight + 2];
                    if (deform != null)
                    {
                        x = (float)(x + deform[offset]);
                        y = (float)(y + deform[offset + 1]);
                    }
                    worldX = (float)(worldX + (x * bone.m_WorldA + y * bone.m_WorldB + bone.m_WorldX) * w);
                    worldY = (float)(worldY + (x * bone.m_WorldC + y * bone.m_WorldD + bone.m_WorldY) * w);
                }
                output[written] = (float)(worldX + originX);
                output[written + 1] = (float)(worldY + originY);
                written += 2;
            }
        }
    }
}
