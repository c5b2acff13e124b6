using System;
using System.Collections.Generic;

namespace Rig
{
    // Turns one bone, or a parent and its child, so that the chain points at or reaches for a
    // target bone. The instance solves its constraints inside RefreshWorldTransforms; a
    // constraint writes only solvedAngle, which every refresh resets to angle, so its effect
    // lasts one refresh. mix blends from the animated pose (0) to the full solution (1).
    public class ReachConstraint
    {
        readonly ReachConstraintSetup m_Setup;
        readonly List<SkelBone> m_Chain;

        public ReachConstraintSetup setup { get { return m_Setup; } }
        // The instance's bones named like the setup's, in the same order. A name the
        // instance lacks leaves a null place, and Solve then does nothing.
        public List<SkelBone> chain { get { return m_Chain; } }
        public SkelBone target;
        // +1 or -1; copied from the setup here and by the instance's ResetBonesToSetup.
        public int bendSign;
        // 0..1; copied likewise.
        public float mix;

        public ReachConstraint(ReachConstraintSetup setup, SkelInstance skeleton)
        {
            if (setup == null)
                throw new ArgumentNullException("setup");
            if (skeleton == null)
                throw new ArgumentNullException("skeleton");
            m_Setup = setup;
            mix = setup.mix;
            bendSign = setup.bendSign;
            m_Chain = new List<SkelBone>(setup.boneSetups.Count);
            foreach (SkelBoneSetup boneSetup in setup.boneSetups)
                m_Chain.Add(skeleton.BoneNamed(boneSetup.name));
            target = setup.targetSetup != null ? skeleton.BoneNamed(setup.targetSetup.name) : null;
        }

        public void Solve()
        {
            SkelBone target = this.target;
            if (target == null)
                return;
            List<SkelBone> chain = m_Chain;
            if (chain.Count == 1)
            {
                if (chain[0] != null)
                    SolveOne(chain[0], target.worldX, target.worldY, mix);
            }
            else if (chain.Count == 2)
            {
                if (chain[0] != null && chain[1] != null)
                    SolveTwo(chain[0], chain[1], target.worldX, target.worldY, bendSign, mix);
            }
        }

        // Points bone at (targetX, targetY), both in skeleton space, from its latest world
        // position.
        public static void SolveOne(SkelBone bone, float targetX, float targetY, float alpha)
        {
            SkelBone parent = bone.parent;
            float parentAngle = bone.setup.takesParentAngle && parent != null ? parent.worldAngle : 0;
            float animated = bone.angle;
            float goal = (float)(Math.Atan2(targetY - bone.worldY, targetX - bone.worldX) * RigMath.RadiansToDegrees -
                                 parentAngle);
            bone.solvedAngle = animated + (goal - animated) * alpha;
        }

        // Bends parent and child so that the child's tip reaches (targetX, targetY), on the
        // side of the line from the parent to the target that bendSign chooses. The world
        // transforms are not recomputed here: the instance refreshes both in the next update
        // group.
        public static void SolveTwo(SkelBone parent, SkelBone child, float targetX, float targetY, int bendSign,
                                    float alpha)
        {
            float parentAnimated = parent.angle;
            float childAnimated = child.angle;
            if (alpha == 0)
            {
                parent.solvedAngle = parentAnimated;
                child.solvedAngle = childAnimated;
                return;
            }

            // The target in the parent's parent space, relative to the parent's origin.
            float tx, ty;
            SkelBone grandparent = parent.parent;
            if (grandparent != null)
            {
                float gx, gy;
                grandparent.WorldToBone(targetX, targetY, out gx, out gy);
                tx = (gx - parent.offsetX) * grandparent.worldScaleX;
                ty = (gy - parent.offsetY) * grandparent.worldScaleY;
            }
            else
            {
                tx = targetX - parent.offsetX;
                ty = targetY - parent.offsetY;
            }

            // The child's origin in the parent's space.
            float cx, cy;
            SkelBone childParent = child.parent;
            if (childParent == parent)
            {
                cx = child.offsetX;
                cy = child.offsetY;
            }
            else
            {
                float wx, wy;
                childParent.BoneToWorld(child.offsetX, child.offsetY, out wx, out wy);
                parent.WorldToBone(wx, wy, out cx, out cy);
            }
            cx = cx * parent.worldScaleX;
            cy = cy * parent.worldScaleY;

            float offset = (float)Math.Atan2(cy, cx);
            float length1 = (float)Math.Sqrt(cx * cx + cy * cy);
            float length2 = child.setup.boneLength * child.worldScaleX;
            float denominator = 2 * length1 * length2;
            if (denominator < 0.0001f)
            {
                // Degenerate: only the child turns.
                child.solvedAngle = (float)(childAnimated + (Math.Atan2(ty, tx) * RigMath.RadiansToDegrees -
                                                             parentAnimated - childAnimated) * alpha);
                return;
            }

            float cosine = (tx * tx + ty * ty - length1 * length1 - length2 * length2) / denominator;
            if (cosine < -1)
                cosine = -1;
            else if (cosine > 1)
                cosine = 1;
            float childAngle = (float)(Math.Acos(cosine) * bendSign);
            float adjacent = length1 + length2 * cosine;
            double sin, cos;
            RigMath.SinCos(childAngle, out sin, out cos);
            float opposite = (float)(length2 * sin);
            float parentAngle = (float)Math.Atan2(ty * adjacent - tx * opposite, tx * adjacent + ty * opposite);

            float rotation = WrapOnce((parentAngle - offset) * RigMath.RadiansToDegrees - parentAnimated);
            parent.solvedAngle = parentAnimated + rotation * alpha;
            rotation = WrapOnce((childAngle + offset) * RigMath.RadiansToDegrees - childAnimated);
            child.solvedAngle = childAnimated + (rotation + parent.worldAngle - childParent.worldAngle) * alpha;
        }

        // Into (-180, 180] by one turn at most.
        static float WrapOnce(float rotation)
        {
            if (rotation > 180)
                return rotation - 360;
            if (rotation < -180)
                return rotation + 360;
            return rotation;
        }

        public override string ToString()
        {
            return m_Setup.name;
        }
    }
}
