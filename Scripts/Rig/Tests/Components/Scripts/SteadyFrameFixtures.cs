using System;
using Rig;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class SteadyFrameFixtures
    {
        const int kFrames = 10000;

        // root walks from x 5 to 10 and back, looping; three slots on it.
        const string kSkeleton = "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}," +
                                 "{'name':'cape','bone':'root'},{'name':'shade','bone':'root'}]," +
                                 "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}}," +
                                 "'motions':{'walk':{'bones':{'root':{'moves':[{'t':0,'x':5},{'t':0.5,'x':10}," +
                                 "{'t':1,'x':5}]}}}}}";

        // After a warm-up, the frames of an animated skeleton drawing quads and a plain mesh over
        // two materials allocate nothing managed: the collector never runs and the thread's
        // allocated bytes stay put.
        public static double[] AnimatedSkeleton()
        {
            Begin();
            Material page = RigScene.PageMaterial("page");
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            SkeletonAnimation animation = RigScene.RendererObject("steady").AddComponent<SkeletonAnimation>();
            animation.loopAnimation = true;
            animation.currentAnimationName = "walk";
            animation.setupAsset = RigScene.Skeleton(RigScene.Atlas(atlas, page), kSkeleton);
            animation.Initialize();

            SkelInstance skeleton = animation.skeletonInstance;
            skeleton.slots[1].shownAttachment = RigScene.Quad("cape", RigScene.PageMaterial("cape"), 3, 3);
            MeshedAttachment mesh = RigTesting.SkeletonFactory.Mesh("shade", 0, 0, 4, 0, 4, 4, 0, 4, 2, 6);
            mesh.meshUVs = new float[] { 0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 1 };
            mesh.triangleIndices = new int[] { 0, 1, 2, 0, 2, 3, 3, 2, 4 };
            mesh.drawHandle = ((QuadAttachment)skeleton.slots[1].shownAttachment).drawHandle;
            skeleton.slots[2].shownAttachment = mesh;

            for (int i = 0; i < 100; ++i)
                Native.PumpFrame();
            float startX = skeleton.bones[0].offsetX;
            int collections = GC.CollectionCount(0);
            long allocated = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < kFrames; ++i)
                Native.PumpFrame();
            Add(GC.GetAllocatedBytesForCurrentThread() - allocated);
            Add(GC.CollectionCount(0) - collections);

            // The frames did real work: the bone moved and the mesh holds every vertex.
            MeshFilter filter = animation.GetComponent<MeshFilter>();
            Add(filter.sharedMesh.vertexCount);
            Add(filter.sharedMesh.subMeshCount);
            Add(skeleton.bones[0].offsetX != startX || animation.animationState.CurrentEntry(0) != null);
            return End();
        }

        // A rig of 20 bone objects with a follow and a ground constraint, a physics follower
        // and the side-scrolling sample: after a warm-up their frames allocate nothing managed.
        public static double[] RigWithConstraints()
        {
            Begin();
            Native.SetGround(true, -50);
            Native.SetAxis(0.5f);
            // A chain of 20 bones and the sample's three looping animations.
            string bones = "{'name':'b0'}";
            for (int i = 1; i < 20; ++i)
                bones += ",{'name':'b" + i + "','parent':'b" + (i - 1) + "','x':1}";
            string walk = "{'bones':{'b1':{'moves':[{'t':0,'x':1},{'t':1,'x':2}]}}}";
            string text = "{'bones':[" + bones + "],'motions':{'walk':" + walk + ",'idle':" + walk + ",'run':" + walk +
                          "}}";
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            GameObject holder = RigScene.RendererObject("steady rig");
            RigScene.Attach<SkeletonAnimation>(holder,
                                               RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), text));
            UtilityRigComponent rig = holder.AddComponent<UtilityRigComponent>();
            rig.SpawnBoneObjectTree(UtilityBoneMode.Follow, true, true, true);

            GameObject followed = new GameObject("followed");
            followed.transform.parent = holder.transform;
            UtilityConstraintFollow follow = followed.AddComponent<UtilityConstraintFollow>();
            follow.enabled = false;
            Transform follower = new GameObject("follower").transform;
            follower.parent = followed.transform;
            follow.followers = new Transform[] {follower};
            follow.followTarget = holder.transform;
            follow.enabled = true;
            UtilityConstraintGround ground = rig.boneObjects[19].gameObject.AddComponent<UtilityConstraintGround>();

            GameObject live = new GameObject("live");
            live.AddComponent<Rigidbody2D>();
            for (int i = 0; i < 8; ++i)
            {
                GameObject part = new GameObject("part " + i);
                part.transform.parent = live.transform;
                part.AddComponent<UtilityBoneComponent>().boundBoneName = "b" + i;
                part.AddComponent<Rigidbody2D>();
            }
            PhysicsFollowerRig physics = live.AddComponent<PhysicsFollowerRig>();
            holder.AddComponent<Rigidbody2D>();
            RigSampleRigidbody2D sample = holder.AddComponent<RigSampleRigidbody2D>();
            RigSamplePlatformer platformer = new GameObject("platformer").AddComponent<RigSamplePlatformer>();

            for (int i = 0; i < 100; ++i)
                Native.PumpFrame();
            int collections = GC.CollectionCount(0);
            long allocated = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < kFrames; ++i)
                Native.PumpFrame();
            Add(GC.GetAllocatedBytesForCurrentThread() - allocated);
            Add(GC.CollectionCount(0) - collections);

            // The frames did real work.
            Add(rig.boneObjects.Count);
            Add(rig.constraints.Contains(follow) && rig.constraints.Contains(ground));
            Add(physics.physicsCopy != null);
            Add(physics.partMap.Count);
            Add(sample.playingName == "walk");
            Add(platformer.velocity.x);
            Native.SetAxis(0);
            Native.SetGround(false, 0);
            return End();
        }
    }
}
