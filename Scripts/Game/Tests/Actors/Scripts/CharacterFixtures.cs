using Rig;
using VexelEngine;
using static GameActorTests.ActorScene;
using static VexelTesting.CaseResults;

namespace GameActorTests
{
    public static class CharacterFixtures
    {
        // The combo bonus on a hit, and skill A's attack factor on top.
        public static double[] HitBonus()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            CharacterUnit character = Character();
            foreach (float combo in new[] { 0f, 150f, 150.5f, 226f })
            {
                BattleHudPanel.instance.combo = combo;
                MonsterUnit monster = Spawned(1);
                director.highlights.Clear();
                character.HitEntering(monster.gameObject);
                Add(System.Math.Round(character.HitBonus(), 5));
                Add(director.highlights.Count == 1 && director.highlights[0]);
                Add(Near(monster.health, 100 - (10 + 10 * character.HitBonus())));
            }
            BattleHudPanel.instance.combo = 0;
            foreach (float factor in new[] { 1.5f, 1.0f })
            {
                director.currentSkill = new SkillAtt(factor, 1, 0);
                character.UseSkillA();
                MonsterUnit monster = Spawned(1);
                director.highlights.Clear();
                character.HitEntering(monster.gameObject);
                Add(System.Math.Round(character.HitBonus(), 5));
                Add(director.highlights[0]);
            }
            return End();
        }

        // No hit outside a running battle or on a monster that is not walking.
        public static double[] HitOnlyWalkersInBattle()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            CharacterUnit character = Character();
            foreach (var c in new[] { new { battle = 0, monster = 0 }, new { battle = 2, monster = 0 },
                                      new { battle = 1, monster = 2 }, new { battle = 1, monster = 5 },
                                      new { battle = 1, monster = 0 } })
            {
                director.state = c.battle;
                MonsterUnit monster = Spawned(1);
                monster.state = c.monster;
                character.HitEntering(monster.gameObject);
                Add(monster.health < 100);
            }
            character.HitEntering(new GameObject("scenery"));
            Add(director.Count("text"));
            return End();
        }

        static void UntilTrackFree(CharacterUnit character)
        {
            for (int i = 0; i < 120 && character.activeTracks[1] != null; ++i)
                Frames(1);
        }

        // Skill A widens the trigger until it ends; skill B over it ends it first.
        public static double[] Skills()
        {
            Begin();
            ActorScene.Begin();
            CharacterUnit character = Character();
            character.UseSkillA();
            character.overlayB.sprite = Sheet(1)[0];
            Add(CircleColliderCallsFake.radii.ToArray().Length);
            Add(CircleColliderCallsFake.radii[0]);
            UntilTrackFree(character);
            Add(CircleColliderCallsFake.radii[1]);
            Add(character.overlayB.sprite == null);

            CircleColliderCallsFake.radii.Clear();
            character.UseSkillA();
            character.UseSkillB();
            Add(CircleColliderCallsFake.radii.Count);
            Add(CircleColliderCallsFake.radii[1]);
            Add(character.activeTracks[1] != null && character.activeTracks[1].clip.name == CharacterUnit.SkillB);
            return End();
        }

        // The ends of INTRO and END, and a track-1 start cutting INTRO short.
        public static double[] BattleStartAndEnd()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            CharacterUnit character = Character();
            character.StartBattle();
            Add(director.Count("state 1"));
            UntilTrackFree(character);
            Add(director.Count("state 1"));
            character.StartBattle();
            character.UseSkillA();
            Add(director.Count("state 1"));

            character.PlayStageEnd();
            UntilTrackFree(character);
            Add(character.transform.localPosition);
            Add(director.Count("return to title"));
            return End();
        }

        // Step and cue are silent while track 1 plays; rebuilding the skeleton forgets its
        // entry, so they sound again.
        public static double[] StepAndCue()
        {
            Begin();
            ActorScene.Begin();
            CharacterUnit character = Character();
            Rig.SkelSetup setup = character.skeletonAnimation.setupAsset.setupCache;
            Rig.Event step = new Rig.Event(setup.EventSetupNamed(CharacterUnit.StepEvent));
            Rig.Event cue = new Rig.Event(setup.EventSetupNamed(CharacterUnit.CueEvent));
            character.stepClips = new AudioClip[1];
            character.UseSkillA();
            AudioSourceCallsFake.oneShots.Clear();
            character.OnRigEvent(null, 0, step);
            character.OnRigEvent(null, 0, cue);
            Add(AudioSourceCallsFake.oneShots.Count);
            character.SetupSkeleton(CharacterUnit.DefaultSkin);
            Add(character.activeTracks[1] == null);
            character.OnRigEvent(null, 0, step);
            character.OnRigEvent(null, 0, cue);
            Add(AudioSourceCallsFake.oneShots.Count);
            return End();
        }

        // Skill B's seven strikes, left to right from about -200.
        public static double[] Burst()
        {
            Begin();
            ActorScene.Begin(5);
            CharacterUnit character = Character();
            character.SpawnBurst();
            int active = 0;
            bool increasing = true, depths = true;
            float previous = float.NegativeInfinity;
            foreach (GameObject strike in character.burstPool)
            {
                if (!strike.activeSelf)
                    continue;
                ++active;
                Vector3 p = strike.transform.localPosition;
                increasing &= p.x > previous;
                depths &= Near(p.z, (p.y - 140) / 100, 1e-5f) && p.y >= 40 && p.y <= 240;
                previous = p.x;
            }
            float first = character.burstPool[0].transform.localPosition.x;
            Add(active);
            Add(increasing);
            Add(depths);
            Add(first >= -220 && first <= -180);
            Add(character.burstPool.Length);
            return End();
        }

        // Walking left from 1700 and from 1640.
        public static double[] WalkLeft()
        {
            Begin();
            ActorScene.Begin();
            CharacterUnit character = Character();
            character.transform.position = new Vector3(1700, -150, 0);
            character.StartCoroutine(character.WalkLeft());
            Add(character.currentAnimation == CharacterUnit.Walk);
            Frames(1);
            float x0 = character.transform.position.x;
            Frames(1);
            Add(Near(x0 - character.transform.position.x, 350.0f / 60, 1e-3f));
            Frames(20);
            Add(character.transform.position.x);
            Add(character.currentAnimation == CharacterUnit.Idle &&
                character.activeTracks[0].clip.name == CharacterUnit.Idle);

            character.PlayAnimation(0, CharacterUnit.Run, true);
            character.currentAnimation = CharacterUnit.Run;
            character.transform.position = new Vector3(1640, -150, 0);
            character.StartCoroutine(character.WalkLeft());
            Add(character.transform.localScale.x);
            Add(character.currentAnimation == CharacterUnit.Run &&
                character.activeTracks[0].clip.name == CharacterUnit.Run);
            return End();
        }

        // A character whose skeleton has no animation state yet, and one without a skeleton:
        // each logs one error and nothing throws, however often it is asked to animate.
        public static double[] MissingSkeleton()
        {
            Begin();
            ActorScene.Begin();
            int errors = 0;
            Application.RegisterLogHandler((condition, stackTrace, type) =>
            {
                if (type == LogType.Error)
                    ++errors;
            });
            GameObject bare = new GameObject("character");
            GameObject skeleton = new GameObject("skeleton");
            skeleton.transform.parent = bare.transform;
            skeleton.AddComponent<MeshFilter>();
            skeleton.AddComponent<MeshRenderer>();
            skeleton.AddComponent<SkeletonAnimation>();
            CharacterUnit noState = bare.AddComponent<CharacterUnit>();
            CharacterUnit noSkeleton = new GameObject("character").AddComponent<CharacterUnit>();
            foreach (CharacterUnit character in new[] { noState, noSkeleton })
            {
                int before = errors;
                character.ResetToIdle();
                character.ResetToIdle();
                character.StartBattle();
                Frames(3);
                Add(errors - before);
                Add(character.PlayAnimation(0, CharacterUnit.Idle, true) == null);
            }
            Application.RegisterLogHandler(null);
            return End();
        }

        // Overlay A follows the RUN loop's phase; short and empty sheets and clips without
        // length show a frame or none instead of failing.
        public static double[] Overlays()
        {
            Begin();
            ActorScene.Begin();
            CharacterUnit character = Character();
            Sprite[] sheet = Sheet(10);
            character.overlaySheetA = sheet;
            Rig.PlayingTrack run = character.PlayAnimation(0, CharacterUnit.Run, true);
            run.trackTime = 0.55f * run.clipEnd;
            character.Update();
            Add(character.overlayA.sprite == sheet[5]);
            Add(CharacterUnit.FrameAt(sheet, 10, 3, 0) == sheet[0]);
            Add(CharacterUnit.FrameAt(sheet, 10, float.PositiveInfinity, 1) == sheet[0]);
            Sprite[] shortSheet = Sheet(3);
            Add(CharacterUnit.FrameAt(shortSheet, 10, 0.55f, 1) == shortSheet[2]);
            Add(CharacterUnit.FrameAt(new Sprite[0], 14, 0.5f, 1) == null);
            character.PlayAnimation(0, CharacterUnit.Idle, true);
            character.Update();
            Add(character.overlayA.sprite == null);
            return End();
        }
    }
}
