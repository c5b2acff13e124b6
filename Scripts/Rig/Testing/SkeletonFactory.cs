using System.Collections.Generic;
using Rig;

namespace RigTesting
{
    // Skeletons built in code for tests and benchmarks, the way the file loader builds them:
    // bone setups parent-first, slots in rest drawing order, attachments filed in sets.
    public static class SkeletonFactory
    {
        public static SkelBoneSetup AddBone(SkelSetup setup, string name, SkelBoneSetup parent, float x = 0,
                                            float y = 0, float angle = 0)
        {
            SkelBoneSetup bone = new SkelBoneSetup(name, parent);
            bone.offsetX = x;
            bone.offsetY = y;
            bone.angle = angle;
            setup.boneSetups.Add(bone);
            return bone;
        }

        // Bones "b0" to "b<count - 1>", each the parent of the next, which sits at (length, 0)
        // along it; every bone is length long.
        public static SkelSetup Chain(int count, float length)
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup parent = null;
            for (int i = 0; i < count; ++i)
            {
                parent = AddBone(setup, "b" + i, parent, i == 0 ? 0 : length);
                parent.boneLength = length;
            }
            return setup;
        }

        public static SkelSlotSetup AddSlot(SkelSetup setup, string name, SkelBoneSetup bone,
                                            string restAttachment = null)
        {
            SkelSlotSetup slot = new SkelSlotSetup(name, bone);
            slot.setupAttachmentName = restAttachment;
            setup.slotSetups.Add(slot);
            return slot;
        }

        // A constraint turning bones (one, or a parent and its child) toward target.
        public static ReachConstraintSetup AddReach(SkelSetup setup, string name, SkelBoneSetup target,
                                                    params SkelBoneSetup[] bones)
        {
            ReachConstraintSetup reach = new ReachConstraintSetup(name);
            reach.boneSetups.AddRange(bones);
            reach.targetSetup = target;
            setup.reachSetups.Add(reach);
            return reach;
        }

        // The set of that name, made and added to the setup when it has none.
        public static AttachmentSet Set(SkelSetup setup, string name)
        {
            AttachmentSet set = setup.AttachmentSetNamed(name);
            if (set == null)
            {
                set = new AttachmentSet(name);
                setup.attachmentSets.Add(set);
            }
            return set;
        }

        // A width x height quad whose piece fills its whole source image, corner offsets made.
        public static QuadAttachment Quad(string name, float width, float height, float x = 0, float y = 0,
                                          float angle = 0)
        {
            QuadAttachment quad = new QuadAttachment(name);
            quad.width = width;
            quad.height = height;
            quad.localX = x;
            quad.localY = y;
            quad.angle = angle;
            quad.pieceWidth = quad.pieceSourceWidth = width;
            quad.pieceHeight = quad.pieceSourceHeight = height;
            quad.SetCornerUVs(0, 0, 1, 1, false);
            quad.RefreshCornerOffsets();
            return quad;
        }

        public static HitPolygonAttachment Polygon(string name, params float[] vertices)
        {
            HitPolygonAttachment polygon = new HitPolygonAttachment(name);
            polygon.polygonVertices = vertices;
            return polygon;
        }

        public static MeshedAttachment Mesh(string name, params float[] vertices)
        {
            MeshedAttachment mesh = new MeshedAttachment(name);
            mesh.meshVertices = vertices;
            return mesh;
        }

        // A weighted mesh from per-vertex influences: each vertex lists (bone index, x, y,
        // weight) for every bone it follows.
        public static WeightedMeshAttachment WeightedMesh(string name, params float[][] influencesPerVertex)
        {
            List<int> refs = new List<int>();
            List<float> weights = new List<float>();
            foreach (float[] influences in influencesPerVertex)
            {
                refs.Add(influences.Length / 4);
                for (int i = 0; i + 3 < influences.Length; i += 4)
                {
                    refs.Add((int)influences[i]);
                    weights.Add(influences[i + 1]);
                    weights.Add(influences[i + 2]);
                    weights.Add(influences[i + 3]);
                }
            }
            WeightedMeshAttachment mesh = new WeightedMeshAttachment(name);
            mesh.boneRefs = refs.ToArray();
            mesh.boneWeights = weights.ToArray();
            return mesh;
        }
    }
}
