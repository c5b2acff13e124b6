using System;
using System.Collections.Generic;

namespace Rig
{
    // The rest state of one reach constraint: one bone, or a parent and its child, turned
    // toward a target bone.
    public class ReachConstraintSetup
    {
        readonly string m_Name;
        readonly List<SkelBoneSetup> m_BoneSetups = new List<SkelBoneSetup>();

        public string name { get { return m_Name; } }
        // The constrained bones, parent first.
        public List<SkelBoneSetup> boneSetups { get { return m_BoneSetups; } }
        public SkelBoneSetup targetSetup;
        // Which side the two-bone solution bends to: +1 or -1.
        public int bendSign = 1;
        // How much of the solution is applied, 0..1.
        public float mix = 1;

        public ReachConstraintSetup(string name)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            m_Name = name;
        }

        public override string ToString()
        {
            return m_Name;
        }
    }
}
