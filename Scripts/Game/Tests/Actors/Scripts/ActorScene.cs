using System.Collections.Generic;
using System.Runtime.CompilerServices;
using Rig;
using Animation = Rig.Animation;
using VexelEngine;

namespace GameActorTests
{
    // What only the test driver can do.
    public static class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern TextAsset NewTextAsset(string name, string text);

        // One frame of the player loop's script points, 1/60 s of game time.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenSize(int width, int height);

        // The scenery's shader text as configuring copies it for the data folders.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string SceneryShaderPath();
    }

    // The director the actors find: the scene's first, claimed before anyone resolves it. It
    // records the operations the actors call, one text each.
    public class FakeDirector : StageDirector
    {
        public List<string> calls = new List<string>();
        public List<int> damageTexts = new List<int>();
        public List<Vector3> textPoints = new List<Vector3>();
        public List<bool> highlights = new List<bool>();
        public List<long> rewards = new List<long>();

        public override void ShowStrikeA(Vector3 point) { calls.Add("strike A"); }
        public override void ShowFloatingText(Vector3 point, int amount, bool highlight)
        {
            calls.Add("text");
            damageTexts.Add(amount);
            textPoints.Add(point);
            highlights.Add(highlight);
        }
        public override void OnBossDefeated() { calls.Add("boss defeated"); }
        public override void OnMonsterKilled(long reward)
        {
            calls.Add("killed");
            rewards.Add(reward);
            --aliveCount;
        }
        public override void OnMonsterEscaped()
        {
            calls.Add("escaped");
            base.OnMonsterEscaped();
        }
        public override void SetState(int newState)
        {
            calls.Add("state " + newState);
            base.SetState(newState);
        }
        public override void StartReturnToTitle() { calls.Add("return to title"); }
        public List<float> strikeXs = new List<float>();
        public List<float> strikeTimes = new List<float>();
        public override void SkillStrike(float x)
        {
            strikeXs.Add(x);
            strikeTimes.Add(Time.time);
        }

        public int Count(string call)
        {
            int count = 0;
            foreach (string item in calls)
                if (item == call)
                    ++count;
            return count;
        }
    }

    // Stands in for the audio source's one-shot play and mute flag until they land. Sources
    // cannot be made here yet either, so the actors' sources are null and the one-shots are
    // counted per fixture.
    public static class AudioSourceCallsFake
    {
        public static List<AudioSource> oneShots = new List<AudioSource>();
        // The mute flags written, in order.
        public static List<bool> muted = new List<bool>();

        public static void Install()
        {
            oneShots.Clear();
            muted.Clear();
            ReplaceableEngineCalls.PlayOneShot = (source, clip) => oneShots.Add(source);
            ReplaceableEngineCalls.SetMute = (source, value) => muted.Add(value);
        }

        public static int Count(AudioSource source)
        {
            int count = 0;
            foreach (AudioSource item in oneShots)
                if (item == source)
                    ++count;
            return count;
        }
    }

    // Stands in for the circle collider's radius until it is reachable from scripts.
    public static class CircleColliderCallsFake
    {
        public static List<float> radii = new List<float>();

        public static void Install()
        {
            radii.Clear();
            ReplaceableEngineCalls.SetTriggerRadius = (trigger, radius) => radii.Add(radius);
        }
    }

    // The interface director the actors and effects find: the UI root and its two effect
    // layers, with the effects' prefabs built in code as the generated data lays them out
    // (the root's rect, the gauge's two bars); other paths hold nothing.
    public class FakeInterfaceDirector : InterfaceDirector
    {
        public List<string> loaded = new List<string>();

        public static FakeInterfaceDirector Install()
        {
            FakeInterfaceDirector director = new GameObject("interface").AddComponent<FakeInterfaceDirector>();
            director.ClaimInstance();
            director.uiRoot = new GameObject("ui root");
            director.popupLayer = GameUiTools.CreateChild("popup layer", director.uiRoot);
            director.topLayer = GameUiTools.CreateChild("top layer", director.uiRoot);
            return director;
        }

        public override GameObject LoadPrefab(string path, GameObject parent)
        {
            loaded.Add(path);
            GameObject made;
            if (path == FloatingTextEffect.PrefabPath)
                made = Label("floating text").AddComponent<FloatingTextEffect>().gameObject;
            else if (path == ZoomTextEffect.PrefabPath)
                made = Label("zoom text").AddComponent<ZoomTextEffect>().gameObject;
            else if (path == TargetGaugeEffect.PrefabPath)
                made = Gauge();
            else
                return null;
            if (parent)
                made.transform.parent = parent.transform;
            return made;
        }

        static GameObject Label(string name)
        {
            GameObject go = new GameObject(name);
            go.AddComponent<UITextLabel>();
            return go;
        }

        public static GameObject Gauge()
        {
            GameObject go = new GameObject("gauge");
            go.AddComponent<UIWidget>();
            foreach (string bar in new[] { TargetGaugeEffect.TrailBarName, TargetGaugeEffect.HealthBarName })
            {
                GameObject child = new GameObject(bar);
                child.transform.parent = go.transform;
                child.AddComponent<UIAtlasSprite>();
            }
            go.AddComponent<TargetGaugeEffect>();
            return go;
        }
    }

    // The scene of a fixture: the fake director, the fakes, a skeleton with the actors' names.
    public static class ActorScene
    {
        public const float SkeletonWidth = 100;
        public const float SkeletonHeight = 200;

        // The game's kinds and counts: the only table the actors read.
        public const string KindsTable =
            "stages,9\nwaves,216\nbosses,27\nkind,Monster0\nkind,Monster1\nkind,Monster2\nkind,Monster3\nboss,Boss";

        public static FakeDirector Begin(int seed = 1)
        {
            Random.seed = seed;
            GameTables.TextSource = path => path == GameTables.KindsPath ? KindsTable : null;
            AudioSourceCallsFake.Install();
            CircleColliderCallsFake.Install();
            FakeDirector director = new GameObject("director").AddComponent<FakeDirector>();
            director.ClaimInstance();
            FakeInterfaceDirector.Install();
            director.gameSpeed = 1;
            director.state = 1;
            director.minDamage = 10;
            director.maxDamage = 11;
            director.currentTouch = new TouchAtt(1, 0);
            director.currentSkill = new SkillAtt(1, 1, 0);
            director.waveNumber = 1;
            director.currentStage = 1;
            new GameObject("hud").AddComponent<BattleHudPanel>();
            return director;
        }

        static Animation Clip(string name, float duration, SkelSetup setup, params object[] events)
        {
            List<IKeyTrack> tracks = new List<IKeyTrack>();
            if (events.Length > 0)
            {
                EventKeyTrack track = new EventKeyTrack(events.Length / 2);
                for (int i = 0; i < events.Length / 2; ++i)
                    track.SetKey(i, (float)events[2 * i + 1], new Rig.Event(setup.EventSetupNamed((string)events[2 * i])));
                tracks.Add(track);
            }
            return new Animation(name, tracks, duration);
        }

        // One bone, the blink slot, the three monster skins and every animation and event the
        // actors play, with short clips so that tests run few frames.
        public static SkelSetup Setup()
        {
            SkelSetup setup = new SkelSetup();
            setup.width = SkeletonWidth;
            setup.height = SkeletonHeight;
            SkelBoneSetup root = RigTesting.SkeletonFactory.AddBone(setup, "root", null);
            RigTesting.SkeletonFactory.AddSlot(setup, CharacterUnit.BlinkSlot, root);
            AttachmentSet basic = RigTesting.SkeletonFactory.Set(setup, RigKeys.DefaultSet);
            setup.defaultSet = basic;
            foreach (string skin in MonsterUnit.Skins)
                RigTesting.SkeletonFactory.Set(setup, skin);
            foreach (string name in new[] { CharacterUnit.StepEvent, CharacterUnit.CueEvent, CharacterUnit.BurstEvent })
                setup.eventSetups.Add(new EventSetup(name));
            setup.animations.Add(Clip(MonsterUnit.Idle, 1, setup));
            setup.animations.Add(Clip(MonsterUnit.Hit, 0.2f, setup));
            setup.animations.Add(Clip(MonsterUnit.DeathA, 0.5f, setup));
            setup.animations.Add(Clip(MonsterUnit.DeathB, 0.6f, setup));
            setup.animations.Add(Clip(CharacterUnit.Run, 1, setup, CharacterUnit.StepEvent, 0.25f,
                                      CharacterUnit.CueEvent, 0.5f));
            setup.animations.Add(Clip(CharacterUnit.Intro, 0.5f, setup));
            setup.animations.Add(Clip(CharacterUnit.SkillA, 0.5f, setup));
            setup.animations.Add(Clip(CharacterUnit.SkillB, 0.5f, setup, CharacterUnit.BurstEvent, 0.25f));
            setup.animations.Add(Clip(CharacterUnit.End, 0.5f, setup));
            setup.animations.Add(Clip(CharacterUnit.Walk, 1, setup));
            return setup;
        }

        static RigSkeletonAsset s_Asset;

        public static RigSkeletonAsset Asset()
        {
            if (s_Asset != null)
                return s_Asset;
            SkelSetup setup = Setup();
            RigAtlasAsset atlas = ScriptableObject.CreateInstance<RigAtlasAsset>();
            atlas.atlasText = Native.NewTextAsset("atlas text", "page.png\nsize: 4, 4\nformat: Rgba8\nfilter: Linear, Linear\nrepeat: none\np\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n");
            Material material = new Material("Shader \"Rig/Page\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
                                         "SubShader { Pass { } } }");
            Texture2D texture = new Texture2D(4, 4);
            texture.name = "page";
            material.mainTexture = texture;
            atlas.pageMaterials = new[] { material };
            RigSkeletonAsset asset = ScriptableObject.CreateInstance<RigSkeletonAsset>();
            asset.atlasAsset = atlas;
            asset.skeletonText = Native.NewTextAsset("skeleton text", "{}");
            asset.setupCache = setup;
            asset.crossfadeCache = new CrossfadeTable(setup);
            s_Asset = asset;
            return asset;
        }

        // An actor object laid out as the prefabs are: child 0 the skeleton, a ground marker.
        public static GameObject ActorObject(string name)
        {
            GameObject root = new GameObject(name);
            GameObject skeleton = new GameObject("skeleton");
            skeleton.transform.parent = root.transform;
            skeleton.AddComponent<MeshFilter>();
            skeleton.AddComponent<MeshRenderer>();
            SkeletonAnimation animation = skeleton.AddComponent<SkeletonAnimation>();
            animation.setupAsset = Asset();
            animation.Initialize();
            GameObject ground = new GameObject("shadow ground");
            ground.transform.parent = root.transform;
            return root;
        }

        public static MonsterUnit Monster(int kind)
        {
            MonsterUnit monster = ActorObject("monster").AddComponent<MonsterUnit>();
            monster.SetKind(kind);
            return monster;
        }

        public static MonsterUnit Spawned(int kind, int hitPoints = 100, int reward = 9, bool elite = false)
        {
            MonsterUnit monster = Monster(kind);
            ++StageDirector.GetInstance().aliveCount;
            monster.Spawn(new MonsterAtt(hitPoints, reward), elite);
            return monster;
        }

        // The character laid out as its prefab: the skeleton, a ground marker, the two overlays.
        public static CharacterUnit Character()
        {
            GameObject root = ActorObject("character");
            foreach (string name in new[] { "run " + CharacterUnit.OverlayAText, "skill " + CharacterUnit.OverlayBText })
            {
                GameObject overlay = new GameObject(name);
                overlay.transform.parent = root.transform;
                overlay.AddComponent<SpriteRenderer>();
            }
            return root.AddComponent<CharacterUnit>();
        }

        public static Sprite[] Sheet(int count)
        {
            Texture2D texture = new Texture2D(4, 4);
            Sprite[] sheet = new Sprite[count];
            for (int i = 0; i < count; ++i)
            {
                sheet[i] = Sprite.Create(texture, new Rect(0, 0, 4, 4), new Vector2(0.5f, 0.5f));
                sheet[i].name = "frame " + i;
            }
            return sheet;
        }

        public static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Native.StepFrame();
        }

        public static bool Near(float value, float expected, float tolerance = 1e-3f)
        {
            return System.Math.Abs(value - expected) <= tolerance;
        }
    }
}
