using System.Collections;
using System.Collections.Generic;
using System.Text;
using GameTests;
using VexelEngine;
using static GameDirectorTests.DirectorScene;
using static VexelTesting.CaseResults;

namespace GameDirectorTests
{
    // The real progress, reward, skill and menu operations, with the calls that leave the
    // director (looks, vibrations, quitting, the state, a stage start) recorded instead.
    public class EconomyDirector : StageDirector
    {
        public static List<string> looks = new List<string>();
        public List<float> vibrations = new List<float>();
        public List<long> gains = new List<long>();
        public int quits;
        public int stateSet = -1;
        public int begun = -1;
        public int resumed = -1;

        public override void ApplyCharacterLook(string look) { looks.Add(look); }
        public override void Vibrate() { vibrations.Add(Time.time); }
        public override void QuitGame() { ++quits; }
        public override void SetState(int newState) { stateSet = newState; }
        public override void BeginStage(int stage, bool resume)
        {
            begun = stage;
            resumed = resume ? 1 : 0;
        }
        public List<string> calls = new List<string>();
        public override IEnumerator WalkCharacter(bool left)
        {
            calls.Add(left ? "walk left" : "walk right");
            for (int i = 0; i < 10; ++i)
                yield return null;
            calls.Add("walked");
        }
        public override void PlayRecordsSound() { calls.Add("records sound"); }
        public override void PlayTitleSound() { calls.Add("title sound"); }
        public override void ShowGoldGain(long amount)
        {
            gains.Add(amount);
            base.ShowGoldGain(amount);
        }
    }

    public static class EconomyFixtures
    {
        static Dictionary<string, string> Tables()
        {
            // Levels 1 to 98 (none for 99): power 99 at level 50, else the level; the price of a
            // level is ten times it.
            StringBuilder character = new StringBuilder();
            for (int level = 1; level <= 98; ++level)
                character.Append(level).Append(',').Append(level == 50 ? 99 : level).Append(',').Append(level * 10).Append('\n');
            return new Dictionary<string, string> {
                {GameTables.CharacterPath, character.ToString()},
                {GameTables.SkillAndTouchPath, "1,1.05,0,1.5,1.0,0\n2,1.1,400,1.75,1.1,250\n3,1.2,800,2.0,1.2,500\n"},
                {GameTables.MonsterWavePath, "1,1000,2,1000,2,1000,2,1000,2\n"},
                {GameTables.MonsterPath, "1,1000,50\n"},
                {GameTables.KindsPath, StageFixtures.KindsTable},
            };
        }

        static FakeSaveEntries s_Entries;

        // A scene over fresh save entries in memory, at the title.
        static EconomyDirector Scene()
        {
            EconomyDirector.looks.Clear();
            if (s_Entries == null)
                s_Entries = new FakeSaveEntries();
            SaveStore.Entries = s_Entries;
            return StageFixtures.Scene<EconomyDirector>(Tables());
        }

        static double B(bool value) { return value ? 1 : 0; }

        static double LastLook()
        {
            List<string> looks = EconomyDirector.looks;
            if (looks.Count == 0)
                return -1;
            string last = looks[looks.Count - 1];
            return last.StartsWith(StageDirectorData.LookPrefix) ? double.Parse(last.Substring(StageDirectorData.LookPrefix.Length)) : -2;
        }

        // Clamping, steps and looks, the damage range and the prices.
        public static double[] Levels()
        {
            Begin();
            EconomyDirector director = Scene();
            // The default level 1 is step 0: its look replaces the prefab's.
            Add(director.characterLevel, director.characterLook, EconomyDirector.looks.Count, LastLook());
            int[] clamped = {150, 0, -5};
            foreach (int level in clamped)
            {
                director.SetCharacterLevel(level);
                Add(director.characterLevel, director.characterLook);
            }
            int[] levels = {25, 26, 49, 50, 74, 75, 98, 99};
            foreach (int level in levels)
            {
                int before = EconomyDirector.looks.Count;
                director.SetCharacterLevel(level);
                Add(director.characterLook, EconomyDirector.looks.Count - before, LastLook());
            }
            director.SetCharacterLevel(50);
            int low = int.MaxValue, high = int.MinValue;
            Random.seed = 3;
            for (int i = 0; i < 2000; ++i)
            {
                int damage = director.DrawBaseDamage();
                low = Mathf.Min(low, damage);
                high = Mathf.Max(high, damage);
            }
            Add(director.maxDamage, director.minDamage, low, high);
            // A level without a record keeps the range.
            director.SetCharacterLevel(99);
            Add(director.maxDamage, director.NextCharacterCost());
            director.SetCharacterLevel(98);
            Add(director.NextCharacterCost());
            director.SetCharacterLevel(10);
            Add(director.NextCharacterCost());
            director.RaiseCharacterLevel();
            Add(director.characterLevel);
            director.LowerCharacterLevel();
            director.LowerCharacterLevel();
            Add(director.characterLevel);
            // Skill and touch: up to the last record, the price of a missing one, the top level.
            Add(director.NextSkillCost(), director.NextTouchCost());
            director.UpgradeSkill();
            director.UpgradeTouch();
            Add(director.skillLevel, director.touchLevel, B(director.currentSkill == GameTables.GetInstance().GetSkill(2)),
                B(director.currentTouch == GameTables.GetInstance().GetTouch(2)));
            director.skillLevel = 3;
            director.touchLevel = 3;
            Add(director.NextSkillCost(), director.NextTouchCost());
            director.skillLevel = 25;
            director.touchLevel = 25;
            director.UpgradeSkill();
            director.UpgradeTouch();
            Add(director.skillLevel, director.touchLevel, director.NextSkillCost(), director.NextTouchCost());
            return End();
        }

        // A saved level of step 1 leaves the prefab's look: no look is applied at the start-up.
        public static double[] LoadedStepOne()
        {
            Begin();
            s_Entries = new FakeSaveEntries();
            SaveStore.Entries = s_Entries;
            SaveStore.SetInt(StageDirectorData.CharacterLevelKey, 30);
            EconomyDirector director = Scene();
            Add(director.characterLevel, director.characterLook, EconomyDirector.looks.Count);
            return End();
        }

        // A kill: gauge, count, alive, bar, gold and its text, capped.
        public static double[] Kills()
        {
            Begin();
            EconomyDirector director = Scene();
            int sounds = 0;
            ReplaceableEngineCalls.PlayOneShot = (source, clip) => ++sounds;
            director.coinClips = new AudioClip[2];
            director.gold = 100;
            director.skillGauge = 10f;
            director.aliveCount = 3;
            director.OnMonsterKilled(25);
            Add(director.skillGauge, director.killCount, director.aliveCount, SkillButtonBar.instance.charge,
                BattleStatusPanel.instance.kills);
            Add(director.gold, director.gains.Count > 0 ? director.gains[director.gains.Count - 1] : -1, sounds,
                StageFixtures.CountActive(director.goldTexts));
            director.gold = 9999999999990L;
            director.OnMonsterKilled(25);
            Add(B(director.gold == StageDirectorData.GoldCap), director.gains[director.gains.Count - 1], sounds);
            director.OnMonsterKilled(25);
            Add(B(director.gold == StageDirectorData.GoldCap), director.gains.Count, sounds, director.killCount);
            // The gold texts and the damage texts are the real effects, started where asked.
            ZoomTextEffect gain = null;
            foreach (ZoomTextEffect text in director.goldTexts)
                if (text.gameObject.activeSelf)
                    gain = text;
            Add(gain != null ? gain.transform.localPosition.x : -1, gain != null ? gain.phase : -1);
            director.ShowFloatingText(new Vector3(12f, 34f, 0f), 42, true);
            FloatingTextEffect damage = null;
            foreach (FloatingTextEffect text in director.floatingTexts)
                if (text.gameObject.activeSelf)
                    damage = text;
            Add(StageFixtures.CountActive(director.floatingTexts), damage != null ? damage.floatPosition.y : -1,
                damage != null ? damage.fadeAlpha : -1, B(damage != null && damage.textColour == FloatingTextEffect.Highlight));
            // A negative or a huge reward: nothing lost, the cap kept.
            WatchErrors();
            director.gold = 500;
            director.OnMonsterKilled(-40);
            Add(director.gold, director.gains.Count, ErrorsNaming(StageDirectorData.NegativeRewardError));
            director.OnMonsterKilled(long.MaxValue);
            Add(B(director.gold == StageDirectorData.GoldCap), director.gains[director.gains.Count - 1] == StageDirectorData.GoldCap - 500 ? 1 : 0);
            return End();
        }

        // Strikes spare monsters within the radius and deal at least 1 to the others.
        public static double[] Strikes()
        {
            Begin();
            EconomyDirector director = Scene();
            director.currentWave = GameTables.GetInstance().GetWave(1);
            director.SetCharacterLevel(50);
            director.currentSkill = GameTables.GetInstance().GetSkill(1);
            float[] offsets = {70.0f, -70.0f, 70.5f, -70.5f, 0f};
            MonsterUnit[] spawned = new MonsterUnit[offsets.Length];
            for (int i = 0; i < offsets.Length; ++i)
            {
                spawned[i] = director.SpawnMonster(0, false);
                spawned[i].transform.position = new Vector3(300f + offsets[i], 0f, 0f);
            }
            MonsterUnit inactive = director.SpawnMonster(0, false);
            inactive.transform.position = new Vector3(1000f, 0f, 0f);
            inactive.gameObject.SetActive(false);
            Random.seed = 9;
            director.SkillStrike(300f);
            // Lost health in hit points: 94 to 99 times 1.5 for those hit.
            foreach (MonsterUnit monster in spawned)
            {
                float lost = (1f - monster.GetHealthShare()) * 1000f;
                Add(lost >= 141f - 0.5f && lost <= 148.5f + 0.5f ? 1 : Round(lost, 2));
            }
            Add(Round((1f - inactive.GetHealthShare()) * 1000f, 2));
            director.currentSkill = new SkillAtt(1f, 0f, 0);
            float before = spawned[2].GetHealthShare();
            director.SkillStrike(300f);
            Add(Round((before - spawned[2].GetHealthShare()) * 1000f, 2));
            return End();
        }

        // Per action: quits, state set, stage begun and resumed, the cover, the time scale, the
        // gold, the levels and the gold the status bar shows.
        public static double[] DialogActions()
        {
            Begin();
            EconomyDirector director = Scene();
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            // action, gold, time scale, skill level
            long[,] rows = {{0, 1000, 1, 1}, {1, 1000, 0, 1}, {2, 1000, 1, 1}, {3, 1000, 1, 1}, {4, 1000, 1, 1},
                            {5, 1000, 1, 1}, {6, 1000, 0, 1}, {7, 1000, 1, 1}, {-1, 1000, 1, 1},
                            {2, 50, 1, 1}, {3, 99999, 1, 3}};
            for (int row = 0; row < rows.GetLength(0); ++row)
            {
                director.StopAllCoroutines();
                ui.StopAllCoroutines();
                ui.screenCover.gameObject.SetActive(false);
                director.quits = 0;
                director.stateSet = director.begun = director.resumed = -1;
                director.gold = rows[row, 1];
                director.SetCharacterLevel(10);
                director.skillLevel = (int)rows[row, 3];
                director.touchLevel = 1;
                director.currentStage = 3;
                Time.timeScale = rows[row, 2];
                director.OnDialogConfirm((int)rows[row, 0]);
                Add(director.quits, director.stateSet, director.begun, director.resumed, B(ui.IsCoverActive()),
                    Time.timeScale);
                Add(director.gold, director.characterLevel, director.skillLevel, director.touchLevel,
                    BattleStatusPanel.instance.shownGold);
                Time.timeScale = 1f;
            }
            // Cancel: only action 5 starts the stage afresh.
            director.begun = director.resumed = -1;
            director.OnDialogCancel(1);
            Add(director.begun);
            director.OnDialogCancel(5);
            Add(director.begun, director.resumed);
            return End();
        }

        // Per menu: the other routines stopped, then the walk, and only after it the menu and its
        // sound; no error on the way.
        public static double[] MenuRoutines()
        {
            Begin();
            EconomyDirector director = Scene();
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            WatchErrors();
            GameObject[] menus = {ui.menuPanelA.gameObject, ui.menuPanelB.gameObject};
            for (int menu = 0; menu < 2; ++menu)
            {
                director.calls.Clear();
                director.vibrationOff = false;
                director.vibrations.Clear();
                director.StartCoroutine(director.FullSkillVibration());
                director.StartCoroutine(menu == 0 ? director.OpenRecordsRoutine() : director.OpenTitleRoutine());
                Frames(5);
                Add(B(menus[menu].activeSelf), director.calls.Count);
                Frames(7);
                Add(B(menus[menu].activeSelf), director.calls.Count);
                Add(B(director.calls.Count == 3 && director.calls[0] == (menu == 0 ? "walk left" : "walk right") &&
                    director.calls[1] == "walked" && director.calls[2] == (menu == 0 ? "records sound" : "title sound")));
                StageFixtures.Seconds(1f);
                Add(director.vibrations.Count);
                menus[menu].SetActive(false);
            }
            Add(ErrorsNaming(""));
            return End();
        }

        // Quitting: time scale 1 at once, the application's quit a second later.
        public static double[] Quit()
        {
            Begin();
            QuittingDirector director = StageFixtures.Scene<QuittingDirector>(Tables());
            Time.timeScale = 0.5f;
            director.QuitGame();
            Add(Time.timeScale);
            StageFixtures.Seconds(0.95f);
            Add(director.quitCalls);
            StageFixtures.Seconds(0.1f);
            Add(director.quitCalls);
            return End();
        }

        // Per flags value: music, effects and vibration on after loading, and the flags saved.
        public static double[] SoundFlags()
        {
            Begin();
            EconomyDirector director = Scene();
            int[] flags = {21, 20, 0, 16, 5};
            foreach (int value in flags)
            {
                SaveStore.SetInt(StageDirectorData.SoundFlagsKey, value);
                director.LoadProgress();
                Add(B(!director.IsMusicMuted()), B(!director.effectsMuted), B(!director.vibrationOff));
                director.SaveProgress();
                Add(SaveStore.GetInt(StageDirectorData.SoundFlagsKey, -1));
            }
            return End();
        }

        // The vibrations of each skill, in seconds after it, and the gauge after it.
        public static double[] Vibrations()
        {
            Begin();
            EconomyDirector director = Scene();
            bool[] off = {false, true};
            foreach (bool vibrationOff in off)
            {
                director.vibrationOff = vibrationOff;
                for (int skill = 0; skill < 2; ++skill)
                {
                    director.StopAllCoroutines();
                    director.vibrations.Clear();
                    director.skillGauge = 150f;
                    Frames(1);
                    float start = Time.time;
                    if (skill == 0)
                        director.UseSmallSkill();
                    else
                        director.UseFullSkill();
                    Add(director.skillGauge, SkillButtonBar.instance.charge);
                    StageFixtures.Seconds(1.5f);
                    Add(director.vibrations.Count);
                    foreach (float time in director.vibrations)
                        Add(Round(time - start, 3));
                }
            }
            return End();
        }

        // Saved, cleared and loaded in one process: the eight values and the look; a hand-edited
        // entry resets only itself; out-of-range saves are kept within their ranges.
        public static double[] RoundTrip()
        {
            Begin();
            EconomyDirector director = Scene();
            director.gold = 123456789012L;
            director.SetCharacterLevel(57);
            director.skillLevel = 12;
            director.touchLevel = 20;
            director.unlockedStages = 4;
            director.currentStage = 3;
            director.waveNumber = 61;
            director.ApplySoundFlags(5);
            // Saved by the return to the title, as the game saves it.
            director.ResetToTitle();
            Add(s_Entries.Strings[StageDirectorData.GoldKey] == "123456789012");
            for (int pass = 0; pass < 2; ++pass)
            {
                director.gold = 0;
                director.SetCharacterLevel(1);
                director.skillLevel = director.touchLevel = director.unlockedStages = 1;
                director.currentStage = director.waveNumber = 0;
                director.ApplySoundFlags(21);
                director.LoadProgress();
                Add(B(director.gold == 123456789012L), director.characterLevel, director.skillLevel, director.touchLevel);
                Add(director.unlockedStages, director.currentStage, director.waveNumber, director.SoundFlags());
                Add(director.characterLook, B(BattleStatusPanel.instance.shownGold == 123456789012L));
                // The touch level edited by hand for the second pass.
                s_Entries.Ints[StageDirectorData.TouchLevelKey] = 24;
            }
            // Verified entries out of their ranges.
            SaveStore.SetInt(StageDirectorData.SkillLevelKey, 0);
            SaveStore.SetInt(StageDirectorData.TouchLevelKey, 40);
            SaveStore.SetInt(StageDirectorData.UnlockedStagesKey, 12);
            SaveStore.SetInt(StageDirectorData.CurrentStageKey, -3);
            SaveStore.SetInt(StageDirectorData.WaveNumberKey, 300);
            SaveStore.SetInt(StageDirectorData.CharacterLevelKey, 500);
            director.LoadProgress();
            Add(director.skillLevel, director.touchLevel, director.unlockedStages, director.currentStage,
                director.waveNumber, director.characterLevel);
            // Gold text that is not a decimal number, or beyond the cap.
            WatchErrors();
            SaveStore.SetString(StageDirectorData.GoldKey, "12x");
            director.LoadProgress();
            Add(director.gold, ErrorsNaming(StageDirectorData.BadGoldError));
            SaveStore.SetString(StageDirectorData.GoldKey, "99999999999999");
            director.LoadProgress();
            Add(director.gold == StageDirectorData.GoldCap);
            // Nothing saved: the defaults.
            s_Entries = new FakeSaveEntries();
            SaveStore.Entries = s_Entries;
            director.LoadProgress();
            Add(director.gold, director.characterLevel, director.skillLevel, director.touchLevel);
            Add(director.unlockedStages, director.currentStage, director.waveNumber, director.SoundFlags());
            return End();
        }
    }

    public class QuittingDirector : StageDirector
    {
        public int quitCalls;
        public override void QuitApplication() { ++quitCalls; }
    }
}
