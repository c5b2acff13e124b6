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

        // The platformer's six looping movement animations.
        const string kPlatformer =
            "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}]," +
            "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}}," +
            "'motions':{'idle':{},'walk':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'run':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'Jump':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'fall':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}," +
            "'crouch':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}}}}";

        // A looping walk of one second with a "footstep" event at 0.5 s.
        const string kFootsteps =
            "{'bones':[{'name':'root'}],'slots':[{'name':'body','bone':'root','show':'p'}]," +
            "'sets':{'base':{'body':{'p':{'width':2,'height':2}}}},'events':{'footstep':{}}," +
            "'motions':{'idle':{},'walk':{'bones':{'root':{'moves':[{'t':0,'x':0},{'t':1,'x':1}]}}," +
            "'events':[{'t':0.5,'name':'footstep'}]}}}";

        static SkeletonAnimation MakeAnimated(string name)
        {
            return MakeAnimated(name, kSkeleton);
        }

        static SkeletonAnimation MakeAnimated(string name, string skeleton)
        {
            string atlas = RigScene.Page("page.png", "size: 4, 4\n", RigScene.Piece("p", 0));
            SkeletonAnimation animation = RigScene.RendererObject(name).AddComponent<SkeletonAnimation>();
            animation.setupAsset = RigScene.Skeleton(RigScene.Atlas(atlas, RigScene.PageMaterial("page")), skeleton);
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

        // The speed of the last frame's move, in units per second at 50 frames per second.
        static void PutSpeed(RigSamplePlatformer sample) { Put(((PlatformerOnFloor)sample).lastMotion.x / 0.02f); }

        static void PumpUntilGrounded(RigSamplePlatformer sample)
        {
            Pump(1);
            for (int i = 0; i < 200 && !sample.wasGrounded; ++i)
                Pump(1);
        }

        // The platformer walking (the stick half right) with its footstep sound on a real audio
        // source: the first frame's soft landing plays it, then the animation's "footstep"
        // event half a second into the walk; an event of another name leaves it.
        public static double[] Footsteps()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.SetAxis(0.5f);
            Native.SetButtons(false, false);
            SkeletonAnimation animation = MakeAnimated("footsteps", kFootsteps);
            animation.loopAnimation = true;
            GameObject body = animation.gameObject;
            PlatformerOnFloor sample = body.AddComponent<PlatformerOnFloor>();
            sample.skeletonAnimation = animation;
            AudioSource footstep = new GameObject("footstep sound").AddComponent<AudioSource>();
            footstep.clip = Native.NewAudioClip();
            footstep.playOnAwake = false;
            sample.footstepSound = footstep;
            // The first frame lands softly on the floor, which plays the footstep too.
            Pump(1);
            Put(Current(animation, 0) == "walk");
            Put(footstep.isPlaying);
            footstep.Stop();
            // Half a second of frames reaches the event.
            int frames = 0;
            while (!footstep.isPlaying && frames < 40)
            {
                Pump(1);
                ++frames;
            }
            Put(footstep.isPlaying);
            Put(frames > 15 && frames <= 30);
            // A stopped sound plays again at the next step; an event of another name does not.
            footstep.Stop();
            sample.footstepEventName = "other";
            Pump(60);
            Put(footstep.isPlaying);
            Native.SetAxis(0);
            return End();
        }

        // Every axis reads the one stand-in value: the stick's x and y move together.
        public static double[] Platformer()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.SetAxis(1);
            Native.SetButtons(false, false);
            SkeletonAnimation animation = MakeAnimated("platformer", kPlatformer);
            animation.loopAnimation = true;
            GameObject body = animation.gameObject;
            Transform graphics = new GameObject("graphics").transform;
            graphics.parent = body.transform;
            PlatformerOnFloor sample = body.AddComponent<PlatformerOnFloor>();
            sample.skeletonAnimation = animation;
            sample.graphicsRoot = graphics;
            Pump(2);
            Put(sample.moves);

            // Running, walking, turning, standing, crouching.
            PutSpeed(sample);
            Put(Current(animation, 0) == "run");
            Put(Quaternion.Angle(graphics.localRotation, Quaternion.identity) < 0.01f);
            float[] axes = {0.5f, -0.5f, 0};
            string[] names = {"walk", "walk", "idle"};
            for (int i = 0; i < axes.Length; ++i)
            {
                Native.SetAxis(axes[i]);
                Pump(1);
                PutSpeed(sample);
                Put(Current(animation, 0) == names[i]);
            }
            Put(Quaternion.Angle(graphics.localRotation, sample.flippedRotation) < 0.01f);
            Native.SetAxis(-1);
            Pump(1);
            PutSpeed(sample);
            Put(Current(animation, 0) == "crouch");
            Native.SetAxis(0);

            // A jump released 0.2 s after take-off is cut: 100 units/s² on top of gravity.
            Native.SetButtons(true, false);
            Pump(1);
            Native.SetButtons(false, false);
            Put(sample.velocity.y);
            Put(Current(animation, 0) == "Jump");
            Pump(9);
            float before = sample.velocity.y;
            Native.SetButtons(false, true);
            Pump(1);
            Native.SetButtons(false, false);
            Put(before - sample.velocity.y);
            Put(sample.jumpCut);
            before = sample.velocity.y;
            Pump(1);
            Put(before - sample.velocity.y);
            PumpUntilGrounded(sample);
            Put(sample.jumpCut);

            // Released after the window: not cut.
            Native.SetButtons(true, false);
            Pump(1);
            Native.SetButtons(false, false);
            Pump(25);
            before = sample.velocity.y;
            Native.SetButtons(false, true);
            Pump(1);
            Native.SetButtons(false, false);
            Put(sample.jumpCut);
            Put(before - sample.velocity.y);
            Put(Current(animation, 0) == "fall");
            PumpUntilGrounded(sample);

            // A soft landing keeps the input; a hard one forces the crouch for 0.5 s.
            float crouchUntil = sample.crouchUntil;
            sample.height = 1;
            PumpUntilGrounded(sample);
            Put(sample.crouchUntil == crouchUntil);
            sample.height = 30;
            PumpUntilGrounded(sample);
            Put(sample.crouchUntil > crouchUntil);
            Native.SetAxis(1);
            Native.SetButtons(true, false);
            Pump(1);
            PutSpeed(sample);
            Put(sample.velocity.y);
            Put(Current(animation, 0) == "crouch");
            Native.SetButtons(false, false);
            Pump(30);
            PutSpeed(sample);
            Put(Current(animation, 0) == "run");
            Native.SetAxis(0);
            return End();
        }

        // The platformer on a real character controller over a floor box: it lands, runs at
        // its run speed, leaves the ground on a jump and lands again.
        public static double[] PlatformerOnController()
        {
            Begin();
            Native.SetFrameRate(50);
            Native.SetAxis(0);
            Native.SetButtons(false, false);
            GameObject floor = new GameObject("floor");
            floor.transform.position = new Vector3(0, -0.5f, 0);
            floor.AddComponent<BoxCollider>().size = new Vector3(400, 1, 20);
            SkeletonAnimation animation = MakeAnimated("controller platformer", kPlatformer);
            animation.loopAnimation = true;
            GameObject body = animation.gameObject;
            body.transform.position = new Vector3(0, 1, 0);
            CharacterController controller = body.AddComponent<CharacterController>();
            controller.radius = 0.3f;
            controller.height = 2;
            controller.center = new Vector3(0, 1, 0);
            RigSamplePlatformer sample = body.AddComponent<RigSamplePlatformer>();
            sample.skeletonAnimation = animation;
            PumpUntilGrounded(sample);
            Put(controller.isGrounded);
            Put(System.Math.Round(body.transform.position.y, 2));
            Native.SetAxis(1);
            Pump(1);
            float x = body.transform.position.x;
            Pump(10);
            Put(System.Math.Round((body.transform.position.x - x) / 0.2f, 2));
            Put(Current(animation, 0) == "run");
            Native.SetButtons(true, false);
            Pump(1);
            Native.SetButtons(false, false);
            Put(controller.isGrounded);
            Pump(5);
            Put(body.transform.position.y > 1);
            PumpUntilGrounded(sample);
            Put(controller.isGrounded);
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

    // The platformer over a floor at y = 0 in place of the character controller: each move is
    // recorded, and the character is grounded while it stands on the floor.
    public class PlatformerOnFloor : RigSamplePlatformer
    {
        public float height;
        public int moves;
        public Vector3 lastMotion;

        protected override bool ControllerGrounded() { return height <= 0; }

        protected override void MoveController(Vector3 motion)
        {
            ++moves;
            lastMotion = motion;
            height = Mathf.Max(0, height + motion.y);
        }
    }
}
