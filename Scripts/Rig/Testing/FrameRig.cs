using Rig;

namespace RigTesting
{
    // A character-sized skeleton and one frame of the work a renderer and a hit test do on it:
    // 60 bones in a tree of three children per bone, two reach constraints (a parent and its
    // child, and a single bone), 40 slots: 30 quads, one 200-vertex mesh weighted over two
    // bones per vertex, 3 hit polygons of 8 vertices and 6 empty slots. Every value follows
    // from the indices, so a native transcription builds the same data.
    public sealed class FrameRig
    {
        public const int BoneCount = 60;
        public const int SlotCount = 40;
        public const int QuadCount = 30;
        public const int WeightedVertexCount = 200;
        public const int PolygonCount = 3;
        public const int PolygonVertexCount = 8;
        // World vertices one frame fills: the quads' corners and the weighted mesh.
        public const int VerticesPerFrame = QuadCount * 4 + WeightedVertexCount;

        public readonly SkelInstance skeleton;
        public readonly SkelHitBounds hitBounds = new SkelHitBounds();
        readonly QuadAttachment[] m_Quads = new QuadAttachment[QuadCount];
        readonly SkelBone[] m_QuadBones = new SkelBone[QuadCount];
        readonly float[][] m_QuadVertices = new float[QuadCount][];
        readonly WeightedMeshAttachment m_Weighted;
        readonly SkelSlot m_WeightedSlot;
        readonly float[] m_WeightedVertices = new float[WeightedVertexCount * 2];

        public static int ParentOf(int bone)
        {
            return (bone - 1) / 3;
        }

        public static int BoneOfSlot(int slot)
        {
            return (slot * 3 + 1) % BoneCount;
        }

        public FrameRig()
        {
            SkelSetup setup = new SkelSetup();
            for (int i = 0; i < BoneCount; ++i)
            {
                SkelBoneSetup parent = i == 0 ? null : setup.boneSetups[ParentOf(i)];
                SkelBoneSetup bone = SkeletonFactory.AddBone(setup, "bone" + i, parent, 10 + i % 7, i % 5 - 2,
                                                             (i * 37) % 360 - 180);
                bone.scaleX = 1 + (i % 3) * 0.125f;
                bone.scaleY = 1 - (i % 4) * 0.0625f;
                bone.boneLength = 12;
                bone.takesParentScale = i % 11 != 0;
            }
            for (int j = 0; j < SlotCount; ++j)
                SkeletonFactory.AddSlot(setup, "slot" + j, setup.boneSetups[BoneOfSlot(j)]);
            SkeletonFactory.AddReach(setup, "pair", setup.boneSetups[59], setup.boneSetups[1], setup.boneSetups[4]);
            SkeletonFactory.AddReach(setup, "one", setup.boneSetups[58], setup.boneSetups[7]);
            skeleton = new SkelInstance(setup);
            skeleton.originX = 100;
            skeleton.originY = -50;

            for (int j = 0; j < QuadCount; ++j)
            {
                QuadAttachment quad = SkeletonFactory.Quad("quad" + j, 20 + j, 10 + j, j, -j, j * 10);
                m_Quads[j] = quad;
                m_QuadBones[j] = skeleton.slots[j].bone;
                m_QuadVertices[j] = new float[8];
                skeleton.slots[j].shownAttachment = quad;
            }

            float[][] influences = new float[WeightedVertexCount][];
            for (int v = 0; v < WeightedVertexCount; ++v)
            {
                influences[v] = new float[] {
                    v % BoneCount, v % 10, v / 10 * 0.5f, 0.25f, (v * 7 + 3) % BoneCount, -(v % 10), v / 10, 0.75f,
                };
            }
            m_Weighted = SkeletonFactory.WeightedMesh("weighted", influences);
            m_WeightedSlot = skeleton.slots[QuadCount];
            m_WeightedSlot.shownAttachment = m_Weighted;

            for (int p = 0; p < PolygonCount; ++p)
            {
                float[] vertices = new float[PolygonVertexCount * 2];
                for (int k = 0; k < PolygonVertexCount; ++k)
                {
                    vertices[2 * k] = (k % 4 - 1.5f) * (p + 2);
                    vertices[2 * k + 1] = (k / 4 * 2 - 1) * (k % 2 + 1) * (p + 1);
                }
                skeleton.slots[QuadCount + 1 + p].shownAttachment = SkeletonFactory.Polygon("hit" + p, vertices);
            }
        }

        // One frame: world transforms, the quads' and the weighted mesh's world vertices, and
        // the hit bounds with their box.
        public void Frame()
        {
            skeleton.RefreshWorldTransforms();
            for (int j = 0; j < QuadCount; ++j)
                m_Quads[j].FillWorldVertices(m_QuadBones[j], m_QuadVertices[j]);
            m_Weighted.FillWorldVertices(m_WeightedSlot, m_WeightedVertices);
            hitBounds.Refresh(skeleton, true);
        }

        // The sum of every value the last frame wrote, in a fixed order: the same data and
        // kernels give the same sum to the last bit.
        public double Checksum()
        {
            double sum = 0;
            foreach (SkelBone bone in skeleton.bones)
                sum += (double)bone.worldA + bone.worldB + bone.worldC + bone.worldD + bone.worldX + bone.worldY;
            foreach (float[] corners in m_QuadVertices)
            {
                foreach (float value in corners)
                    sum += value;
            }
            foreach (float value in m_WeightedVertices)
                sum += value;
            foreach (HitPolygon polygon in hitBounds.hitPolygons)
            {
                for (int i = 0; i < polygon.coordCount; ++i)
                    sum += polygon.coords[i];
            }
            return sum + hitBounds.minX + hitBounds.minY + hitBounds.maxX + hitBounds.maxY;
        }
    }
}
