using System.Collections.Generic;

namespace Rig
{
    // One skeleton as authored: bones in their rest pose (parents before children), slots in
    // rest drawing order, attachment sets, events, animations and reach constraints. Built
    // once by the file loader and shared, read-only by convention, by every instance made
    // from it. The finders search from index 0 with exact, case-sensitive names: the first
    // match wins, and a null name raises even when the list is empty.
    public class SkelSetup
    {
        readonly List<SkelBoneSetup> m_BoneSetups = new List<SkelBoneSetup>();
        readonly List<SkelSlotSetup> m_SlotSetups = new List<SkelSlotSetup>();

        public string name;
        public List<SkelBoneSetup> boneSetups { get { return m_BoneSetups; } }
        public List<SkelSlotSetup> slotSetups { get { return m_SlotSetups; } }
        public List<AttachmentSet> attachmentSets = new List<AttachmentSet>();
        // Consulted when the active set of an instance has no entry.
        public AttachmentSet defaultSet;
        public List<EventSetup> eventSetups = new List<EventSetup>();
        public List<Animation> animations = new List<Animation>();
        // In the order in which they are applied.
        public List<ReachConstraintSetup> reachSetups = new List<ReachConstraintSetup>();
        // Kept from the file's header, never interpreted.
        public string headerTextA;
        public string headerTextB;
        // Authored bounds; the runtime does not use them.
        public float width;
        public float height;

        public SkelBoneSetup BoneSetupNamed(string name)
        {
            return NameSearch.Find(m_BoneSetups, name, bone => bone.name);
        }

        public int BoneSetupIndexOf(string name)
        {
            return NameSearch.IndexOf(m_BoneSetups, name, bone => bone.name);
        }

        public SkelSlotSetup SlotSetupNamed(string name)
        {
            return NameSearch.Find(m_SlotSetups, name, slot => slot.name);
        }

        public int SlotSetupIndexOf(string name)
        {
            return NameSearch.IndexOf(m_SlotSetups, name, slot => slot.name);
        }

        public AttachmentSet AttachmentSetNamed(string name)
        {
            return NameSearch.Find(attachmentSets, name, set => set.name);
        }

        public EventSetup EventSetupNamed(string name)
        {
            return NameSearch.Find(eventSetups, name, setup => setup.name);
        }

        public Animation AnimationNamed(string name)
        {
            return NameSearch.Find(animations, name, animation => animation.name);
        }

        public ReachConstraintSetup ReachSetupNamed(string name)
        {
            return NameSearch.Find(reachSetups, name, setup => setup.name);
        }

        public override string ToString()
        {
            return name ?? base.ToString();
        }
    }
}
