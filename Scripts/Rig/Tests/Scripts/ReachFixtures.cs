using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class ReachFixtures
    {
        // Bones b0 (the root) and b1 (at (10, 0) on it), both 10 long, reaching for the root
        // bone "target" at (x, y).
        static SkelInstance Arm(float x, float y, int bendSign = 1, float mix = 1)
        {
            SkelSetup setup = SkeletonFactory.Chain(2, 10);
            SkelBoneSetup target = SkeletonFactory.AddBone(setup, "target", null, x, y);
            ReachConstraintSetup reach =
                SkeletonFactory.AddReach(setup, "arm", target, setup.boneSetups[0], setup.boneSetups[1]);
            reach.bendSign = bendSign;
            reach.mix = mix;
            return new SkelInstance(setup);
        }

        // The solved angles, then the world position of b1's tip.
        static void AddArm(SkelInstance skeleton)
        {
            SkelBone upper = skeleton.bones[0], lower = skeleton.bones[1];
            float x, y;
            lower.BoneToWorld(10, 0, out x, out y);
            Add(upper.solvedAngle, lower.solvedAngle, x, y);
        }

        public static double[] TwoBones()
        {
            Begin();
            SkelInstance skeleton = Arm(10, 10);
            skeleton.RefreshWorldTransforms();
            AddArm(skeleton);
            Add(skeleton.bones[0].angle, skeleton.bones[1].angle);

            skeleton = Arm(10, 10, -1);
            skeleton.RefreshWorldTransforms();
            AddArm(skeleton);

            // Mix 0 keeps the animated angles.
            skeleton = Arm(10, 10, 1, 0);
            skeleton.bones[0].angle = 20;
            skeleton.bones[1].angle = -10;
            skeleton.RefreshWorldTransforms();
            AddArm(skeleton);

            // Out of reach: the chain straightens toward the target.
            skeleton = Arm(0, 30);
            skeleton.RefreshWorldTransforms();
            AddArm(skeleton);

            // The parent's rotation wraps by one turn at most: 400 to 40, 600 to 240.
            foreach (float animated in new[] {-310f, -510f})
            {
                skeleton = Arm(0, 30);
                skeleton.bones[0].angle = animated;
                skeleton.RefreshWorldTransforms();
                Add(skeleton.bones[0].solvedAngle);
            }

            // A child without length: only the child turns.
            skeleton = Arm(10, 10);
            skeleton.bones[1].angle = 5;
            skeleton.setup.boneSetups[1].boneLength = 0;
            skeleton.RefreshWorldTransforms();
            Add(skeleton.bones[0].solvedAngle, skeleton.bones[1].solvedAngle);
            return End();
        }

        public static double[] OneBone()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 1, 1, 30);
            SkelBoneSetup child = SkeletonFactory.AddBone(setup, "child", root, 2, 0, 10);
            SkelBoneSetup target = SkeletonFactory.AddBone(setup, "target", null, 2, 2);
            SkeletonFactory.AddReach(setup, "root", target, root);
            SkelInstance skeleton = new SkelInstance(setup);
            skeleton.RefreshWorldTransforms();
            SkelBone rootBone = skeleton.bones[0], childBone = skeleton.bones[1];
            // A root aims straight at the target.
            Add(rootBone.solvedAngle, rootBone.angle);

            // A child subtracts its parent's world angle, or not when it keeps its own angle.
            ReachConstraint.SolveOne(childBone, 10, 10, 1);
            Add(childBone.solvedAngle);
            child.takesParentAngle = false;
            ReachConstraint.SolveOne(childBone, 10, 10, 1);
            Add(childBone.solvedAngle);
            // Mix 0 writes the animated angle itself, 0.5 goes half way.
            ReachConstraint.SolveOne(childBone, 10, 10, 0);
            Add(childBone.solvedAngle);
            ReachConstraint.SolveOne(rootBone, 3, 1, 0.5f);
            Add(rootBone.solvedAngle);
            return End();
        }

        public static double[] Records()
        {
            Begin();
            SkelInstance skeleton = Arm(10, 10, -1, 0.25f);
            ReachConstraint arm = skeleton.reachConstraints[0];
            Add(arm.bendSign, arm.mix, arm.chain.Count);
            Add(arm.chain[0] == skeleton.bones[0] && arm.chain[1] == skeleton.bones[1] &&
                arm.target == skeleton.bones[2]);
            Add(arm.ToString() == "arm" && skeleton.ReachConstraintNamed("arm") == arm);
            arm.bendSign = 1;
            arm.mix = 0.75f;
            skeleton.ResetBonesToSetup();
            Add(arm.bendSign, arm.mix);

            // Bones the instance lacks leave empty places, and Solve then does nothing.
            SkelSetup other = new SkelSetup();
            SkelBoneSetup ghost = SkeletonFactory.AddBone(other, "ghost", null);
            ReachConstraintSetup missingBone = SkeletonFactory.AddReach(other, "missingBone", ghost, ghost);
            missingBone.targetSetup = skeleton.setup.boneSetups[2];
            ReachConstraintSetup missingTarget =
                SkeletonFactory.AddReach(other, "missingTarget", ghost, skeleton.setup.boneSetups[0]);
            skeleton.reachConstraints.Clear();
            skeleton.reachConstraints.Add(new ReachConstraint(missingBone, skeleton));
            skeleton.reachConstraints.Add(new ReachConstraint(missingTarget, skeleton));
            Add(skeleton.reachConstraints[0].chain[0] == null && skeleton.reachConstraints[1].target == null);
            skeleton.RebuildUpdateGroups();
            skeleton.bones[0].angle = 12;
            skeleton.RefreshWorldTransforms();
            Add(skeleton.bones[0].solvedAngle);
            return End();
        }
    }
}
