using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class HelperFixtures
    {
        public static double[] Setters()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 1, 1);
            SkeletonFactory.AddSlot(setup, "body", root);
            SkelInstance skeleton = new SkelInstance(setup);
            SkelSlot slot = skeleton.slots[0];

            RigHelpers.SetTint(slot, new Color32(255, 51, 0, 102));
            Add(slot.tintR);
            Add(Mathf.Abs(slot.tintG - 0.2f) < 1e-6f);
            Add(slot.tintB);
            Add(Mathf.Abs(slot.tintA - 0.4f) < 1e-6f);
            QuadAttachment quad = SkeletonFactory.Quad("q", 1, 1);
            RigHelpers.SetTint(quad, new Color(0.25f, 0.5f, 0.75f, 1));
            Add(quad.tintR, quad.tintG, quad.tintB, quad.tintA);
            WeightedMeshAttachment weighted = new WeightedMeshAttachment("w");
            RigHelpers.SetTint(weighted, new Color32(0, 0, 255, 255));
            Add(weighted.tintB);

            SkelBone bone = skeleton.bones[0];
            RigHelpers.SetLocalOffset(bone, new Vector3(4, 5, 6));
            Add(bone.offsetX, bone.offsetY);
            return End();
        }
    }
}
