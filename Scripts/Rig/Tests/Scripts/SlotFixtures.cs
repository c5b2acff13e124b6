using System;
using System.Collections.Generic;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class SlotFixtures
    {
        // The key rule of attachment sets and their insertion order.
        public static double[] Sets()
        {
            Begin();
            AttachmentSet.KeyComparer keys = AttachmentSet.KeyComparer.shared;
            string a = new string('A', 1);
            Add(keys.Equals(new AttachmentSet.Key(3, "A"), new AttachmentSet.Key(3, a)));
            Add(keys.Equals(new AttachmentSet.Key(3, "A"), new AttachmentSet.Key(4, "A")));
            Add(keys.Equals(new AttachmentSet.Key(3, null), new AttachmentSet.Key(3, null)));
            Add(keys.Equals(new AttachmentSet.Key(3, null), new AttachmentSet.Key(3, "A")));
            Add(keys.Equals(new AttachmentSet.Key(3, "A"), new AttachmentSet.Key(3, "a")));
            Add(keys.GetHashCode(new AttachmentSet.Key(3, "A")), keys.GetHashCode(new AttachmentSet.Key(3, null)),
                keys.GetHashCode(new AttachmentSet.Key(3, "B")));
            Add(keys == AttachmentSet.KeyComparer.shared);

            AttachmentSet set = new AttachmentSet("skin");
            QuadAttachment first = new QuadAttachment("a"), second = new QuadAttachment("c");
            QuadAttachment later = new QuadAttachment("a2"), other = new QuadAttachment("b");
            QuadAttachment nameless = new QuadAttachment("n");
            set.Put(0, "a", first);
            set.Put(1, "b", other);
            set.Put(0, "c", second);
            set.Put(0, "a", later);
            set.Put(2, null, nameless);
            List<string> names = new List<string> {"kept"};
            set.CollectNamesForSlot(0, names);
            Add(names.Count);
            Add(names[0] == "kept" && names[1] == "a" && names[2] == "c");
            List<Attachment> attachments = new List<Attachment>();
            set.CollectAttachmentsForSlot(0, attachments);
            Add(attachments.Count);
            Add(attachments[0] == later && attachments[1] == second);
            Add(set.Lookup(0, "a") == later);
            Add(set.Lookup(2, null) == nameless);
            Add(set.Lookup(1, "a") == null);
            Add(RaisesNull(() => set.Put(0, "x", null), "attachment"));
            Add(RaisesNull(() => set.CollectNamesForSlot(0, null), "names"));
            Add(RaisesNull(() => set.CollectAttachmentsForSlot(0, null), "attachments"));
            Add(set.ToString() == "skin");
            return End();
        }

        // Slots s0 (rest "A"), s1 (rest null), s2 (rest "B") on one bone; the default set has
        // A, X and B, C for them, N has A, X and C, O has A and B.
        sealed class Skins
        {
            public readonly SkelSetup setup = new SkelSetup();
            public readonly AttachmentSet defaults, n, o;
            public readonly Attachment dA = new QuadAttachment("A"), dX = new QuadAttachment("X");
            public readonly Attachment dB = new QuadAttachment("B"), dC = new QuadAttachment("C");
            public readonly Attachment nA = new QuadAttachment("A"), nX = new QuadAttachment("X");
            public readonly Attachment nC = new QuadAttachment("C");
            public readonly Attachment oA = new QuadAttachment("A"), oB = new QuadAttachment("B");
            public readonly Attachment orphan = new QuadAttachment("A");

            public Skins()
            {
                SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null);
                SkeletonFactory.AddSlot(setup, "s0", root, "A");
                SkeletonFactory.AddSlot(setup, "s1", root);
                SkeletonFactory.AddSlot(setup, "s2", root, "B");
                defaults = SkeletonFactory.Set(setup, "default");
                setup.defaultSet = defaults;
                defaults.Put(0, "A", dA);
                defaults.Put(1, "X", dX);
                defaults.Put(2, "B", dB);
                defaults.Put(2, "C", dC);
                // The loader files attachments of slots the skeleton lacks under -1.
                defaults.Put(-1, "A", orphan);
                n = SkeletonFactory.Set(setup, "N");
                n.Put(0, "A", nA);
                n.Put(1, "X", nX);
                n.Put(2, "C", nC);
                o = SkeletonFactory.Set(setup, "O");
                o.Put(0, "A", oA);
                o.Put(2, "B", oB);
                o.Put(7, "A", oA);
                o.Put(-1, "A", oA);
            }
        }

        static void AddShown(SkelInstance skeleton, params Attachment[] expected)
        {
            for (int i = 0; i < expected.Length; ++i)
                Add(skeleton.slots[i].shownAttachment == expected[i]);
        }

        public static double[] SkinChanges()
        {
            Begin();
            Skins skins = new Skins();
            SkelInstance skeleton = new SkelInstance(skins.setup);
            // At construction no set is active: the rest attachments come from the default set.
            AddShown(skeleton, skins.dA, null, skins.dB);

            // From no set: slots follow their rest names; s1 (rest null) and s2 (N lacks B)
            // keep what they show.
            skeleton.UseAttachmentSet("N");
            AddShown(skeleton, skins.nA, null, skins.dB);
            Add(skeleton.activeSet == skins.n);
            skeleton.ShowAttachment("s1", "X");
            skeleton.ShowAttachment("s2", "C");
            AddShown(skeleton, skins.nA, skins.nX, skins.nC);

            // From N to O: only a slot showing N's entry for a name O has changes.
            skeleton.UseAttachmentSet(skins.o);
            AddShown(skeleton, skins.oA, skins.nX, skins.nC);

            // From O to N: s2 shows the default set's C (O has no C), so N's C does not
            // replace it.
            skeleton.ShowAttachment("s2", "C");
            AddShown(skeleton, skins.oA, skins.nX, skins.dC);
            skeleton.UseAttachmentSet("N");
            AddShown(skeleton, skins.nA, skins.nX, skins.dC);

            // Null clears only the active set; an unknown name raises and changes nothing.
            skeleton.UseAttachmentSet((AttachmentSet)null);
            Add(skeleton.activeSet == null);
            AddShown(skeleton, skins.nA, skins.nX, skins.dC);
            skeleton.UseAttachmentSet("N");
            Add(RaisesWith<ArgumentException>(() => skeleton.UseAttachmentSet("missing"),
                                              RigMessages.AttachmentSetNotFound + "missing"));
            Add(skeleton.activeSet == skins.n);
            AddShown(skeleton, skins.nA, skins.nX, skins.dC);
            Add(RaisesNull(() => skeleton.UseAttachmentSet((string)null), "name"));

            // ShowAttachment's errors leave the slot as it was; a null name hides.
            Add(RaisesWith<RigException>(() => skeleton.ShowAttachment("nope", "A"), RigMessages.SlotNotFound + "nope"));
            Add(RaisesWith<RigException>(() => skeleton.ShowAttachment("s0", "zz"),
                                         RigMessages.AttachmentNotFound + "zz" +
                                             RigMessages.AttachmentNotFoundForSlot + "s0"));
            Add(RaisesNull(() => skeleton.ShowAttachment(null, "A"), "slotName"));
            AddShown(skeleton, skins.nA);
            skeleton.ShowAttachment("s0", null);
            AddShown(skeleton, new Attachment[] {null});

            // Lookups: active set first, then the default set; index -1 finds nothing, though
            // the default set holds an entry there.
            Add(skeleton.LookupAttachment(2, "B") == skins.dB);
            Add(skeleton.LookupAttachment(0, "A") == skins.nA);
            Add(skeleton.LookupAttachment("s1", "X") == skins.nX);
            Add(skeleton.LookupAttachment(-1, "A") == null);
            Add(skins.defaults.Lookup(-1, "A") == skins.orphan);
            Add(skeleton.LookupAttachment("unknown", "A") == null);
            Add(RaisesNull(() => skeleton.LookupAttachment(0, null), "attachmentName"));
            Add(RaisesNull(() => skeleton.LookupAttachment(null, "A"), "slotName"));
            Add(RaisesNull(() => skeleton.LookupAttachment(-1, null), "attachmentName"));

            // Back to the rest pose, under the active set N.
            skeleton.slotDrawOrder.Reverse();
            skeleton.slots[1].tintG = 0.25f;
            skeleton.ResetSlotsToSetup();
            AddShown(skeleton, skins.nA, null, skins.dB);
            Add(skeleton.slotDrawOrder[0] == skeleton.slots[0] && skeleton.slotDrawOrder[2] == skeleton.slots[2]);
            Add(skeleton.slots[1].tintG);
            return End();
        }

        // Every write of the shown attachment, the same one too, restamps its time and clears
        // the deform.
        public static double[] AttachmentTime()
        {
            Begin();
            Skins skins = new Skins();
            SkelInstance skeleton = new SkelInstance(skins.setup);
            SkelSlot slot = skeleton.slots[0];
            Add(slot.TimeSinceAttached);
            skeleton.AdvanceClock(5);
            slot.deformVertices = new float[4];
            slot.deformCount = 4;
            Add(slot.TimeSinceAttached);
            slot.shownAttachment = slot.shownAttachment;
            Add(slot.TimeSinceAttached, slot.deformCount);
            skeleton.AdvanceClock(1.5f);
            Add(slot.TimeSinceAttached);
            slot.TimeSinceAttached = 0.25f;
            Add(slot.TimeSinceAttached, skeleton.clock);
            Add(slot.OwnerSkeleton == skeleton && slot.ToString() == "s0");
            Add(new SkelSlot(skins.setup.slotSetups[0], skeleton.bones[0]).deformVertices.Length);
            // A slot made later finds its rest attachment by its setup's index.
            Add(new SkelSlot(skins.setup.slotSetups[2], skeleton.bones[0]).shownAttachment == skins.dB);
            return End();
        }
    }
}
