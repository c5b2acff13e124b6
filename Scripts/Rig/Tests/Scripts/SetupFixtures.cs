using System.Collections.Generic;
using Rig;
using RigTesting;
using static VexelTesting.CaseResults;

namespace RigTests
{
    public static class SetupFixtures
    {
        // The rest values of new setup records, the argument checks of every constructor of
        // setups, instances and their parts, and the text forms.
        public static double[] Defaults()
        {
            Begin();
            SkelBoneSetup bone = new SkelBoneSetup("hip", null);
            Add(bone.scaleX, bone.scaleY, bone.boneLength, bone.offsetX, bone.offsetY, bone.angle);
            Add(bone.takesParentScale);
            Add(bone.takesParentAngle);
            Add(bone.mirrorX || bone.mirrorY);
            Add(bone.parent == null);

            SkelSlotSetup slot = new SkelSlotSetup("torso", bone);
            Add(slot.tintR, slot.tintG, slot.tintB, slot.tintA);
            Add(slot.setupAttachmentName == null);
            Add(slot.blendsAdditively);

            ReachConstraintSetup reach = new ReachConstraintSetup("arm");
            Add(reach.bendSign, reach.mix, reach.boneSetups.Count);
            Add(reach.targetSetup == null);

            EventSetup eventSetup = new EventSetup("step");
            eventSetup.intValue = 7;
            eventSetup.textValue = "left";
            eventSetup.floatValue = 2.5f;
            Event fired = new Event(eventSetup);
            Add(fired.intValue, fired.floatValue);
            Add(fired.textValue == null);
            Add(new Event(null).setup == null);

            SkelSetup setup = new SkelSetup();
            Add(setup.boneSetups.Count + setup.slotSetups.Count + setup.attachmentSets.Count +
                setup.eventSetups.Count + setup.animations.Count + setup.reachSetups.Count);
            Add(setup.defaultSet == null && setup.name == null && setup.headerTextA == null &&
                setup.headerTextB == null);
            Add(setup.width, setup.height);

            // Text forms: the names; a nameless setup shows the platform's default text.
            Add(bone.ToString() == "hip" && slot.ToString() == "torso" && reach.ToString() == "arm" &&
                eventSetup.ToString() == "step" && fired.ToString() == "step");
            Add(setup.ToString() == "Rig.SkelSetup");
            setup.name = "hero";
            Add(setup.ToString() == "hero");

            SkelInstance skeleton = new SkelInstance(setup);
            Add(RaisesNull(() => new SkelBoneSetup(null, bone), "name"));
            Add(RaisesNull(() => new SkelSlotSetup(null, null), "name"));
            Add(RaisesNull(() => new SkelSlotSetup("torso", null), "boneSetup"));
            Add(RaisesNull(() => new EventSetup(null), "name"));
            Add(RaisesNull(() => new ReachConstraintSetup(null), "name"));
            Add(RaisesNull(() => new SkelInstance(null), "setup"));
            Add(RaisesNull(() => new SkelBone(null, null, null), "setup"));
            Add(RaisesNull(() => new SkelBone(bone, null, null), "skeleton"));
            Add(RaisesNull(() => new SkelSlot(null, null), "setup"));
            Add(RaisesNull(() => new SkelSlot(slot, null), "bone"));
            Add(RaisesNull(() => new ReachConstraint(null, null), "setup"));
            Add(RaisesNull(() => new ReachConstraint(reach, null), "skeleton"));
            Add(RaisesNull(() => new AttachmentSet(null), "name"));
            Add(RaisesNull(() => new Animation(null, null, 0), "name"));
            Add(RaisesNull(() => new Animation("walk", null, 0), "keyTracks"));
            Add(RaisesNull(() => new QuadAttachment(null), "name"));
            Add(RaisesNull(() => new MeshedAttachment(null), "name"));
            Add(RaisesNull(() => new WeightedMeshAttachment(null), "name"));
            Add(RaisesNull(() => new HitPolygonAttachment(null), "name"));
            Add(skeleton.bones.Count);
            return End();
        }

        // Every finder of the setup and the instance over lists that hold one name twice: the
        // first occurrence, the answer for an absent or differently cased name, and the
        // argument-null error for a null name on an empty list.
        public static double[] Finders()
        {
            Begin();
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "a", null);
            SkeletonFactory.AddBone(setup, "b", root);
            SkeletonFactory.AddBone(setup, "a", root);
            SkeletonFactory.AddSlot(setup, "s", root);
            SkeletonFactory.AddSlot(setup, "t", root);
            SkeletonFactory.AddSlot(setup, "s", root);
            SkeletonFactory.Set(setup, "x");
            setup.attachmentSets.Add(new AttachmentSet("y"));
            setup.attachmentSets.Add(new AttachmentSet("x"));
            setup.eventSetups.Add(new EventSetup("e"));
            setup.eventSetups.Add(new EventSetup("e"));
            setup.animations.Add(new Animation("walk", new List<IKeyTrack>(), 1));
            setup.animations.Add(new Animation("walk", new List<IKeyTrack>(), 2));
            SkeletonFactory.AddReach(setup, "r", root, root);
            SkeletonFactory.AddReach(setup, "r", root, root);
            SkelInstance skeleton = new SkelInstance(setup);
            SkelSetup empty = new SkelSetup();
            SkelInstance bare = new SkelInstance(empty);

            AddFinderRow(setup.BoneSetupNamed("a") == setup.boneSetups[0], setup.BoneSetupNamed("A") == null,
                RaisesNull(() => empty.BoneSetupNamed(null), "name"));
            AddIndexRow(setup.BoneSetupIndexOf("a"), setup.BoneSetupIndexOf("A"),
                        RaisesNull(() => empty.BoneSetupIndexOf(null), "name"));
            AddFinderRow(setup.SlotSetupNamed("s") == setup.slotSetups[0], setup.SlotSetupNamed("u") == null,
                RaisesNull(() => empty.SlotSetupNamed(null), "name"));
            AddIndexRow(setup.SlotSetupIndexOf("s"), setup.SlotSetupIndexOf("u"),
                        RaisesNull(() => empty.SlotSetupIndexOf(null), "name"));
            AddFinderRow(setup.AttachmentSetNamed("x") == setup.attachmentSets[0], setup.AttachmentSetNamed("z") == null,
                RaisesNull(() => empty.AttachmentSetNamed(null), "name"));
            AddFinderRow(setup.EventSetupNamed("e") == setup.eventSetups[0], setup.EventSetupNamed("f") == null,
                RaisesNull(() => empty.EventSetupNamed(null), "name"));
            AddFinderRow(setup.AnimationNamed("walk") == setup.animations[0], setup.AnimationNamed("run") == null,
                RaisesNull(() => empty.AnimationNamed(null), "name"));
            AddFinderRow(setup.ReachSetupNamed("r") == setup.reachSetups[0], setup.ReachSetupNamed("q") == null,
                RaisesNull(() => empty.ReachSetupNamed(null), "name"));

            AddFinderRow(skeleton.BoneNamed("a") == skeleton.bones[0], skeleton.BoneNamed("A") == null,
                RaisesNull(() => bare.BoneNamed(null), "name"));
            AddIndexRow(skeleton.BoneIndexOf("a"), skeleton.BoneIndexOf("A"),
                        RaisesNull(() => bare.BoneIndexOf(null), "name"));
            AddFinderRow(skeleton.SlotNamed("s") == skeleton.slots[0], skeleton.SlotNamed("u") == null,
                RaisesNull(() => bare.SlotNamed(null), "name"));
            AddIndexRow(skeleton.SlotIndexOf("s"), skeleton.SlotIndexOf("u"),
                        RaisesNull(() => bare.SlotIndexOf(null), "name"));
            AddFinderRow(skeleton.ReachConstraintNamed("r") == skeleton.reachConstraints[0],
                skeleton.ReachConstraintNamed("q") == null,
                RaisesNull(() => bare.ReachConstraintNamed(null), "name"));
            return End();
        }

        static void AddFinderRow(bool first, bool absent, bool nullRaises)
        {
            Add(first);
            Add(absent);
            Add(nullRaises);
        }

        static void AddIndexRow(int first, int absent, bool nullRaises)
        {
            Add(first, absent);
            Add(nullRaises);
        }
    }
}
