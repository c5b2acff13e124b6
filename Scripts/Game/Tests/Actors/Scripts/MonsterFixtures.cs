using System.Collections.Generic;
using VexelEngine;
using static GameActorTests.ActorScene;
using static VexelTesting.CaseResults;

namespace GameActorTests
{
    public static class MonsterFixtures
    {
        static string Skin(MonsterUnit monster)
        {
            return monster.skeletonAnimation.startSkinName;
        }

        static void AddSpawnShape(MonsterUnit monster)
        {
            Vector3 p = monster.transform.position;
            Add(Near(p.z, (p.y + 130) / 100));
            Add(monster.gameObject.layer);
            Add(p.x);
            Add(monster.state);
            Rig.PlayingTrack idle = monster.skeletonAnimation.animationState.CurrentEntry(0);
            Add(idle != null && idle.clip.name == MonsterUnit.Idle && idle.looping);
            Add(monster.gauge.healthFill.GetFillAmount() == 1 && monster.gauge.trailFill.GetFillAmount() == 1 && monster.gauge.owner == monster);
        }

        // Kind, elite, wave and stage against the height, scale, health and skin they give.
        public static double[] SpawnByKind()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            var fixedCases = new[] {
                new { kind = 4, elite = false, wave = 8, stage = 1, skinBefore = "skin_2" },
                new { kind = 4, elite = false, wave = 40, stage = 2, skinBefore = "skin_2" },
                new { kind = 2, elite = true, wave = 24, stage = 1, skinBefore = "skin_2" },
                new { kind = 2, elite = true, wave = 9, stage = 1, skinBefore = "skin_2" },
            };
            foreach (var c in fixedCases)
            {
                director.waveNumber = c.wave;
                director.currentStage = c.stage;
                MonsterUnit monster = Monster(c.kind);
                monster.skeletonAnimation.startSkinName = c.skinBefore;
                monster.Spawn(new MonsterAtt(50, 9), c.elite);
                Add(monster.transform.position.y);
                Add(monster.transform.localScale.x);
                Add(monster.health);
                Add(Skin(monster) == MonsterUnit.Skins[0] ? 0 : Skin(monster) == MonsterUnit.Skins[1] ? 1 : 2);
                AddSpawnShape(monster);
            }
            // Plain monsters over many spawns: heights, kind 0's scales and the skins drawn.
            bool heightsIn = true, scalesIn = true, kindOneAtOne = true, healthAll = true;
            HashSet<string> skins = new HashSet<string>();
            for (int i = 0; i < 60; ++i)
            {
                MonsterUnit monster = Monster(i % 2);
                monster.Spawn(new MonsterAtt(50, 9), false);
                float y = monster.transform.position.y, scale = monster.transform.localScale.x;
                heightsIn &= y >= -230 && y <= -30 && Near(monster.transform.position.z, (y + 130) / 100);
                if (i % 2 == 0)
                    scalesIn &= scale >= 0.7f && scale <= 1.0f;
                else
                    kindOneAtOne &= scale == 1.0f;
                healthAll &= monster.health == 50;
                skins.Add(Skin(monster));
                Object.DestroyImmediate(monster.gameObject);
            }
            Add(heightsIn);
            Add(scalesIn);
            Add(kindOneAtOne);
            Add(healthAll);
            Add(skins.Count);
            return End();
        }

        // A walker at game speed 2, then a touch that leaves health.
        public static double[] WalkAndTouch()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 2;
            MonsterUnit walker = Spawned(1);
            Frames(60);
            Add(Near(walker.transform.position.x, 700 - 1024));

            director.gameSpeed = 1;
            MonsterUnit touched = Spawned(1);
            Frames(1);
            float before = touched.transform.position.x;
            touched.OnTouched();
            Add(touched.state);
            Add(touched.health);
            Frames(2);
            // Pushed right at 1000 u/s for the 0.03 s wait, within a frame.
            Add(System.Math.Abs(touched.transform.position.x - before - 30) <= 1000.0f / 60 + 1e-3f);
            Frames(2);
            Add(touched.state);
            Add(AudioSourceCallsFake.Count(touched.touchSource));
            Add(director.Count("text"));
            Add(director.Count("strike A"));
            Add(Near(director.textPoints[0].z, touched.transform.position.z - 0.0001f, 1e-6f));
            return End();
        }

        // A touch leaving exactly 0 kills; one worth less than 1 deals exactly 1.
        public static double[] TouchKillsAndFloors()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            MonsterUnit monster = Spawned(1, 10);
            monster.OnTouched();
            Add(monster.health);
            Add(monster.IsDying());
            Add(director.Count("killed"));

            director.calls.Clear();
            director.damageTexts.Clear();
            director.minDamage = 0;
            director.maxDamage = 1;
            director.currentTouch = new TouchAtt(0.1f, 0);
            MonsterUnit tough = Spawned(1, 5);
            tough.OnTouched();
            Add(tough.health);
            Add(director.damageTexts[0]);
            return End();
        }

        // Touches in states 1 to 6: no damage, sound, text or strike.
        public static double[] TouchIgnoredOutsideWalking()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            for (int s = 1; s <= 6; ++s)
            {
                MonsterUnit monster = Spawned(1);
                monster.state = s;
                monster.OnTouched();
                Add(monster.health == 100 && AudioSourceCallsFake.Count(monster.touchSource) == 0);
            }
            Add(director.calls.Count);
            return End();
        }

        // The boss takes damage but is never pushed, walks off when it dies and is reported
        // beaten before its kill.
        public static double[] Boss()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.waveNumber = 8;
            MonsterUnit boss = Spawned(4, 15);
            boss.OnTouched();
            Add(boss.health);
            Add(boss.state);
            Frames(3);
            boss.OnTouched();
            Add(boss.state);
            Add(boss.activeTracks[1] != null && boss.activeTracks[1].clip.name == MonsterUnit.DeathA);
            Add(director.calls.IndexOf("boss defeated") >= 0 &&
                director.calls.IndexOf("boss defeated") < director.calls.IndexOf("killed"));
            Add(director.Count("killed"));
            return End();
        }

        // A seeded tumble: 400 up at 0.3 s, back at 0.6 s, inactive a frame later.
        public static double[] Tumble()
        {
            Begin();
            ActorScene.Begin(7);
            MonsterUnit monster = null;
            for (int tries = 0; tries < 20 && (monster == null || monster.state != 6); ++tries)
            {
                monster = Spawned(1);
                monster.TakeHit(1000, false, false);
            }
            Add(monster.state);
            float startY = monster.tumbleStart.y;
            Frames(18);
            Add(Near(monster.transform.position.y - startY, 400, 0.5f));
            Frames(18);
            Add(Near(monster.transform.position.y - startY, 0, 0.5f));
            Frames(1);
            Add(monster.gameObject.activeSelf);
            return End();
        }

        // Knocked back until the hit entry ends: walking again, still moved right that frame.
        public static double[] KnockBackEnds()
        {
            Begin();
            ActorScene.Begin();
            MonsterUnit monster = Spawned(1);
            monster.TakeHit(5, false, false);
            Add(monster.state);
            int frames = 0;
            while (monster.state != 2 && frames++ < 30)
                Frames(1);
            Add(monster.state);
            float x = monster.transform.position.x;
            while (monster.state == 2 && frames++ < 120)
            {
                x = monster.transform.position.x;
                Frames(1);
            }
            Add(monster.state);
            Add(Near(monster.transform.position.x - x, 1000.0f / 60, 1e-2f));
            return End();
        }

        // Rewards over 1,000 seeded kills; a reward of 0 never pays below 0.
        public static double[] Rewards()
        {
            Begin();
            FakeDirector director = ActorScene.Begin(3);
            foreach (var c in new[] { new { reward = 9, elite = false }, new { reward = 9, elite = true },
                                      new { reward = 0, elite = false } })
            {
                MonsterUnit monster = Spawned(1, 10, c.reward, c.elite);
                director.rewards.Clear();
                for (int i = 0; i < 1000; ++i)
                {
                    monster.state = 0;
                    monster.Die();
                }
                SortedSet<long> seen = new SortedSet<long>(director.rewards);
                Add(seen.Count);
                Add(seen.Min);
                Add(seen.Max);
            }
            return End();
        }

        // The counts of monsters alive return to 0 after an escape, a death with no sound clips
        // and a boss without a record; the health share of a monster without health is 0.
        public static double[] SoftLocks()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 2;
            MonsterUnit runner = Spawned(1);
            Frames(120);
            Add(runner.gameObject.activeSelf);
            Add(director.Count("escaped"));
            Add(director.Count("killed"));
            Add(director.aliveCount);

            MonsterUnit silent = Spawned(2, 1);
            silent.TakeHit(5, false, false);
            Add(silent.deathClips.Length + silent.hitClips.Length);
            Add(director.aliveCount);

            director.waveNumber = 8;
            MonsterUnit boss = Monster(4);
            ++director.aliveCount;
            boss.Spawn(null, false);
            Add(boss.health);
            boss.OnTouched();
            Add(director.rewards[director.rewards.Count - 1]);
            Add(director.aliveCount);

            MonsterUnit empty = Monster(0);
            Add(empty.GetHealthShare());
            return End();
        }
    }
}
