using System.Collections.Generic;
using System.Reflection;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class BoneFixtures
    {
        static void AddWorld(SkelBone bone)
        {
            Add(bone.worldX, bone.worldY, bone.worldA, bone.worldB, bone.worldC, bone.worldD, bone.worldAngle,
                bone.worldScaleX, bone.worldScaleY);
            Add(bone.worldMirrorX);
            Add(bone.worldMirrorY);
        }

        public static double[] WorldTransforms()
        {
            Begin();
            // A root in a mirrored instance.
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 10, 5, 90);
            root.scaleX = 2;
            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.mirrorX = true;
            AddWorld(skeleton.bones[0]);
            skeleton.RefreshWorldTransforms();
            AddWorld(skeleton.bones[0]);

            // Under a parent at 45 degrees scaled by 3: a child that keeps its own angle, one
            // that keeps its own scale, and one that inherits both.
            setup = new SkelSetup();
            root = SkeletonFactory.AddBone(setup, "root", null, 0, 0, 45);
            root.scaleX = root.scaleY = 3;
            SkelBoneSetup ownAngle = SkeletonFactory.AddBone(setup, "ownAngle", root, 3, 4, 30);
            ownAngle.takesParentAngle = false;
            SkelBoneSetup ownScale = SkeletonFactory.AddBone(setup, "ownScale", root, 3, 4, 30);
            ownScale.takesParentScale = false;
            SkelBoneSetup inherits = SkeletonFactory.AddBone(setup, "inherits", root, 3, 4, 30);
            foreach (SkelBoneSetup child in new[] {ownAngle, ownScale, inherits})
            {
                child.scaleX = 1.5f;
                child.scaleY = 0.5f;
            }
            skeleton = new SkelInstance(setup);
            skeleton.RefreshWorldTransforms();
            foreach (SkelBone bone in skeleton.bones)
                AddWorld(bone);

            // Flips: the instance's mirrorY, the root's mirrorX, a child's mirrorY.
            setup = new SkelSetup();
            root = SkeletonFactory.AddBone(setup, "root", null, 2, 3);
            root.mirrorX = true;
            SkeletonFactory.AddBone(setup, "child", root, 1, 0).mirrorY = true;
            skeleton = new SkelInstance(setup);
            skeleton.mirrorY = true;
            skeleton.RefreshWorldTransforms();
            foreach (SkelBone bone in skeleton.bones)
                AddWorld(bone);

            // The refresh starts from angle; ResetToSetup restores the local pose only.
            SkelBone flipped = skeleton.bones[1];
            flipped.solvedAngle = 77;
            skeleton.RefreshWorldTransforms();
            Add(flipped.solvedAngle);
            flipped.offsetX = 9;
            flipped.angle = 12;
            flipped.solvedAngle = 13;
            flipped.scaleX = flipped.scaleY = 4;
            flipped.mirrorX = true;
            flipped.mirrorY = false;
            flipped.ResetToSetup();
            Add(flipped.offsetX, flipped.offsetY, flipped.angle, flipped.solvedAngle, flipped.scaleX, flipped.scaleY);
            Add(flipped.mirrorX);
            Add(flipped.mirrorY);
            Add(flipped.worldX);
            Add(flipped.children.Count + skeleton.bones[0].children.Count);
            Add(skeleton.bones[0].children[0] == flipped && flipped.parent == skeleton.bones[0]);
            return End();
        }

        // BoneToWorld of (3, -1) and back, per case by WorldToBone and by the rule that swaps
        // the signs of the diagonal for a single flip (which inverts only uniform scale).
        public static double[] WorldToBone()
        {
            Begin();
            float[][] cases = {
                // scaleX, scaleY, angle, mirrorX, mirrorY
                new float[] {2, 1, 30, 0, 0},
                new float[] {2, 2, 30, 0, 0},
                new float[] {2, 2, 30, 1, 0},
                new float[] {2, 2, 30, 0, 1},
                new float[] {2, 2, 30, 1, 1},
            };
            foreach (float[] c in cases)
            {
                SkelSetup setup = new SkelSetup();
                SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 4, -6, c[2]);
                root.scaleX = c[0];
                root.scaleY = c[1];
                root.mirrorX = c[3] != 0;
                root.mirrorY = c[4] != 0;
                SkelInstance skeleton = new SkelInstance(setup);
                skeleton.RefreshWorldTransforms();
                SkelBone bone = skeleton.bones[0];
                float wx, wy, x, y;
                bone.BoneToWorld(3, -1, out wx, out wy);
                bone.WorldToBone(wx, wy, out x, out y);
                Add(x, y);
                SwappedDiagonalWorldToBone(bone, wx, wy, out x, out y);
                Add(x, y);
            }

            // A bone scaled to zero: non-finite coordinates, nothing raised.
            SkelSetup flat = new SkelSetup();
            SkeletonFactory.AddBone(flat, "root", null).scaleX = 0;
            SkelInstance flattened = new SkelInstance(flat);
            flattened.RefreshWorldTransforms();
            float fx, fy;
            flattened.bones[0].WorldToBone(1, 1, out fx, out fy);
            Add(float.IsNaN(fx) || float.IsInfinity(fx));
            return End();
        }

        static void SwappedDiagonalWorldToBone(SkelBone bone, float worldX, float worldY, out float x, out float y)
        {
            float dx = worldX - bone.worldX;
            float dy = worldY - bone.worldY;
            float a = bone.worldA, b = bone.worldB, c = bone.worldC, d = bone.worldD;
            if (bone.worldMirrorX != bone.worldMirrorY)
            {
                a = -a;
                d = -d;
            }
            float inverse = 1 / (a * d - b * c);
            x = dx * a * inverse - dy * b * inverse;
            y = dy * d * inverse - dx * c * inverse;
        }

        static readonly FieldInfo s_UpdateGroups =
            typeof(SkelInstance).GetField("m_UpdateGroups", BindingFlags.NonPublic | BindingFlags.Instance);

        // The plan as the group count, then per group its size and its bones' indices.
        static void AddGroups(SkelInstance skeleton)
        {
            SkelBone[][] groups = (SkelBone[][])s_UpdateGroups.GetValue(skeleton);
            Add(groups.Length);
            foreach (SkelBone[] group in groups)
            {
                Add(group.Length);
                foreach (SkelBone bone in group)
                    Add(skeleton.bones.IndexOf(bone));
            }
        }

        public static double[] UpdateGroups()
        {
            Begin();
            // The chain 0-1-2-3-4 with one constraint on (1, 2).
            SkelSetup setup = SkeletonFactory.Chain(5, 10);
            SkeletonFactory.AddReach(setup, "reach", setup.boneSetups[4], setup.boneSetups[1], setup.boneSetups[2]);
            SkelInstance skeleton = new SkelInstance(setup);
            AddGroups(skeleton);
            // Without the constraint, after a rebuild: one group.
            skeleton.reachConstraints.Clear();
            skeleton.RebuildUpdateGroups();
            AddGroups(skeleton);

            // The chain 0-..-5 with constraints on (1, 2) and on 3: a bone is placed by its
            // nearest ancestor-or-self on a chain.
            setup = SkeletonFactory.Chain(6, 10);
            List<SkelBoneSetup> bones = setup.boneSetups;
            SkeletonFactory.AddReach(setup, "pair", bones[5], bones[1], bones[2]);
            SkeletonFactory.AddReach(setup, "one", bones[5], bones[3]);
            AddGroups(new SkelInstance(setup));
            // Two constraints on the same bone: the first in list order places it.
            setup = SkeletonFactory.Chain(3, 10);
            SkeletonFactory.AddReach(setup, "first", setup.boneSetups[0], setup.boneSetups[2]);
            SkeletonFactory.AddReach(setup, "second", setup.boneSetups[0], setup.boneSetups[1], setup.boneSetups[2]);
            AddGroups(new SkelInstance(setup));

            // No bones: one empty group, no root, and a refresh that does nothing.
            SkelInstance empty = new SkelInstance(new SkelSetup());
            AddGroups(empty);
            Add(empty.RootBone == null);
            empty.RefreshWorldTransforms();
            return End();
        }

        // Two one-bone constraints, the second on a child of the first's bone, each aiming at
        // its own target: each solve reads world values that only the group before it made.
        static SkelInstance TwoReaches()
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 1, 2, 10);
            SkelBoneSetup upper = SkeletonFactory.AddBone(setup, "upper", root, 10, 0, 20);
            SkelBoneSetup lower = SkeletonFactory.AddBone(setup, "lower", upper, 10, 0, -30);
            SkeletonFactory.AddBone(setup, "tip", lower, 10, 0, 5);
            SkelBoneSetup near = SkeletonFactory.AddBone(setup, "near", null, -5, 20);
            SkelBoneSetup far = SkeletonFactory.AddBone(setup, "far", null, 30, -10);
            SkeletonFactory.AddReach(setup, "upperReach", near, upper);
            SkeletonFactory.AddReach(setup, "lowerReach", far, lower);
            return new SkelInstance(setup);
        }

        static bool SamePose(SkelInstance a, SkelInstance b)
        {
            for (int i = 0; i < a.bones.Count; ++i)
            {
                SkelBone x = a.bones[i], y = b.bones[i];
                if (x.solvedAngle != y.solvedAngle || x.worldX != y.worldX || x.worldY != y.worldY ||
                    x.worldA != y.worldA || x.worldB != y.worldB || x.worldC != y.worldC || x.worldD != y.worldD)
                    return false;
            }
            return true;
        }

        static void RefreshGroup(SkelInstance skeleton, SkelBone[] group)
        {
            foreach (SkelBone bone in group)
                bone.RefreshWorldTransform();
        }

        // RefreshWorldTransforms against the same steps taken by hand: g0, solve 0, g1,
        // solve 1, g2 matches exactly; solving each constraint before its group does not.
        public static double[] RefreshOrder()
        {
            Begin();
            SkelInstance refreshed = TwoReaches();
            refreshed.RefreshWorldTransforms();

            SkelInstance byHand = TwoReaches();
            SkelBone[][] groups = (SkelBone[][])s_UpdateGroups.GetValue(byHand);
            Add(groups.Length);
            RefreshGroup(byHand, groups[0]);
            byHand.reachConstraints[0].Solve();
            RefreshGroup(byHand, groups[1]);
            byHand.reachConstraints[1].Solve();
            RefreshGroup(byHand, groups[2]);
            Add(SamePose(refreshed, byHand));

            SkelInstance early = TwoReaches();
            groups = (SkelBone[][])s_UpdateGroups.GetValue(early);
            RefreshGroup(early, groups[0]);
            early.reachConstraints[0].Solve();
            early.reachConstraints[1].Solve();
            RefreshGroup(early, groups[1]);
            RefreshGroup(early, groups[2]);
            Add(SamePose(refreshed, early));

            // A second refresh gives the same pose: every solve starts from angle again.
            refreshed.RefreshWorldTransforms();
            Add(SamePose(refreshed, byHand));
            return End();
        }
    }
}
