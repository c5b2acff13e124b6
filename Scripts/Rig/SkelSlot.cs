using System;

namespace Rig
{
    // A place in the drawing order that hangs on one bone and shows at most one attachment,
    // with a colour and optional per-vertex deform values.
    public class SkelSlot
    {
        readonly SkelSlotSetup m_Setup;
        readonly SkelBone m_Bone;
        Attachment m_ShownAttachment;
        // The skeleton clock at the last write of the shown attachment: an absolute time, so
        // that TimeSinceAttached grows with the clock.
        float m_AttachedAtTime;

        public SkelSlotSetup setup { get { return m_Setup; } }
        public SkelBone bone { get { return m_Bone; } }
        // Deform values for the shown mesh attachment, filled by the deform key track.
        public float[] deformVertices = new float[0];
        public float tintR;
        public float tintG;
        public float tintB;
        public float tintA;
        // How many deformVertices are valid; 0 means no deform.
        public int deformCount;

        public SkelSlot(SkelSlotSetup setup, SkelBone bone)
        {
            if (setup == null)
                throw new ArgumentNullException("setup");
            if (bone == null)
                throw new ArgumentNullException("bone");
            m_Setup = setup;
            m_Bone = bone;
            ResetToSetup();
        }

        // Null for none. Every write, of the same attachment too, restamps the attachment
        // time and clears the deform.
        public Attachment shownAttachment
        {
            get { return m_ShownAttachment; }
            set
            {
                m_ShownAttachment = value;
                m_AttachedAtTime = m_Bone.skeleton.clock;
                deformCount = 0;
            }
        }

        public SkelInstance OwnerSkeleton
        {
            get { return m_Bone.skeleton; }
        }

        public float TimeSinceAttached
        {
            get { return m_Bone.skeleton.clock - m_AttachedAtTime; }
            set { m_AttachedAtTime = m_Bone.skeleton.clock - value; }
        }

        // The rest colour and the rest attachment, looked up under slot index.
        public void ResetToSetup(int index)
        {
            tintR = m_Setup.tintR;
            tintG = m_Setup.tintG;
            tintB = m_Setup.tintB;
            tintA = m_Setup.tintA;
            string name = m_Setup.setupAttachmentName;
            shownAttachment = name == null ? null : m_Bone.skeleton.LookupAttachment(index, name);
        }

        // As ResetToSetup(index), with the index of this slot's setup in the skeleton setup.
        public void ResetToSetup()
        {
            ResetToSetup(m_Bone.skeleton.setup.slotSetups.IndexOf(m_Setup));
        }

        public override string ToString()
        {
            return m_Setup.name;
        }
    }
}
