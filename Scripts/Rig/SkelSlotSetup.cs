using System;

namespace Rig
{
    // The rest state of one slot: white and opaque, showing nothing, drawn normally.
    public class SkelSlotSetup
    {
        readonly string m_Name;
        readonly SkelBoneSetup m_BoneSetup;

        public string name { get { return m_Name; } }
        // The bone the slot hangs on.
        public SkelBoneSetup boneSetup { get { return m_BoneSetup; } }
        // The attachment shown in the rest pose; null shows none.
        public string setupAttachmentName;
        // Channels 0..1.
        public float tintR = 1;
        public float tintG = 1;
        public float tintB = 1;
        public float tintA = 1;
        // Read by the renderer.
        public bool blendsAdditively;

        public SkelSlotSetup(string name, SkelBoneSetup boneSetup)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            if (boneSetup == null)
                throw new ArgumentNullException("boneSetup");
            m_Name = name;
            m_BoneSetup = boneSetup;
        }

        public override string ToString()
        {
            return m_Name;
        }
    }
}
