using System;
using System.Collections.Generic;

namespace Rig
{
    // A skin: maps (slot index, attachment name) to an attachment. Entries are enumerated in
    // insertion order, kept by a key list beside the map (there is no removal, and replacing
    // the attachment of a key keeps its place).
    public class AttachmentSet
    {
        // A slot index and an attachment name; the name may be null.
        public struct Key
        {
            public readonly int slotIndex;
            public readonly string name;

            public Key(int slotIndex, string name)
            {
                this.slotIndex = slotIndex;
                this.name = name;
            }
        }

        // Keys are equal when their slot indices and their names are (exact texts; two null
        // names are equal). The hash is the slot index alone.
        public class KeyComparer : IEqualityComparer<Key>
        {
            public static readonly KeyComparer shared = new KeyComparer();

            public bool Equals(Key x, Key y)
            {
                return x.slotIndex == y.slotIndex && x.name == y.name;
            }

            public int GetHashCode(Key key)
            {
                return key.slotIndex;
            }
        }

        readonly string m_Name;
        readonly Dictionary<Key, Attachment> m_Entries = new Dictionary<Key, Attachment>(KeyComparer.shared);
        readonly List<Key> m_EntryOrder = new List<Key>();

        public string name { get { return m_Name; } }

        public AttachmentSet(string name)
        {
            if (name == null)
                throw new ArgumentNullException("name");
            m_Name = name;
        }

        // Adds the entry, or replaces the attachment of an equal key in its place. A null name
        // is a valid key name.
        public void Put(int slotIndex, string name, Attachment attachment)
        {
            if (attachment == null)
                throw new ArgumentNullException("attachment");
            Key key = new Key(slotIndex, name);
            if (!m_Entries.ContainsKey(key))
                m_EntryOrder.Add(key);
            m_Entries[key] = attachment;
        }

        public Attachment Lookup(int slotIndex, string name)
        {
            Attachment attachment;
            m_Entries.TryGetValue(new Key(slotIndex, name), out attachment);
            return attachment;
        }

        // Appends, in entry order, the name of every key of the slot; names keeps what it had.
        public void CollectNamesForSlot(int slotIndex, List<string> names)
        {
            if (names == null)
                throw new ArgumentNullException("names");
            foreach (Key key in m_EntryOrder)
            {
                if (key.slotIndex == slotIndex)
                    names.Add(key.name);
            }
        }

        // Appends, in entry order, the attachment of every key of the slot.
        public void CollectAttachmentsForSlot(int slotIndex, List<Attachment> attachments)
        {
            if (attachments == null)
                throw new ArgumentNullException("attachments");
            foreach (Key key in m_EntryOrder)
            {
                if (key.slotIndex == slotIndex)
                    attachments.Add(m_Entries[key]);
            }
        }

        // The skin change from oldSet to this set: every slot that shows an attachment of
        // oldSet's entry (k, n) switches to this set's (k, n) when this set has it. Slots
        // showing anything else are left alone; entries whose index is not a slot of the
        // skeleton (the loader files unknown slots under -1) are skipped.
        public void SwapFrom(SkelInstance skeleton, AttachmentSet oldSet)
        {
            List<SkelSlot> slots = skeleton.slots;
            foreach (Key key in oldSet.m_EntryOrder)
            {
                if (key.slotIndex < 0 || key.slotIndex >= slots.Count)
                    continue;
                SkelSlot slot = slots[key.slotIndex];
                if (slot.shownAttachment != oldSet.m_Entries[key])
                    continue;
                Attachment replacement = Lookup(key.slotIndex, key.name);
                if (replacement != null)
                    slot.shownAttachment = replacement;
            }
        }

        public override string ToString()
        {
            return m_Name;
        }
    }
}
