using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class UtilityRigFixtures
    {
        // An animated skeleton of three chained bones, the root at (2, 3), with a rig on its object.
        // With slots, bone i carries slot "s<i>".
        static UtilityRigComponent MakeRig(string name, bool slots = false)
        {
            SkelSetup setup = new SkelSetup();
            SkelBoneSetup root = SkeletonFactory.AddBone(setup, "root", null, 2, 3);
            SkelBoneSetup arm = SkeletonFactory.AddBone(setup, "arm", root, 1, 0);
            SkelBoneSetup hand = SkeletonFactory.AddBone(setup, "hand", arm, 1, 0);
            if (slots)
            {
                SkeletonFactory.AddSlot(setup, "s0", root);
                SkeletonFactory.AddSlot(setup, "s1", arm);
                SkeletonFactory.AddSlot(setup, "s2", hand);
            }
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            GameObject holder = RigScene.RendererObject(name);
            RigScene.Attach<SkeletonAnimation>(holder, RigScene.CodeSkeleton(setup));
            return holder.AddComponent<UtilityRigComponent>();
        }

        static UtilityBoneComponent Spawn(UtilityRigComponent rig, string bone, UtilityBoneMode mode)
        {
            rig.EnsureRigRoot();
            SkelBone target = rig.source.skeletonInstance.BoneNamed(bone);
            return rig.SpawnBoneObject(target, rig.rigRoot, mode, true, true, true).GetComponent<UtilityBoneComponent>();
        }

        static bool Near(float value, float expected)
        {
            return Mathf.Abs(value - expected) < 1e-3f;
        }

        public static double[] RootMirror()
        {
            Begin();
            UtilityRigComponent rig = MakeRig("mirrored");
            rig.EnsureRigRoot();
            Add(rig.rigRoot.parent == rig.transform);
            rig.source.skeletonInstance.mirrorX = true;
            Native.PumpFrame();
            Add(rig.rigRoot.localScale);
            rig.source.skeletonInstance.mirrorY = true;
            Native.PumpFrame();
            Add(rig.rigRoot.localScale);
            return End();
        }

        public static double[] FollowAndOverride()
        {
            Begin();
            UtilityRigComponent rig = MakeRig("rig");
            SkeletonAnimation animation = rig.sourceAnimation;

            // Follow: the bone's offset, z written 0 whatever it was.
            UtilityBoneComponent follower = Spawn(rig, "root", UtilityBoneMode.Follow);
            follower.transform.localPosition = new Vector3(7, 7, 5);
            Native.PumpFrame();
            Add(follower.transform.localPosition);
            Add(animation.worldPoseHandlers == null);

            // Override: seeded from the bone with a usable scale, then written into it at half
            // weight once per frame, however often it is updated.
            UtilityBoneComponent driver = Spawn(rig, "arm", UtilityBoneMode.Override);
            Add(driver.transform.localScale);
            Add(rig.boneObjects.Count);
            driver.overrideWeight = 0.5f;
            driver.copyRotation = false;
            driver.copyScale = false;
            SkelBone arm = rig.source.skeletonInstance.BoneNamed("arm");
            arm.offsetX = 0;
            driver.transform.localPosition = new Vector3(10, 0, 0);
            Native.PumpFrame();
            Add(arm.offsetX);
            driver.UpdateFrame();
            Add(arm.offsetX);
            Add(rig.anyOverrideObjects);
            Add(animation.worldPoseHandlers != null);
            Add(animation.frameDoneHandlers == null);

            // The one-turn wrap belongs to the flip handling alone.
            double[] angles = new double[2];
            for (int flip = 0; flip < 2; ++flip)
            {
                UtilityBoneComponent turner = Spawn(rig, "root", UtilityBoneMode.Override);
                turner.copyPosition = false;
                turner.copyScale = false;
                turner.handleFlip = flip == 1;
                turner.bone.angle = 350;
                turner.transform.localRotation = Quaternion.Euler(0, 0, 10);
                turner.overrideDoneThisFrame = false;
                turner.UpdateFrame();
                angles[flip] = turner.bone.angle;
                turner.enabled = false;
            }
            Add(angles[1]);
            Add(angles[0]);
            return End();
        }

        public static double[] SpawnAndRebuild()
        {
            Begin();
            UtilityRigComponent rig = MakeRig("tree");
            GameObject top = rig.SpawnBoneObjectTree(UtilityBoneMode.Follow, true, true, false);
            Transform arm = top.transform.childCount == 1 ? top.transform.GetChild(0) : null;
            Transform hand = arm != null && arm.childCount == 1 ? arm.GetChild(0) : null;
            Add(top.name == "root" && top.transform.parent == rig.rigRoot);
            Add(arm != null && arm.name == "arm" && hand != null && hand.name == "hand");
            Add(rig.boneObjects.Count);
            Add(rig.rigRoot.name == RigMessages.RigRootName);

            // A rebuild of the source binds every bone object to the new skeleton's bones.
            UtilityBoneComponent handObject = hand.GetComponent<UtilityBoneComponent>();
            SkelBone before = handObject.bone;
            rig.source.Initialize();
            Native.PumpFrame();
            Add(handObject.bone != null && handObject.bone != before &&
                handObject.bone == rig.source.skeletonInstance.BoneNamed("hand"));

            // A bone the skeleton lacks: an error on every update, with the bone object as context.
            UtilityBoneComponent lost = Spawn(rig, "hand", UtilityBoneMode.Follow);
            lost.bone = null;
            lost.boundBoneName = "nobody";
            lost.transform.localPosition = new Vector3(1, 2, 3);
            Native.ClearLog();
            Native.PumpFrame();
            Add(Native.LogCount() > 0 && Native.LogText(0) == RigMessages.TrackedBoneNotFound + "nobody");
            Add(Native.LogContext(0) == lost.GetInstanceID());
            Add(lost.transform.localPosition);
            return End();
        }

        public static double[] PartsAndUnhooking()
        {
            Begin();
            UtilityRigComponent rig = MakeRig("parts", true);
            SkelInstance skeleton = rig.source.skeletonInstance;
            string[] names = { "root", "arm", "hand" };
            for (int i = 0; i < 3; ++i)
                skeleton.slots[i].shownAttachment = RigScene.Quad("q" + i, RigScene.PageMaterial(names[i]));
            Native.PumpFrame();
            rig.SpawnPartRenderers(true);
            Add(rig.transform.childCount);
            for (int i = 0; i < rig.transform.childCount; ++i)
            {
                Transform child = rig.transform.GetChild(i);
                SkeletonPartRenderer part = child.GetComponent<SkeletonPartRenderer>();
                Add(part == null ? -1 : part.sortOrder);
                Add(child.name == RigMessages.PartRendererPrefix + i && part.submeshIndex == i);
            }
            Add(rig.GetComponent<Renderer>().enabled);

            // Disabling unhooks every handler the rig added.
            Spawn(rig, "arm", UtilityBoneMode.Override);
            Native.PumpFrame();
            SkeletonAnimation animation = rig.sourceAnimation;
            bool hooked = animation.localPoseHandlers != null && animation.worldPoseHandlers != null;
            rig.enabled = false;
            Add(hooked);
            Add(animation.localPoseHandlers == null && animation.worldPoseHandlers == null &&
                animation.frameDoneHandlers == null);
            int partListeners = animation.rebuiltHandlers.GetInvocationList().Length;
            Add(partListeners);
            return End();
        }
    }
}
