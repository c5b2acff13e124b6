using Rig;
using RigTesting;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class ConstraintFixtures
    {
        // An animated one-bone skeleton ("root" at (2, 3)) with a rig and its rig root.
        // Results rounded to four places, so that float arithmetic meets the table's decimals.
        static void Put(double value) { Add(System.Math.Round(value, 4)); }
        static void Put(bool value) { Add(value); }
        static void Put(Vector3 v) { Put(v.x); Put(v.y); Put(v.z); }

        static UtilityRigComponent MakeRig(string name)
        {
            SkelSetup setup = new SkelSetup();
            SkeletonFactory.AddBone(setup, "root", null, 2, 3);
            setup.defaultSet = SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            GameObject holder = RigScene.RendererObject(name);
            RigScene.Attach<SkeletonAnimation>(holder, RigScene.CodeSkeleton(setup));
            UtilityRigComponent rig = holder.AddComponent<UtilityRigComponent>();
            rig.EnsureRigRoot();
            return rig;
        }

        static Transform Child(Transform parent, string name, float x)
        {
            Transform child = new GameObject(name).transform;
            child.parent = parent;
            child.localPosition = new Vector3(x, 0, 0);
            return child;
        }

        // A follow constraint on an object under parent with followers at local x 0 and 2 (rest
        // centre x 1); enabled again once its followers are set, as an editor-made one would be.
        static UtilityConstraintFollow MakeFollow(Transform parent, Transform target, float speed)
        {
            GameObject holder = new GameObject("follow");
            if (parent != null)
                holder.transform.parent = parent;
            holder.transform.localPosition = new Vector3(0, 0, 0);
            UtilityConstraintFollow follow = holder.AddComponent<UtilityConstraintFollow>();
            follow.enabled = false;
            follow.followers = new Transform[] {Child(holder.transform, "a", 0), Child(holder.transform, "b", 2)};
            follow.followTarget = target;
            follow.followSpeed = speed;
            follow.enabled = true;
            return follow;
        }

        public static double[] Follow()
        {
            Begin();
            Native.SetFrameRate(50);
            UtilityRigComponent rig = MakeRig("follow rig");
            Transform target = new GameObject("target").transform;
            target.position = new Vector3(11, 0, 0);

            UtilityConstraintFollow follow = MakeFollow(rig.transform, target, 1000);
            Put(rig.constraints.Contains(follow));
            Put(follow.restCentre);
            Native.PumpFrame();
            Put(follow.followers[0].localPosition.x);
            Put(follow.followers[1].localPosition.x);
            Put(follow.lastTargetPosition.x);

            target.position = new Vector3(1.6f, 0, 0);
            Native.PumpFrame();
            Put(follow.followers[0].localPosition.x);

            // The target gone: the last known position stays in use.
            follow.followTarget = null;
            target.position = new Vector3(100, 0, 0);
            Native.PumpFrame();
            Put(follow.followers[0].localPosition.x);

            // Speed 10 over a delta of 0.02: at most 0.2 a frame.
            follow.followTarget = target;
            target.position = new Vector3(11, 0, 0);
            follow.followSpeed = 10;
            follow.followers[0].localPosition = new Vector3(0, 0, 0);
            Native.PumpFrame();
            Put(Time.deltaTime);
            Put(follow.followers[0].localPosition.x);
            Native.PumpFrame();
            Put(follow.followers[0].localPosition.x);
            return End();
        }

        public static double[] FollowWithoutRigOrGame()
        {
            Begin();
            Native.SetFrameRate(50);
            Transform target = new GameObject("target").transform;
            target.position = new Vector3(11, 0, 0);

            UtilityConstraintFollow loose = MakeFollow(null, target, 1000);
            Native.PumpFrame();
            Put(loose.rig == null);
            Put(loose.followers[0].localPosition.x);

            UtilityRigComponent rig = MakeRig("editor rig");
            Native.SetGameRunning(false);
            UtilityConstraintFollow editing = MakeFollow(rig.transform, target, 1000);
            Put(editing.rig == null);
            Put(rig.constraints.Count);
            Put(editing.restPositions == null);
            Native.SetGameRunning(true);

            // No follower list at all: registered, and every frame passes without an error.
            GameObject bare = new GameObject("bare");
            bare.transform.parent = rig.transform;
            Native.ClearLog();
            UtilityConstraintFollow empty = bare.AddComponent<UtilityConstraintFollow>();
            empty.followTarget = target;
            Native.PumpFrame();
            Native.PumpFrame();
            Put(rig.constraints.Contains(empty));
            Put(Native.LogCount());
            Put(empty.lastTargetPosition.x);

            // Disabled: unregistered. A missing follower stays out of the rest box.
            empty.enabled = false;
            Put(rig.constraints.Contains(empty));
            empty.followers = new Transform[] {null, Child(bare.transform, "c", 4)};
            empty.enabled = true;
            Put(empty.restCentre.x);
            Native.PumpFrame();
            Put(Native.LogCount());
            return End();
        }

        static UtilityConstraintGround MakeGround(float y)
        {
            GameObject holder = new GameObject("grounded");
            holder.transform.position = new Vector3(0, y, 0);
            UtilityConstraintGround ground = holder.AddComponent<UtilityConstraintGround>();
            ground.groundLift = 0.5f;
            return ground;
        }

        public static double[] GroundSettles()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.PumpFrame();
            Native.SetGround(true, 2);

            // From a ground height of 0 toward 2.5 at 0.1 a step; the object trails one step behind.
            UtilityConstraintGround ground = MakeGround(0);
            Put(ground.rig == null);
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(ground.transform.position.y);
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(ground.transform.position.y);
            for (int i = 0; i < 30; ++i)
                ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(ground.transform.position.y);

            // Above the ground: left where it is.
            ground.transform.position = new Vector3(0, 10, 0);
            ground.ApplyConstraint();
            Put(ground.transform.position.y);

            // The ground drops to 0.5: the object below the old height is held at the lower of
            // the previous (2.5) and the eased (2.4) heights.
            Native.SetGround(true, 0);
            ground.transform.position = new Vector3(0, 1, 0);
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(ground.transform.position.y);

            // No hit while the game runs: the height eases toward the object's own height.
            Native.SetGround(false, 0);
            ground.transform.position = new Vector3(0, 1, 0);
            ground.ApplyConstraint();
            Put(ground.groundHeight);

            // In the editor nothing hit leaves the lowest height, and the object is not clamped.
            Native.SetGameRunning(false);
            ground.previousGroundHeight = 0;
            ground.transform.position = new Vector3(0, -100, 0);
            ground.ApplyConstraint();
            Put(ground.groundHeight == -3.4028235e38f);
            Put(ground.transform.position.y);
            // ... and a hit is taken at once, without easing.
            Native.SetGround(true, 2);
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Native.SetGameRunning(true);
            return End();
        }

        static void AddProbe(int index)
        {
            for (int field = 0; field < 11; ++field)
                Put(Native.ProbeField(index, field));
        }

        public static double[] GroundProbes()
        {
            Begin();
            Native.SetGround(false, 0);
            UtilityConstraintGround ground = MakeGround(0);
            ground.transform.position = new Vector3(1, 0, 0);
            ground.probeShiftX = 0.25f;
            ground.groundLayers = 8;
            ground.probeRadius = 0.3f;
            Native.ClearProbes();
            ground.ApplyConstraint();
            ground.useThickProbe = true;
            ground.ApplyConstraint();
            Put(Native.ProbeCount());
            AddProbe(0);
            AddProbe(1);
            return End();
        }

        // The 2D probes: a ray, or a circle cast when thick, from the same origin over the same
        // distance; a hit on a collider settles the height, a hit without one finds nothing.
        public static double[] GroundProbes2D()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.PumpFrame();
            GameObject floor = new GameObject("floor");
            Native.SetGround2D(floor.AddComponent<BoxCollider2D>());
            Native.SetGround(true, 2);
            UtilityConstraintGround ground = MakeGround(0);
            ground.use2DPhysics = true;
            ground.transform.position = new Vector3(1, 0, 0);
            ground.probeShiftX = 0.25f;
            ground.groundLayers = 8;
            ground.probeRadius = 0.3f;
            Native.ClearProbes();
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            ground.useThickProbe = true;
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(Native.ProbeCount());
            AddProbe(0);
            AddProbe(1);

            // Nothing under the probe: the height eases back toward the object's own.
            Native.SetGround2D(null);
            ground.ApplyConstraint();
            Put(ground.groundHeight);
            Put(Native.ProbeCount());
            Native.SetGround(false, 0);
            return End();
        }

        // Under a rig, on a following bone object: registered, applied in the frame, and the
        // bone offset written (else the frame's last refresh would copy the old offset back).
        public static double[] GroundWritesTheBone()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.SetGround(true, 5);
            UtilityRigComponent rig = MakeRig("ground rig");
            SkelBone bone = rig.source.skeletonInstance.BoneNamed("root");
            GameObject boneObject =
                rig.SpawnBoneObject(bone, rig.rigRoot, UtilityBoneMode.Follow, true, false, false);
            UtilityConstraintGround ground = boneObject.AddComponent<UtilityConstraintGround>();
            Put(ground.boneObject == boneObject.GetComponent<UtilityBoneComponent>());
            Put(rig.constraints.Contains(ground));
            ground.previousGroundHeight = 4;
            Native.PumpFrame();
            Put(ground.groundHeight);
            Put(bone.offsetX);
            Put(bone.offsetY);
            Put(boneObject.transform.localPosition.y);
            return End();
        }
    }
}
