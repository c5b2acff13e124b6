using System;
using System.Collections.Generic;

namespace Rig
{
    // One posable copy of a skeleton: a bone per bone setup, a slot per slot setup, the slots'
    // drawing order, a reach constraint per constraint setup, the active attachment set, a
    // colour, a clock, whole-skeleton flips and a position. It refers to, and never changes,
    // the setup data. Per frame: animations write the local pose, RefreshWorldTransforms
    // computes the world transforms, then the attachments' world vertices are read.
    public class SkelInstance
    {
        readonly SkelSetup m_Setup;
        readonly List<SkelBone> m_Bones;
        // The bones as an array, fixed at construction like the list: the per-frame loops
        // index it inline, where a List indexer is a call.
        internal readonly SkelBone[] m_BoneArray;
        readonly List<SkelSlot> m_Slots;
        readonly List<SkelSlot> m_SlotDrawOrder;
        // The update plan: group i is refreshed before constraint i is solved. Arrays, for the
        // same reason as m_BoneArray.
        SkelBone[][] m_UpdateGroups;

        public SkelSetup setup { get { return m_Setup; } }
        public List<SkelBone> bones { get { return m_Bones; } }
        // The fixed order that slot indices refer to.
        public List<SkelSlot> slots { get { return m_Slots; } }
        // The order in which slots are drawn; draw-order key tracks rewrite its contents.
        public List<SkelSlot> slotDrawOrder { get { return m_SlotDrawOrder; } }
        // Call RebuildUpdateGroups after changing it.
        public List<ReachConstraint> reachConstraints;
        // A plain write changes no slot; UseAttachmentSet applies the skin-change rule.
        public AttachmentSet activeSet;
        public float tintR = 1;
        public float tintG = 1;
        public float tintB = 1;
        public float tintA = 1;
        // Seconds; slots measure attachment age against it.
        public float clock;
        public bool mirrorX;
        public bool mirrorY;
        // The skeleton position, added to every attachment's world vertices.
        public float originX;
        public float originY;

        // The new instance is in the rest pose with no active set; its world transforms are
        // zero until the first RefreshWorldTransforms. Bone setups must stand parent-first and
        // slot bone setups belong to the same setup (the file loader guarantees both).
        public SkelInstance(SkelSetup setup)
        {
            if (setup == null)
                throw new ArgumentNullException("setup");
            m_Setup = setup;

            List<SkelBoneSetup> boneSetups = setup.boneSetups;
            m_Bones = new List<SkelBone>(boneSetups.Count);
            foreach (SkelBoneSetup boneSetup in boneSetups)
            {
                SkelBone parent = boneSetup.parent != null ? m_Bones[boneSetups.IndexOf(boneSetup.parent)] : null;
                SkelBone bone = new SkelBone(boneSetup, this, parent);
                if (parent != null)
                    parent.children.Add(bone);
                m_Bones.Add(bone);
            }
            m_BoneArray = m_Bones.ToArray();

            List<SkelSlotSetup> slotSetups = setup.slotSetups;
            m_Slots = new List<SkelSlot>(slotSetups.Count);
            m_SlotDrawOrder = new List<SkelSlot>(slotSetups.Count);
            foreach (SkelSlotSetup slotSetup in slotSetups)
            {
                SkelSlot slot = new SkelSlot(slotSetup, m_Bones[boneSetups.IndexOf(slotSetup.boneSetup)]);
                m_Slots.Add(slot);
                m_SlotDrawOrder.Add(slot);
            }

            reachConstraints = new List<ReachConstraint>(setup.reachSetups.Count);
            foreach (ReachConstraintSetup reachSetup in setup.reachSetups)
                reachConstraints.Add(new ReachConstraint(reachSetup, this));

            RebuildUpdateGroups();
        }

        // The first bone, or null without bones.
        public SkelBone RootBone
        {
            get { return m_Bones.Count > 0 ? m_Bones[0] : null; }
        }

        // With n constraints the plan has n + 1 groups. A bone no constraint affects is in
        // group 0 only; one affected by constraint i (through its nearest ancestor-or-self on
        // a chain, and for that bone the first such constraint) is in groups i and i + 1:
        // refreshed before the constraint is solved and once more after. Within a group bones
        // keep the bones order, so a parent is refreshed before its children.
        public void RebuildUpdateGroups()
        {
            List<SkelBone>[] groups = new List<SkelBone>[reachConstraints.Count + 1];
            for (int i = 0; i < groups.Length; ++i)
                groups[i] = new List<SkelBone>();
            foreach (SkelBone bone in m_Bones)
            {
                int constraint = FirstConstraintAffecting(bone);
                if (constraint < 0)
                {
                    groups[0].Add(bone);
                }
                else
                {
                    groups[constraint].Add(bone);
                    groups[constraint + 1].Add(bone);
                }
            }
            m_UpdateGroups = new SkelBone[groups.Length][];
            for (int i = 0; i < groups.Length; ++i)
                m_UpdateGroups[i] = groups[i].ToArray();
        }

        // The constraint that places the bone, or -1.
        int FirstConstraintAffecting(SkelBone bone)
        {
            for (SkelBone current = bone; current != null; current = current.parent)
            {
                for (int i = 0; i < reachConstraints.Count; ++i)
                {
                    if (ChainHolds(reachConstraints[i].chain, current))
                        return i;
                }
            }
            return -1;
        }

        // Whether bone lies on the chain's walk from its last bone up to its first.
        static bool ChainHolds(List<SkelBone> chain, SkelBone bone)
        {
            if (chain.Count == 0)
                return false;
            SkelBone first = chain[0];
            for (SkelBone link = chain[chain.Count - 1]; link != null; link = link.parent)
            {
                if (link == bone)
                    return true;
                if (link == first)
                    break;
            }
            return false;
        }

        // Constraints apply strictly in list order, each after the bones it depends on and
        // before the bones that depend on it.
        public void RefreshWorldTransforms()
        {
            SkelBone[] bones = m_BoneArray;
            for (int i = 0; i < bones.Length; ++i)
                bones[i].solvedAngle = bones[i].angle;
            SkelBone[][] groups = m_UpdateGroups;
            int last = groups.Length - 1;
            for (int i = 0;; ++i)
            {
                SkelBone[] group = groups[i];
                for (int j = 0; j < group.Length; ++j)
                    group[j].RefreshWorldTransform();
                if (i == last)
                    return;
                reachConstraints[i].Solve();
            }
        }

        public void ResetToSetup()
        {
            ResetBonesToSetup();
            ResetSlotsToSetup();
        }

        public void ResetBonesToSetup()
        {
            foreach (SkelBone bone in m_Bones)
                bone.ResetToSetup();
            foreach (ReachConstraint constraint in reachConstraints)
            {
                constraint.bendSign = constraint.setup.bendSign;
                constraint.mix = constraint.setup.mix;
            }
        }

        public void ResetSlotsToSetup()
        {
            m_SlotDrawOrder.Clear();
            m_SlotDrawOrder.AddRange(m_Slots);
            for (int i = 0; i < m_Slots.Count; ++i)
                m_Slots[i].ResetToSetup(i);
        }

        public SkelBone BoneNamed(string name)
        {
            return NameSearch.Find(m_Bones, name, bone => bone.setup.name);
        }

        public int BoneIndexOf(string name)
        {
            return NameSearch.IndexOf(m_Bones, name, bone => bone.setup.name);
        }

        public SkelSlot SlotNamed(string name)
        {
            return NameSearch.Find(m_Slots, name, slot => slot.setup.name);
        }

        public int SlotIndexOf(string name)
        {
            return NameSearch.IndexOf(m_Slots, name, slot => slot.setup.name);
        }

        public ReachConstraint ReachConstraintNamed(string name)
        {
            return NameSearch.Find(reachConstraints, name, constraint => constraint.setup.name);
        }

        public void AdvanceClock(float delta)
        {
            clock += delta;
        }

        // The attachment of the active set, else of the setup's default set, else null. A
        // negative slot index finds nothing: the loader files attachments of unknown slots
        // under -1.
        public Attachment LookupAttachment(int slotIndex, string attachmentName)
        {
            if (attachmentName == null)
                throw new ArgumentNullException("attachmentName");
            if (slotIndex < 0)
                return null;
            if (activeSet != null)
            {
                Attachment attachment = activeSet.Lookup(slotIndex, attachmentName);
                if (attachment != null)
                    return attachment;
            }
            AttachmentSet defaultSet = m_Setup.defaultSet;
            return defaultSet != null ? defaultSet.Lookup(slotIndex, attachmentName) : null;
        }

        public Attachment LookupAttachment(string slotName, string attachmentName)
        {
            if (slotName == null)
                throw new ArgumentNullException("slotName");
            return LookupAttachment(m_Setup.SlotSetupIndexOf(slotName), attachmentName);
        }

        // Shows the named attachment, or none for a null name, in the first slot of that name.
        // Raises when there is no such slot, or no such attachment for it (the slot is then
        // unchanged).
        public void ShowAttachment(string slotName, string attachmentName)
        {
            if (slotName == null)
                throw new ArgumentNullException("slotName");
            for (int i = 0; i < m_Slots.Count; ++i)
            {
                SkelSlot slot = m_Slots[i];
                if (slot.setup.name != slotName)
                    continue;
                Attachment attachment = null;
                if (attachmentName != null)
                {
                    attachment = LookupAttachment(i, attachmentName);
                    if (attachment == null)
                        throw new RigException(RigMessages.AttachmentNotFound + attachmentName +
                                               RigMessages.AttachmentNotFoundForSlot + slotName);
                }
                slot.shownAttachment = attachment;
                return;
            }
            throw new RigException(RigMessages.SlotNotFound + slotName);
        }

        // Raises, changing nothing, when the setup has no set of that name.
        public void UseAttachmentSet(string name)
        {
            AttachmentSet set = m_Setup.AttachmentSetNamed(name);
            if (set == null)
                throw new ArgumentException(RigMessages.AttachmentSetNotFound + name);
            UseAttachmentSet(set);
        }

        // The skin-change rule. Null only clears the active set. The first change from no set
        // follows the slots' rest attachment names, later changes what the slots show; either
        // way a slot changes only when the new set has a same-named entry for it.
        public void UseAttachmentSet(AttachmentSet set)
        {
            if (set != null)
            {
                if (activeSet != null)
                {
                    set.SwapFrom(this, activeSet);
                }
                else
                {
                    for (int i = 0; i < m_Slots.Count; ++i)
                    {
                        string restName = m_Slots[i].setup.setupAttachmentName;
                        if (restName == null)
                            continue;
                        Attachment attachment = set.Lookup(i, restName);
                        if (attachment != null)
                            m_Slots[i].shownAttachment = attachment;
                    }
                }
            }
            activeSet = set;
        }
    }
}
