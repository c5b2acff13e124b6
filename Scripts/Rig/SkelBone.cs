using System;
using System.Collections.Generic;

namespace Rig
{
    // One posable bone of a skeleton instance. Animations write the local pose; the
    // instance's RefreshWorldTransforms turns it into the world matrix, in the skeleton's
    // own space (the skeleton position is added by the attachments).
    public class SkelBone
    {
        readonly SkelBoneSetup m_Setup;
        readonly SkelInstance m_Skeleton;
        readonly SkelBone m_Parent;
        readonly List<SkelBone> m_Children = new List<SkelBone>();
        // Read directly by the weighted mesh's vertex loop: through the properties the runtime
        // rounds each value once more and passes it through the stack.
        internal float m_WorldA;
        internal float m_WorldB;
        internal float m_WorldC;
        internal float m_WorldD;
        internal float m_WorldX;
        internal float m_WorldY;
        float m_WorldAngle;
        float m_WorldScaleX;
        float m_WorldScaleY;

        public SkelBoneSetup setup { get { return m_Setup; } }
        public SkelInstance skeleton { get { return m_Skeleton; } }
        // Null for a root bone.
        public SkelBone parent { get { return m_Parent; } }
        // Direct children, in the order the instance created them.
        public List<SkelBone> children { get { return m_Children; } }
        public float offsetX;
        public float offsetY;
        // Degrees, written by rotation key tracks.
        public float angle;
        // The rotation the world transform uses: angle, except where a reach constraint
        // wrote it during the current refresh.
        public float solvedAngle;
        public float scaleX;
        public float scaleY;
        public bool mirrorX;
        public bool mirrorY;
        // A bone-local point (x, y) lies at (worldA x + worldB y + worldX,
        // worldC x + worldD y + worldY).
        public float worldA { get { return m_WorldA; } }
        public float worldB { get { return m_WorldB; } }
        public float worldC { get { return m_WorldC; } }
        public float worldD { get { return m_WorldD; } }
        public float worldX { get { return m_WorldX; } }
        public float worldY { get { return m_WorldY; } }
        public float worldAngle { get { return m_WorldAngle; } }
        public float worldScaleX { get { return m_WorldScaleX; } }
        public float worldScaleY { get { return m_WorldScaleY; } }
        // The flips accumulated from the skeleton down.
        public bool worldMirrorX;
        public bool worldMirrorY;

        // The instance adds the bone to its parent's children.
        public SkelBone(SkelBoneSetup setup, SkelInstance skeleton, SkelBone parent)
        {
            if (setup == null)
                throw new ArgumentNullException("setup");
            if (skeleton == null)
                throw new ArgumentNullException("skeleton");
            m_Setup = setup;
            m_Skeleton = skeleton;
            m_Parent = parent;
            ResetToSetup();
        }

        // The local pose of the setup; world values stay as they are.
        public void ResetToSetup()
        {
            offsetX = m_Setup.offsetX;
            offsetY = m_Setup.offsetY;
            angle = m_Setup.angle;
            solvedAngle = m_Setup.angle;
            scaleX = m_Setup.scaleX;
            scaleY = m_Setup.scaleY;
            mirrorX = m_Setup.mirrorX;
            mirrorY = m_Setup.mirrorY;
        }

        // The parent's world values are used as they stand, from its latest refresh.
        public void RefreshWorldTransform()
        {
            SkelBone parent = m_Parent;
            if (parent != null)
            {
                m_WorldX = offsetX * parent.m_WorldA + offsetY * parent.m_WorldB + parent.m_WorldX;
                m_WorldY = offsetX * parent.m_WorldC + offsetY * parent.m_WorldD + parent.m_WorldY;
                if (m_Setup.takesParentScale)
                {
                    m_WorldScaleX = parent.m_WorldScaleX * scaleX;
                    m_WorldScaleY = parent.m_WorldScaleY * scaleY;
                }
                else
                {
                    m_WorldScaleX = scaleX;
                    m_WorldScaleY = scaleY;
                }
                m_WorldAngle = m_Setup.takesParentAngle ? parent.m_WorldAngle + solvedAngle : solvedAngle;
                worldMirrorX = parent.worldMirrorX != mirrorX;
                worldMirrorY = parent.worldMirrorY != mirrorY;
            }
            else
            {
                SkelInstance skeleton = m_Skeleton;
                m_WorldX = skeleton.mirrorX ? -offsetX : offsetX;
                m_WorldY = skeleton.mirrorY ? -offsetY : offsetY;
                m_WorldScaleX = scaleX;
                m_WorldScaleY = scaleY;
                m_WorldAngle = solvedAngle;
                worldMirrorX = skeleton.mirrorX != mirrorX;
                worldMirrorY = skeleton.mirrorY != mirrorY;
            }
            // Rounded values held in doubles: the runtime keeps a float local in memory, a double
            // one in a register.
            double radians = (float)(m_WorldAngle * RigMath.Pi / 180);
            double sin, cos;
            RigMath.SinCos(radians, out sin, out cos);
            sin = (float)sin;
            cos = (float)cos;
            if (worldMirrorX)
            {
                m_WorldA = (float)(-cos * m_WorldScaleX);
                m_WorldB = (float)(sin * m_WorldScaleY);
            }
            else
            {
                m_WorldA = (float)(cos * m_WorldScaleX);
                m_WorldB = (float)(-sin * m_WorldScaleY);
            }
            if (worldMirrorY)
            {
                m_WorldC = (float)(-sin * m_WorldScaleX);
                m_WorldD = (float)(-cos * m_WorldScaleY);
            }
            else
            {
                m_WorldC = (float)(sin * m_WorldScaleX);
                m_WorldD = (float)(cos * m_WorldScaleY);
            }
        }

        // The inverse of BoneToWorld through the stored matrix, for any scale and flips. A
        // bone scaled to zero gives non-finite coordinates.
        public void WorldToBone(float worldX, float worldY, out float x, out float y)
        {
            float dx = worldX - m_WorldX;
            float dy = worldY - m_WorldY;
            float inverse = 1 / (m_WorldA * m_WorldD - m_WorldB * m_WorldC);
            x = (dx * m_WorldD - dy * m_WorldB) * inverse;
            y = (dy * m_WorldA - dx * m_WorldC) * inverse;
        }

        public void BoneToWorld(float x, float y, out float worldX, out float worldY)
        {
            worldX = x * m_WorldA + y * m_WorldB + m_WorldX;
            worldY = x * m_WorldC + y * m_WorldD + m_WorldY;
        }

        // Writes count floats of output: the bone-local x, y pairs of local in world space
        // with the skeleton position added. Only whole pairs are written.
        internal void FillWorldPairs(float[] local, int count, float[] output)
        {
            // Rounded values held in doubles, as in RefreshWorldTransform.
            double a = m_WorldA, b = m_WorldB, c = m_WorldC, d = m_WorldD;
            double originX = (float)(m_Skeleton.originX + m_WorldX);
            double originY = (float)(m_Skeleton.originY + m_WorldY);
            for (int i = 0; i + 1 < count; i += 2)
            {
                double x = local[i];
                double y = local[i + 1];
                output[i] = (float)(x * a + y * b + originX);
                output[i + 1] = (float)(x * c + y * d + originY);
            }
        }

        public override string ToString()
        {
            return m_Setup.name;
        }
    }
}
