using System;

namespace Rig
{
    // The rest state of one bone. Positions and the angle are relative to the parent bone.
    public class SkelBoneSetup
    {
        readonly SkelBoneSetup m_Parent;
        readonly string m_Name;

        // Null for a root bone.
        public SkelBoneSetup parent { get { return m_Parent; } }
        public string name { get { return m_Name; } }
        // Used by the two-bone reach solver.
        public float boneLength;
        public float offsetX;
        public float offsetY;
        // Degrees, counter-clockwise.
        public float angle;
        public float scaleX = 1;
        public float scaleY = 1;
        public bool mirrorX;
        public bool mirrorY;
        // World scale is the parent's world scale times the bone's; false: the bone's own.
        public bool takesParentScale = true;
        // World rotation adds the parent's; false: the bone's own rotation only.
        public bool takesParentAngle = true;

        public SkelBoneSetup(string name, SkelBoneSetup parent)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            m_Name = name;
            m_Parent = parent;
        }

        public override string ToString()
        {
            return m_Name;
        }
    }
}
