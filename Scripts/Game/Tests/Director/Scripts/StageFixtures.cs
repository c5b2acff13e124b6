using System.Collections.Generic;
using VexelEngine;
using static GameDirectorTests.DirectorScene;
using static VexelTesting.CaseResults;

namespace GameDirectorTests
{
    // A stage director that records the progress and dialog operations it is asked for, in order.
    public class RecordingStageDirector : StageDirector
    {
        public static List<string> order = new List<string>();
        public int poolsAtProgress = -1;
        public int confirmed = -1;
        public int cancelled = -1;
        public int begun = -1;

        public override void LoadProgress()
        {
            order.Add("progress");
            poolsAtProgress = monsters.Count + floatingTexts.Count + goldTexts.Count + strikePoolA.Count;
        }
        public override void SaveProgress() { order.Add("save"); }
        public override void ResetToTitle()
        {
            order.Add("title");
            base.ResetToTitle();
        }
        public bool overWidget;
        public int hitTests;
        public override bool PointerOverWidget() { return overWidget; }
        public override MonsterUnit MonsterUnderPointer()
        {
            ++hitTests;
            return null;
        }
        public override void OnDialogConfirm(int action) { confirmed = action; }
        public override void OnDialogCancel(int action)
        {
            cancelled = action;
            base.OnDialogCancel(action);
        }
        public override void BeginStage(int stage, bool resume)
        {
            begun = stage;
            base.BeginStage(stage, resume);
        }
    }

    public static class StageFixtures
    {
        // Waves 1 to 8 and 24 to 25; wave 1 uses only slot 0, the others all four slots.
        static readonly Dictionary<string, string> s_Tables = new Dictionary<string, string> {
            {GameTables.CharacterPath, "1,10,0\n2,13,120\n"},
            {GameTables.SkillAndTouchPath, "1,1.05,0,1.5,1.0,0\n2,1.1,400,1.75,1.1,250\n"},
            {GameTables.MonsterWavePath,
             "1,26,2,0,0,0,0,0,0\n2,10,1,10,1,10,1,10,1\n3,10,1,10,1,10,1,10,1\n4,10,1,10,1,10,1,10,1\n" +
                 "5,10,1,10,1,10,1,10,1\n6,10,1,10,1,10,1,10,1\n7,10,1,10,1,10,1,10,1\n8,10,1,10,1,10,1,10,1\n" +
                 "24,10,1,10,1,10,1,10,1\n25,10,1,10,1,10,1,10,1\n"},
            {GameTables.MonsterPath, "1,1000,50\n2,2000,60\n3,3000,70\n"},
            {GameTables.KindsPath, KindsTable},
        };

        // The game's kinds and counts.
        public const string KindsTable =
            "stages,9\nwaves,216\nbosses,27\nkind,Monster0\nkind,Monster1\nkind,Monster2\nkind,Monster3\nboss,Boss";

        static GameObject Inactive(string path, string name, System.Type component)
        {
            GameObject prefab = new GameObject(name);
            prefab.SetActive(false);
            if (component != null)
                prefab.AddComponent(component);
            Native.AddPrefab(path, prefab.GetInstanceID());
            return prefab;
        }

        public static RecordingStageDirector Scene() { return Scene<RecordingStageDirector>(s_Tables); }

        // A scene with the tables, the interface, a main camera under a root, and stand-in
        // prefabs; the director resolved through its singleton at 60 frames a second.
        public static T Scene<T>(Dictionary<string, string> tables) where T : StageDirector
        {
            Native.SetFrameRate(60);
            RecordingStageDirector.order.Clear();
            GameTables.TextSource = path =>
            {
                if (!RecordingStageDirector.order.Contains("tables"))
                    RecordingStageDirector.order.Add("tables");
                string text;
                return tables.TryGetValue(path, out text) ? text : null;
            };
            UiPrefab();
            ScreenPrefabs();
            GameObject root = new GameObject("camera root");
            GameObject eye = new GameObject("camera", typeof(Camera));
            eye.tag = "MainCamera";
            eye.transform.parent = root.transform;
            Inactive(StageDirectorData.CharacterPrefabPath, "character", null);
            for (int i = 0; i < 5; ++i)
                Inactive(GameTables.Kinds.PrefabPath(i), "monster " + i, typeof(MonsterUnit));
            Inactive(StageDirectorData.StrikePrefabAPath, "strike A", typeof(StrikeFlipbookA));
            Inactive(StageDirectorData.StrikePrefabBPath, "strike B", typeof(StrikeFlipbookB));
            Inactive(FloatingTextEffect.PrefabPath, "floating text", typeof(FloatingTextEffect));
            Inactive(ZoomTextEffect.PrefabPath, "gold text", typeof(ZoomTextEffect));
            new GameObject("director").AddComponent<T>();
            StageDirector.ClearInstance();
            T director = (T)StageDirector.GetInstance();
            // Monsters stand still so that none walks off the field during long runs.
            director.gameSpeed = 0f;
            return director;
        }

        static double B(bool value) { return value ? 1 : 0; }

        public static int CountActive<T>(List<T> pool) where T : Component
        {
            int count = 0;
            foreach (T item in pool)
                if (item != null && item.gameObject.activeSelf)
                    ++count;
            return count;
        }

        static int CountKind(List<MonsterUnit> monsters, int kind)
        {
            int count = 0;
            foreach (MonsterUnit monster in monsters)
                if (monster.GetKind() == kind)
                    ++count;
            return count;
        }

        public static void Seconds(float seconds)
        {
            Frames(Mathf.RoundToInt(seconds * 60f));
        }

        public static double[] StartUp()
        {
            Begin();
            RecordingStageDirector director = Scene();
            Add(director.monsters.Count, CountActive(director.monsters));
            Add(CountKind(director.monsters, 0), CountKind(director.monsters, 1), CountKind(director.monsters, 2),
                CountKind(director.monsters, 3));
            Add(director.floatingTexts.Count, CountActive(director.floatingTexts));
            Add(director.goldTexts.Count, director.strikePoolA.Count, CountActive(director.strikePoolA));
            Add(director.strikePoolB.Count, B(director.boss == null));
            Add(director.state);
            Add(director.cameraRoot != null ? director.cameraRoot.transform.position.x : -1f);
            Add(director.poolsAtProgress);
            List<string> order = RecordingStageDirector.order;
            Add(order.IndexOf("tables"), order.IndexOf("progress"), order.IndexOf("title"), order.Count);
            Add(Application.targetFrameRate);
            Add(director.skillGaugeMax, B(director.spawningEnabled), director.unlockedStages, director.characterLook);
            return End();
        }

        // One row per case: what is open, the back key, then what is open and what was called.
        public static double[] BackKey()
        {
            Begin();
            RecordingStageDirector director = Scene();
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            GameObject options = ui.optionsPanel.gameObject;
            GameObject upgrades = ui.menuPanelA.gameObject;
            GameObject dialog = ui.stagePanel.gameObject;
            // options, upgrades, dialog open; dialog mode and action
            int[,] rows = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 1, 6}, {0, 0, 1, 0, 5}};
            for (int row = 0; row < rows.GetLength(0); ++row)
            {
                options.SetActive(rows[row, 0] == 1);
                upgrades.SetActive(rows[row, 1] == 1);
                dialog.SetActive(rows[row, 2] == 1);
                ui.stagePanel.mode = rows[row, 3];
                ui.stagePanel.action = rows[row, 4];
                director.confirmed = director.cancelled = director.begun = -1;
                director.currentStage = 3;
                Native.PressKey(StageDirectorData.BackKey);
                Frames(1);
                Add(B(options.activeSelf), B(upgrades.activeSelf), B(dialog.activeSelf));
                Add(director.confirmed, director.cancelled, director.begun);
            }
            // Another key, and the back key's frame gone by: nothing changes.
            Native.PressKey(13);
            Frames(2);
            Add(B(options.activeSelf));
            // The stage select, the other home menu, is closed like the upgrade list.
            GameObject stages = ui.menuPanelB.gameObject;
            stages.SetActive(true);
            Native.PressKey(StageDirectorData.BackKey);
            Frames(1);
            Add(B(options.activeSelf), B(stages.activeSelf));
            return End();
        }

        // The wave number after the stage start, fresh and resumed.
        public static double[] BeginStage()
        {
            Begin();
            RecordingStageDirector director = Scene();
            director.waveNumber = 30;
            director.BeginStage(2, true);
            Seconds(3f);
            Add(director.waveNumber, director.currentStage, director.state, director.cameraRoot.transform.position.x);
            director.BeginStage(2, false);
            Frames(1);
            Add(director.waveNumber);
            Seconds(3f);
            Add(director.waveNumber, B(director.currentWave == null), BattleStatusPanel.instance.wave,
                B(BattleStatusPanel.instance.titleMode), B(SkillButtonBar.instance.gameObject.activeSelf));
            Add(InterfaceDirector.GetInstance().IsCoverActive());
            return End();
        }

        static RecordingStageDirector Battle(int wave)
        {
            RecordingStageDirector director = Scene();
            director.waveNumber = wave;
            director.BeginStage(1, true);
            Seconds(3f);
            director.gameSpeed = 0f;
            return director;
        }

        // The battle start's schedule: five spawns from 1.0 to 1.8 s, the chain at 4.0 s, the
        // extra elite at 90 s and the next wave at 120 s.
        public static double[] BattleStart()
        {
            Begin();
            RecordingStageDirector director = Battle(2);
            director.SetState(1);
            Seconds(0.95f);
            Add(director.aliveCount);
            Seconds(0.1f);
            Add(director.aliveCount);
            Seconds(0.8f);
            Add(director.aliveCount);
            Seconds(2.1f);
            Add(director.aliveCount);
            Seconds(0.1f);
            Add(director.aliveCount);
            director.spawningEnabled = false;
            Seconds(1f);
            int afterChain = director.aliveCount;
            Seconds(84.9f);
            Add(director.aliveCount - afterChain);
            Seconds(0.2f);
            Add(director.aliveCount - afterChain);
            int elites = 0;
            foreach (MonsterUnit monster in director.monsters)
                if (monster.gameObject.activeSelf && monster.elite)
                    ++elites;
            Add(elites);
            Seconds(29.7f);
            Add(director.waveNumber);
            Seconds(0.2f);
            Add(director.waveNumber, B(director.currentWave == GameTables.GetInstance().GetWave(3)));
            return End();
        }

        // Per monsters alive, the lowest and highest of 1,000 chain delays.
        public static double[] ChainDelays()
        {
            Begin();
            Random.seed = 11;
            int[] alive = {5, 10, 15, 26};
            foreach (int count in alive)
            {
                float min, max;
                StageDirector.ChainDelay(count, out min, out max);
                float low = float.MaxValue, high = float.MinValue;
                for (int i = 0; i < 1000; ++i)
                {
                    float delay = Random.Range(min, max);
                    low = Mathf.Min(low, delay);
                    high = Mathf.Max(high, delay);
                }
                float slack = 0.02f * (max - min);
                Add(Round(min), Round(max), B(low >= min && low <= min + slack), B(high <= max && high >= max - slack));
            }
            return End();
        }

        // 26 alive when a chained and an unchained spawn completes.
        public static double[] Loss()
        {
            Begin();
            RecordingStageDirector director = Battle(2);
            ConfirmDialogPanel dialog = InterfaceDirector.GetInstance().stagePanel;
            dialog.gameObject.SetActive(false);
            director.aliveCount = 26;
            director.StartCoroutine(director.SpawnRoutine(0f, false));
            director.StartCoroutine(director.WaveTimerRoutine());
            Frames(2);
            Add(director.aliveCount, Time.timeScale, B(dialog.gameObject.activeSelf));
            director.aliveCount = 26;
            director.StartCoroutine(director.SpawnRoutine(0f, true));
            Frames(2);
            Add(director.aliveCount, Time.timeScale, B(dialog.gameObject.activeSelf));
            Add(B(dialog.message == StageDirectorData.LossText), dialog.action, dialog.mode);
            Time.timeScale = 1f;
            Seconds(121f);
            Add(director.aliveCount, director.waveNumber);
            return End();
        }

        // The kinds of 500 draws on a wave using slot 0 only, and the share of slot 3 on a wave
        // using all four.
        public static double[] Kinds()
        {
            Begin();
            RecordingStageDirector director = Scene();
            Random.seed = 5;
            GameTables tables = GameTables.GetInstance();
            director.currentWave = tables.GetWave(1);
            int others = 0;
            for (int i = 0; i < 500; ++i)
                if (director.DrawKind() != 0)
                    ++others;
            Add(others);
            director.currentWave = tables.GetWave(2);
            int lastSlot = 0;
            for (int i = 0; i < 2000; ++i)
                if (director.DrawKind() == 3)
                    ++lastSlot;
            Add(System.Math.Abs(lastSlot / 2000.0 - 0.625) <= 0.03);
            return End();
        }

        // Wave 7's timer moves to wave 8; wave 8's timer brings the boss once the field is empty.
        public static double[] BossWave()
        {
            Begin();
            RecordingStageDirector director = Battle(7);
            director.StartCoroutine(director.WaveTimerRoutine());
            Seconds(120.1f);
            Add(director.waveNumber, B(director.boss == null));
            director.aliveCount = 3;
            Seconds(120.1f);
            Add(B(director.spawningEnabled), B(director.boss == null));
            director.aliveCount = 0;
            Frames(2);
            Add(director.boss != null ? director.boss.GetKind() : -1, director.aliveCount);
            Add(director.boss != null && director.boss.elite);
            return End();
        }

        // One hit takes the boss from 0.9 to 0.05 of its health: the three bursts one after
        // the other.
        public static double[] MinionBursts()
        {
            Begin();
            RecordingStageDirector director = Battle(8);
            director.StartCoroutine(director.BossRoutine());
            Frames(2);
            MonsterUnit boss = director.boss;
            boss.TakeHit(100f, false, true);
            Seconds(1f);
            Add(Round(boss.GetHealthShare()), director.aliveCount);
            boss.TakeHit(850f, false, true);
            Seconds(2.1f);
            Add(director.aliveCount);
            Seconds(2.1f);
            Add(director.aliveCount, B(director.boss == boss));
            return End();
        }

        // The last boss of stage 1 (wave 24) down with the field empty: per row unlocked stages
        // and current stage before, then after 3 s unlocked, current, wave and state.
        public static double[] StageClear()
        {
            Begin();
            RecordingStageDirector director = Battle(24);
            int[,] rows = {{1, 1}, {9, 9}, {3, 1}};
            for (int row = 0; row < rows.GetLength(0); ++row)
            {
                director.StopAllCoroutines();
                director.state = 1;
                director.waveNumber = 24;
                director.aliveCount = 0;
                director.unlockedStages = rows[row, 0];
                director.currentStage = rows[row, 1];
                director.OnBossDefeated();
                Seconds(2.9f);
                Add(director.state, director.waveNumber);
                Seconds(0.2f);
                Add(director.unlockedStages, director.currentStage, director.waveNumber, director.state);
                Add(director.aliveCount > 0);
            }
            return End();
        }

        // Spawns past the wave table: one error, the last record found, or one-hit stand-ins.
        public static double[] MissingWave()
        {
            Begin();
            WatchErrors();
            RecordingStageDirector director = Scene();
            director.currentWave = null;
            director.waveNumber = 300;
            director.StartCoroutine(director.SpawnRoutine(0f, false));
            director.StartCoroutine(director.SpawnRoutine(0f, false));
            Frames(2);
            Add(director.aliveCount, ErrorsNaming(StageDirectorData.MissingWaveError));
            MonsterUnit first = null;
            foreach (MonsterUnit monster in director.monsters)
                if (monster.gameObject.activeSelf && first == null)
                    first = monster;
            Add(first != null ? first.record.hitPoints : -1, first != null ? first.record.reward : -1);
            director.currentWave = GameTables.GetInstance().GetWave(2);
            director.DrawKind();
            director.currentWave = null;
            director.waveNumber = 301;
            director.StartCoroutine(director.ExtraSpawnRoutine(0f));
            Frames(2);
            Add(director.aliveCount, ErrorsNaming(StageDirectorData.MissingWaveError));
            int elites = 0;
            foreach (MonsterUnit monster in director.monsters)
                if (monster.gameObject.activeSelf && monster.elite && monster.GetKind() == 3)
                    ++elites;
            Add(elites);
            return End();
        }

        // The gauge charges by the frame time while the battle runs, the combo is exactly full
        // and a touch is recent, past its capacity; the touch window lets the activity fall.
        public static double[] SkillGauge()
        {
            Begin();
            RecordingStageDirector director = Battle(2);
            BattleHudPanel hud = BattleHudPanel.instance;
            // The combo is held where the case sets it: the HUD's own rise and fall is its tests'.
            hud.enabled = false;
            director.state = 1;
            director.skillGauge = 199.5f;
            director.touchActivity = 1;
            hud.combo = 299.9f;
            Seconds(1f);
            Add(Round(director.skillGauge, 3));
            hud.combo = 300f;
            Seconds(1f);
            Add(Round(director.skillGauge, 3), Round(SkillButtonBar.instance.charge, 3));
            director.touchActivity = 0;
            Seconds(1f);
            Add(Round(director.skillGauge, 3));
            director.touchActivity = 2;
            director.StartCoroutine(director.TouchWindowRoutine(0.2f));
            Seconds(0.25f);
            Add(director.touchActivity);
            Seconds(0.2f);
            Add(director.touchActivity);
            return End();
        }

        // Per row, a touch in one frame: hit tests and the touch activity after it; then three
        // touches on successive frames and the activity after each and after the window.
        public static double[] Touches()
        {
            Begin();
            RecordingStageDirector director = Battle(2);
            director.StartCoroutine(director.TouchInputRoutine());
            Frames(2);
            // phase, movement, over a widget
            float[,] rows = {{0, 0, 0}, {1, 5.0f, 0}, {1, 5.1f, 0}, {0, 0, 1}, {2, 9f, 0}};
            for (int row = 0; row < rows.GetLength(0); ++row)
            {
                director.hitTests = 0;
                director.overWidget = rows[row, 2] == 1;
                Native.Touch((int)rows[row, 0], rows[row, 1], 0f);
                Frames(1);
                Add(director.hitTests, director.touchActivity);
                Seconds(1f);
            }
            director.overWidget = false;
            for (int i = 0; i < 3; ++i)
            {
                Native.Touch(0, 0f, 0f);
                Frames(1);
                Add(director.touchActivity);
            }
            Seconds(0.15f);
            Add(director.touchActivity);
            Seconds(0.25f);
            Add(director.touchActivity);
            // Paused: a touch neither hits nor counts.
            Time.timeScale = 0.0f;
            director.hitTests = 0;
            Native.Touch(0, 0f, 0f);
            Frames(1);
            Add(director.hitTests, director.touchActivity);
            Time.timeScale = 1.0f;
            return End();
        }

        // Waves past the table, with the monsters walking off the field: the boss still comes.
        public static double[] SoftLock()
        {
            Begin();
            WatchErrors();
            RecordingStageDirector director = Battle(206);
            director.gameSpeed = 1f;
            director.SetState(1);
            Seconds(360.1f);
            Add(director.waveNumber, B(director.spawningEnabled));
            int waited = 0;
            while (director.boss == null && waited < 120)
            {
                Seconds(1f);
                ++waited;
            }
            Add(B(director.boss != null), B(ErrorsNaming(StageDirectorData.MissingWaveError) >= 1));
            return End();
        }

        // The progress is saved on quit and when the application goes to the background only.
        public static double[] SaveHooks()
        {
            Begin();
            Scene();
            List<string> order = RecordingStageDirector.order;
            order.Clear();
            Native.SendApplicationPause(false);
            Add(order.Count);
            Native.SendApplicationPause(true);
            Add(order.Count);
            Native.SendApplicationQuit();
            Add(order.Count, B(order.TrueForAll(call => call == "save")));
            return End();
        }

        // Gold gains: texts from the pool, a coin sound unless muted or there are no clips.
        public static double[] GoldGain()
        {
            Begin();
            RecordingStageDirector director = Scene();
            int sounds = 0;
            ReplaceableEngineCalls.PlayOneShot = (source, clip) => ++sounds;
            director.coinClips = new AudioClip[0];
            director.ShowGoldGain(5);
            Add(sounds, CountActive(director.goldTexts));
            director.coinClips = new AudioClip[2];
            director.ShowGoldGain(5);
            Add(sounds, CountActive(director.goldTexts));
            director.effectsMuted = true;
            director.ShowGoldGain(5);
            Add(sounds, CountActive(director.goldTexts));
            for (int i = 0; i < 8; ++i)
                director.ShowGoldGain(5);
            Add(director.goldTexts.Count, CountActive(director.goldTexts));
            director.effectFramesA = new Sprite[4];
            for (int i = 0; i < 11; ++i)
                director.ShowStrikeA(Vector3.zero);
            Add(director.strikePoolA.Count, CountActive(director.strikePoolA));
            return End();
        }
    }
}
