using Rig;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace RigComponentTests
{
    public static class SampleFixtures
    {
        // One-second walk with a "step" event (int 3) at 0.25, a half-second hit, one-second
        // run, death and wave, an empty idle.
        const string kSkeleton =
            "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}]," +
            "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}},'events':{'step':{'intValue':7}}," +
            "'motions':{'walk':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}," +
            "'events':[{'t':0.25,'name':'step','intValue':3}]}," +
            "'hit':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':0.5,'x':1}]}}}," +
            "'run':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'death':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'wave':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}},'idle':{}}}";

        // Results rounded to four places, so that float arithmetic meets the table's decimals.
        static void Put(double value) { Add(System.Math.Round(value, 4)); }
        static void Put(bool value) { Add(value); }
        static void Put(Vector3 v) { Put(v.x); Put(v.y); Put(v.z); }

        static SkeletonAnimation MakeAnimated(string name)
        {
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            SkeletonAnimation animation = RigScene.RendererObject(name).AddComponent<SkeletonAnimation>();
            animation.setupAsset = RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), kSkeleton);
            animation.Initialize();
            return animation;
        }

        static string Current(SkeletonAnimation animation, int track)
        {
            PlayingTrack entry = animation.animationState.CurrentEntry(track);
            return entry == null || entry.clip == null ? null : entry.clip.name;
        }

        static void Pump(int frames)
        {
            for (int i = 0; i < frames; ++i)
                Native.PumpFrame();
        }

        public static double[] RigidbodyHits()
        {
            Begin();
            Native.SetAxis(0);
            SkeletonAnimation animation = MakeAnimated("hit body");
            RigSampleRigidbody2D sample = animation.gameObject.AddComponent<RigSampleRigidbody2D>();
            Pump(1);
            Put(sample.skeletonAnimation == animation);
            Put(Current(animation, 0) == "idle");

            // Walking, then hit: the hit plays once, then the walk comes back, looping.
            Native.SetAxis(0.5f);
            Pump(1);
            Put(Current(animation, 0) == "walk");
            Put(animation.skeletonInstance.mirrorX == false);
            sample.Hit();
            Put(sample.hitPoints);
            Put(Current(animation, 0) == "hit");
            Put(sample.hitPlaying);
            Pump(45);
            Put(Current(animation, 0) == "walk");
            Put(animation.animationState.CurrentEntry(0).looping);
            Put(sample.hitPlaying);

            // Running left: mirrored.
            Native.SetAxis(-1);
            Pump(1);
            Put(Current(animation, 0) == "run");
            Put(animation.skeletonInstance.mirrorX);

            // The tenth hit kills, without looping; later hits change nothing.
            for (int i = 0; i < 9; ++i)
                sample.Hit();
            Put(sample.dead);
            Put(sample.hitPoints);
            Put(Current(animation, 0) == "death");
            Put(animation.animationState.CurrentEntry(0).looping);
            sample.Hit();
            Pump(1);
            Put(sample.hitPoints);
            Put(Current(animation, 0) == "death");
            Native.SetAxis(0);
            return End();
        }

        static void PutLastVelocity()
        {
            int last = Native.BodyMoveCount() - 1;
            Put(Native.BodyMoveField(last, 0));
            Put(Native.BodyMoveField(last, 2));
            Put(Native.BodyMoveField(last, 3));
        }

        // The horizontal speed goes to the 2D body's velocity; its vertical speed is kept.
        public static double[] RigidbodyVelocity()
        {
            Begin();
            Native.SetAxis(0);
            SkeletonAnimation animation = MakeAnimated("moving body");
            animation.gameObject.AddComponent<Rigidbody2D>();
            RigSampleRigidbody2D sample = animation.gameObject.AddComponent<RigSampleRigidbody2D>();
            Native.SetBodyVelocity(7, -2);
            Native.ClearBodyMoves();
            Pump(1);
            PutLastVelocity();
            float[] axes = {0.5f, 0.7f, 1, -1, -0.3f};
            for (int i = 0; i < axes.Length; ++i)
            {
                Native.SetAxis(axes[i]);
                Pump(1);
                Put(Native.BodyMoveField(Native.BodyMoveCount() - 1, 2));
            }
            Put(Native.BodyMoveField(Native.BodyMoveCount() - 1, 3));
            // A hit stops the body, and no frame of the hit moves it again.
            Native.SetBodyVelocity(-1, 4);
            sample.Hit();
            PutLastVelocity();
            int moves = Native.BodyMoveCount();
            Pump(3);
            Put(Native.BodyMoveCount() - moves);
            Native.SetAxis(0);
            return End();
        }

        public static double[] TwoTracks()
        {
            Begin();
            SkeletonAnimation animation = MakeAnimated("two tracks");
            animation.gameObject.AddComponent<RigSampleTwoTracks>();
            Pump(1);
            Put(Current(animation, 1) == "walk");
            Put(animation.animationState.CurrentEntry(1).looping);
            Pump(60);
            Put(Current(animation, 1) == "walk");
            Pump(70);
            Put(Current(animation, 1) == "wave");
            return End();
        }

        // Frames pumped until a line is logged, at most limit.
        static int PumpUntilLogged(int limit)
        {
            int frames = 0;
            while (Native.LogCount() == 0 && frames < limit)
            {
                Native.PumpFrame();
                ++frames;
            }
            return frames;
        }

        public static double[] EventLog()
        {
            Begin();
            SkeletonAnimation animation = MakeAnimated("logged");
            RigSampleEventLog sample = animation.gameObject.AddComponent<RigSampleEventLog>();
            Native.ClearLog();
            Put(PumpUntilLogged(400));
            Put(sample.skeletonAnimation == animation);
            Put(Native.LogCount());
            Put(Native.LogLevel(0));
            Put(Native.LogText(0) == "0" + RigMessages.EventLogOnTrack + "walk" + RigMessages.EventLogEvent + "step" +
                                         RigMessages.EventLogValue + "3");
            // The walk's end, then the run looping.
            Native.ClearLog();
            Put(System.Math.Abs(PumpUntilLogged(400) + 15 - 60) <= 2);
            Put(Native.LogCount());
            Put(Native.LogLevel(0));
            Put(Native.LogText(0) == RigMessages.EventLogEnded + "walk");
            Put(Current(animation, 0) == "run");

            // Replay: the run ends at once, the walk plays, its event logged a quarter second in.
            Native.ClearLog();
            sample.Replay();
            Put(Current(animation, 0) == "walk");
            Put(Native.LogCount());
            Put(Native.LogText(0) == RigMessages.EventLogEnded + "run");
            Native.ClearLog();
            Put(PumpUntilLogged(400));
            Put(Native.LogText(0) == "0" + RigMessages.EventLogOnTrack + "walk" + RigMessages.EventLogEvent + "step" +
                                     RigMessages.EventLogValue + "3");
            return End();
        }

        // A head bone with a face slot and a hat slot; the second look has a hat.
        const string kLooks =
            "{'bones':[{'name':'root'},{'name':'head','parent':'root'}]," +
            "'slots':[{'name':'face','bone':'head'},{'name':'hat','bone':'head','show':'cap'}]," +
            "'sets':{'base':{'hat':{'cap':{'width':2,'height':2}}}," +
            "'first':{'face':{'face-first':{'width':2,'height':2}}}," +
            "'second':{'face':{'face-second':{'width':2,'height':2}}}}}";

        static string Shown(SkelInstance skeleton, int slot)
        {
            Attachment shown = skeleton.slots[slot].shownAttachment;
            return shown == null ? null : shown.name;
        }

        public static double[] SpinAndLooks()
        {
            Begin();
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("cap", 0),
                                         RigScene.Piece("face-first", 0), RigScene.Piece("face-second", 0));
            SkeletonAnimation animation = RigScene.RendererObject("looks").AddComponent<SkeletonAnimation>();
            animation.setupAsset = RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), kLooks);
            animation.Initialize();
            RigSampleSpinAndSkins sample = animation.gameObject.AddComponent<RigSampleSpinAndSkins>();
            Pump(1);
            SkelBone head = animation.skeletonInstance.BoneNamed("head");
            Put(sample.spunBone == head);
            float before = head.angle;
            Pump(2);
            Put(head.angle - before);

            SkelInstance skeleton = animation.skeletonInstance;
            sample.ToggleLook();
            Put(sample.useFirstSkin);
            Put(skeleton.activeSet.name == "second");
            Put(Shown(skeleton, 0) == "face-second");
            Put(Shown(skeleton, 1) == null);
            sample.ToggleLook();
            Put(sample.useFirstSkin);
            Put(skeleton.activeSet.name == "first");
            Put(Shown(skeleton, 0) == "face-first");
            Put(Shown(skeleton, 1) == "cap");
            return End();
        }

        public static double[] CameraFollow()
        {
            Begin();
            Native.SetFrameRate(50);
            Transform target = new GameObject("followed").transform;
            target.position = new Vector3(20, 1, 0);
            RigSampleCameraFollow camera = new GameObject("camera").AddComponent<RigSampleCameraFollow>();
            camera.target = target;
            camera.offset = new Vector3(0, 2, -10);
            camera.minPosition = new Vector3(-5, 0, -20);
            camera.maxPosition = new Vector3(10, 10, 0);
            // Goal (10, 3, -10) clamped in x; a tenth of the way per frame at 5 over 0.02.
            Pump(1);
            Put(camera.transform.position);
            camera.lerpSpeed = 1000;
            Pump(1);
            Put(camera.transform.position);
            return End();
        }
    }
}
