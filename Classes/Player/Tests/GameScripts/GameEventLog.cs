using System;
using System.Collections.Generic;
using System.Globalization;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace PlayerTests
{
    public static class Native
    {
        // Implemented by the test player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(string text);
        // The display refresh the frame runs in (60 a second since start-up).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Refresh();
        // A touch handed to the application as the host hands its own: phase 0 began, 3 ended;
        // the point in the device's points from the top-left corner.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Touch(int phase, int finger, float x, float y);
        // The device's draw calls so far in this frame.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int DrawCalls();
        // The process's labelled allocations so far.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long EngineAllocations();
    }
}

// Seeds the random numbers, then writes one line per change of the game, "event <refresh>
// <what> ...": the director's state, spawns, hits, kills with the gold, waves, the boss, the
// dialog with its captions and message, the speed, the combo's fifties, one-shot sounds, the
// upgrade list and saves. With VEXEL_TEST_TABLES=<folder> the tables there stand in for the
// game's. With VEXEL_TEST_TAPS="<from>-<to>" it also taps the walking monster nearest
// the character every 6 refreshes between those refreshes, through the host's touch road.
// With VEXEL_TEST_RESUME="<stage>,<wave>" the save holds that stage and wave before the game
// loads its progress, as a battle left there would have saved them, so that the stage select
// offers to go on from that wave; with VEXEL_TEST_SOUND_FLAGS=<flags> the save holds those sound
// flags. With VEXEL_TEST_ESCAPES=1 the character's trigger is off in battle: the monsters walk
// past it and escape. With VEXEL_TEST_COUNTERS="<from>-<to>" it also writes, at the end of
// each frame in those refreshes, "counters <refresh> draws <n> allocations <n>": the frame's
// draw calls and the engine's allocations since the last frame's end, less its own lines'.
public class GameEventLog : MonoBehaviour
{
    const int TapEvery = 6;

    int m_State = -1;
    int m_Kills;
    long m_Gold = -1;
    int m_Wave = -1;
    bool m_Boss;
    float m_Speed = 1.0f;
    int m_ComboFifties;
    bool m_Dialog;
    bool m_Upgrades;
    float m_TimeScale = 1.0f;
    readonly HashSet<MonsterUnit> m_Active = new HashSet<MonsterUnit>();
    int m_TapFrom = -1;
    int m_TapTo = -1;
    int m_TapEnd = -1;
    int m_NextTap;

    class LoggedEntries : ISaveEntries
    {
        readonly ISaveEntries m_Inner;
        public LoggedEntries(ISaveEntries inner) { m_Inner = inner; }
        public int GetInt(string key, int defaultValue) { return m_Inner.GetInt(key, defaultValue); }
        public float GetFloat(string key, float defaultValue) { return m_Inner.GetFloat(key, defaultValue); }
        public string GetString(string key, string defaultValue) { return m_Inner.GetString(key, defaultValue); }
        public void SetInt(string key, int value) { m_Inner.SetInt(key, value); }
        public void SetFloat(string key, float value) { m_Inner.SetFloat(key, value); }
        public void SetString(string key, string value)
        {
            m_Inner.SetString(key, value);
            if (key == StageDirectorData.GoldKey)
                Write("SaveProgress gold " + value);
        }
        public bool HasKey(string key) { return m_Inner.HasKey(key); }
        public void DeleteKey(string key) { m_Inner.DeleteKey(key); }
    }

    // The engine allocations the log's own lines made, left out of the frame's counters.
    static long s_WriteAllocations;

    static void Write(string text)
    {
        long before = PlayerTests.Native.EngineAllocations();
        PlayerTests.Native.Log("event " + PlayerTests.Native.Refresh().ToString(CultureInfo.InvariantCulture) + " " + text);
        s_WriteAllocations += PlayerTests.Native.EngineAllocations() - before;
    }

    int m_CountersFrom = -1;
    int m_CountersTo = -1;

    System.Collections.IEnumerator CountFrames()
    {
        WaitForEndOfFrame end = new WaitForEndOfFrame();
        long last = -1;
        for (;;)
        {
            yield return end;
            int refresh = PlayerTests.Native.Refresh();
            int draws = PlayerTests.Native.DrawCalls();
            long now = PlayerTests.Native.EngineAllocations();
            if (last >= 0 && refresh >= m_CountersFrom && refresh <= m_CountersTo)
            {
                long allocations = now - last - s_WriteAllocations;
                s_WriteAllocations = 0;
                long before = PlayerTests.Native.EngineAllocations();
                PlayerTests.Native.Log("counters " + Whole(refresh) + " draws " + Whole(draws) + " allocations " +
                                       allocations.ToString(CultureInfo.InvariantCulture));
                now += PlayerTests.Native.EngineAllocations() - before;
            }
            s_WriteAllocations = 0;
            last = now;
        }
    }

    static string Number(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }

    // The generator's seed for every run, so that the same input plays the same game.
    const int Seed = 149;

    public void Awake()
    {
        VexelEngine.Random.seed = Seed;
        if (!(SaveStore.Entries is LoggedEntries))
            SaveStore.Entries = new LoggedEntries(SaveStore.Entries);
        Action<AudioSource, AudioClip> play = ReplaceableEngineCalls.PlayOneShot;
        ReplaceableEngineCalls.PlayOneShot = (source, clip) =>
        {
            if (source != null && clip != null)
                Write("sound " + clip.name);
            play(source, clip);
        };
        UseTestTables(Environment.GetEnvironmentVariable("VEXEL_TEST_TABLES"));
        SaveResumePoint(Environment.GetEnvironmentVariable("VEXEL_TEST_RESUME"));
        SaveSoundFlags(Environment.GetEnvironmentVariable("VEXEL_TEST_SOUND_FLAGS"));
        m_Escapes = Environment.GetEnvironmentVariable("VEXEL_TEST_ESCAPES") == "1";
        string counters = Environment.GetEnvironmentVariable("VEXEL_TEST_COUNTERS");
        if (!string.IsNullOrEmpty(counters))
        {
            string[] range = counters.Split('-');
            if (range.Length != 2 ||
                !int.TryParse(range[0], NumberStyles.None, CultureInfo.InvariantCulture, out m_CountersFrom) ||
                !int.TryParse(range[1], NumberStyles.None, CultureInfo.InvariantCulture, out m_CountersTo))
                Debug.LogError("VEXEL_TEST_COUNTERS: not <from>-<to>: " + counters);
            else
                StartCoroutine(CountFrames());
        }
        string taps = Environment.GetEnvironmentVariable("VEXEL_TEST_TAPS");
        if (!string.IsNullOrEmpty(taps))
        {
            string[] range = taps.Split('-');
            if (range.Length != 2 || !int.TryParse(range[0], NumberStyles.None, CultureInfo.InvariantCulture, out m_TapFrom) ||
                !int.TryParse(range[1], NumberStyles.None, CultureInfo.InvariantCulture, out m_TapTo))
            {
                Debug.LogError("VEXEL_TEST_TAPS: not <from>-<to>: " + taps);
                m_TapFrom = m_TapTo = -1;
            }
        }
    }

    // With a folder of tables, those of its texts that are there stand in for the game's.
    static void UseTestTables(string folder)
    {
        if (string.IsNullOrEmpty(folder))
            return;
        Func<string, string> shipped = GameTables.TextSource;
        GameTables.TextSource = path =>
        {
            string file = System.IO.Path.Combine(folder, System.IO.Path.GetFileName(path) + ".txt");
            return System.IO.File.Exists(file) ? System.IO.File.ReadAllText(file) : shipped(path);
        };
        GameTables tables = GameTables.GetInstance();
        tables.LoadCharacterTable();
        tables.LoadSkillAndTouchTables();
        tables.LoadMonsterWaveTable();
        tables.LoadMonsterTable();
        Write("tables " + folder);
    }

    // The stage and wave written through the game's own save, checks and all.
    static void SaveResumePoint(string resume)
    {
        if (string.IsNullOrEmpty(resume))
            return;
        string[] parts = resume.Split(',');
        int stage, wave;
        if (parts.Length != 2 || !int.TryParse(parts[0], NumberStyles.None, CultureInfo.InvariantCulture, out stage) ||
            !int.TryParse(parts[1], NumberStyles.None, CultureInfo.InvariantCulture, out wave))
        {
            Debug.LogError("VEXEL_TEST_RESUME: not <stage>,<wave>: " + resume);
            return;
        }
        SaveStore.SetInt(StageDirectorData.CurrentStageKey, stage);
        SaveStore.SetInt(StageDirectorData.WaveNumberKey, wave);
        Write("resume saved stage " + Whole(stage) + " wave " + Whole(wave));
    }

    static void SaveSoundFlags(string text)
    {
        if (string.IsNullOrEmpty(text))
            return;
        int flags;
        if (!int.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out flags))
        {
            Debug.LogError("VEXEL_TEST_SOUND_FLAGS: not a number: " + text);
            return;
        }
        SaveStore.SetInt(StageDirectorData.SoundFlagsKey, flags);
        Write("sound flags saved " + Whole(flags));
    }

    bool m_Escapes;

    void LetMonstersPass(StageDirector director)
    {
        if (!m_Escapes || director.state != 1 || director.character == null)
            return;
        Collider2D trigger = director.character.trigger;
        if (trigger != null && trigger.enabled)
            trigger.enabled = false;
    }

    public void LateUpdate()
    {
        StageDirector director = StageDirector.GetInstance();
        if (director == null)
            return;
        if (m_State < 0)
        {
            Write("start state " + Whole(director.state) + " gold " + director.gold.ToString(CultureInfo.InvariantCulture) +
                  " levels " + Levels(director) + " stages " + Whole(director.unlockedStages) + " stage " +
                  Whole(director.currentStage) + " wave " + Whole(director.waveNumber));
            m_State = director.state;
            m_Gold = director.gold;
            m_Wave = director.waveNumber;
            AudioSource music = director.musicSource;
            Write("music " + (music != null && music.clip != null ? music.clip.name : "-") +
                  (music != null && music.isPlaying ? " playing" : " stopped") +
                  (music != null && music.loop ? " loop" : "") + (music != null && music.mute ? " muted" : ""));
        }
        if (director.state != m_State)
        {
            Write("state " + m_State.ToString(CultureInfo.InvariantCulture) + " -> " +
                  director.state.ToString(CultureInfo.InvariantCulture));
            m_State = director.state;
        }
        foreach (MonsterUnit monster in director.monsters)
        {
            if (monster == null)
                continue;
            bool active = monster.gameObject.activeSelf;
            if (active && m_Active.Add(monster))
                Write("spawn kind " + monster.GetKind().ToString(CultureInfo.InvariantCulture) +
                      (monster.elite ? " elite" : ""));
            else if (!active && m_Active.Remove(monster) && director.state == 1 && monster.IsWalking())
                Write("escape kind " + monster.GetKind().ToString(CultureInfo.InvariantCulture));
        }
        if (director.killCount != m_Kills)
        {
            if (director.killCount > m_Kills)
            {
                BattleStatusPanel status = BattleStatusPanel.instance;
                Write("kill " + Whole(director.killCount) + " gold " + director.gold.ToString(CultureInfo.InvariantCulture) +
                      " shown " + (status != null && status.killLabel != null ? status.killLabel.GetText() : "-"));
                m_Gold = director.gold;
            }
            m_Kills = director.killCount;
        }
        if (director.gold != m_Gold)
        {
            Write("gold " + director.gold.ToString(CultureInfo.InvariantCulture));
            m_Gold = director.gold;
        }
        if (director.waveNumber != m_Wave)
        {
            Write("wave " + director.waveNumber.ToString(CultureInfo.InvariantCulture));
            m_Wave = director.waveNumber;
        }
        bool boss = director.boss != null;
        if (boss != m_Boss)
        {
            Write(boss ? "boss" : "boss gone");
            m_Boss = boss;
        }
        if (director.gameSpeed != m_Speed)
        {
            Write("speed " + Number(director.gameSpeed));
            m_Speed = director.gameSpeed;
        }
        if (Time.timeScale != m_TimeScale)
        {
            Write("timeScale " + Number(Time.timeScale));
            m_TimeScale = Time.timeScale;
        }
        LogCombo();
        LogHits(director);
        LogUpgrades(director);
        LogDialog(director);
        LetMonstersPass(director);
        Tap(director);
    }

    static string Whole(int value) { return value.ToString(CultureInfo.InvariantCulture); }

    static string Text(UITextLabel label) { return label != null ? label.GetText() : "-"; }

    // A monster whose health fell since the last frame: it was hit.
    void LogHits(StageDirector director)
    {
        foreach (MonsterUnit monster in director.monsters)
        {
            if (monster == null || !monster.gameObject.activeSelf)
                continue;
            float share = monster.GetHealthShare();
            float before;
            if (m_Health.TryGetValue(monster, out before) && share < before)
                Write("hurt kind " + Whole(monster.GetKind()));
            m_Health[monster] = share;
        }
    }

    readonly Dictionary<MonsterUnit, float> m_Health = new Dictionary<MonsterUnit, float>();

    static string Levels(StageDirector director)
    {
        return Whole(director.characterLevel) + " " + Whole(director.skillLevel) + " " + Whole(director.touchLevel);
    }

    // The upgrade list as it opens: its level label and the levels and gold it shows them for.
    void LogUpgrades(StageDirector director)
    {
        UpgradeListPanel list = UpgradeListPanel.instance;
        bool open = list != null && list.gameObject.activeInHierarchy;
        if (open == m_Upgrades)
            return;
        m_Upgrades = open;
        if (open)
            Write("upgrades " + (list.levelLabel != null ? list.levelLabel.GetText() : "-") + " levels " +
                  Levels(director) + " gold " + director.gold.ToString(CultureInfo.InvariantCulture));
    }

    void LogCombo()
    {
        BattleHudPanel hud = BattleHudPanel.instance;
        int fifties = hud != null ? Mathf.FloorToInt(hud.combo / 50.0f) : 0;
        if (fifties > m_ComboFifties)
            Write("combo " + Number(hud.combo));
        m_ComboFifties = fifties;
    }

    void LogDialog(StageDirector director)
    {
        ConfirmDialogPanel dialog = InterfaceDirector.GetInstance().stagePanel;
        if (dialog == null)
            dialog = ConfirmDialogPanel.instance;
        bool open = dialog != null && dialog.gameObject.activeInHierarchy;
        if (open == m_Dialog)
            return;
        m_Dialog = open;
        if (open)
            Write("dialog action " + dialog.action.ToString(CultureInfo.InvariantCulture) + " mode " +
                  dialog.mode.ToString(CultureInfo.InvariantCulture) + " captions " + Text(dialog.confirmCaption) +
                  "|" + Text(dialog.cancelCaption) + " message " + Text(dialog.messageLabel));
        else
            Write("dialog closed");
    }

    // The walking monster nearest the character, tapped at its screen point.
    void Tap(StageDirector director)
    {
        int refresh = PlayerTests.Native.Refresh();
        if (m_TapEnd >= 0 && refresh >= m_TapEnd)
        {
            PlayerTests.Native.Touch(3, 7, m_LastX, m_LastY);
            m_TapEnd = -1;
        }
        // A frame can span more than one refresh: each tap is due at the first frame on or after
        // its refresh.
        if (m_TapFrom < 0 || refresh < m_TapFrom || refresh > m_TapTo || m_TapEnd >= 0)
            return;
        if (refresh < m_NextTap)
            return;
        m_NextTap = refresh + TapEvery - (refresh - m_TapFrom) % TapEvery;
        if (director.state != 1)
            return;
        Camera main = Camera.main;
        if (main == null)
            return;
        Vector3 home = director.character != null ? director.character.transform.position : Vector3.zero;
        MonsterUnit nearest = null;
        float best = float.MaxValue;
        foreach (MonsterUnit monster in director.monsters)
        {
            if (monster == null || !monster.gameObject.activeSelf || !monster.IsWalking())
                continue;
            float distance = Mathf.Abs(monster.transform.position.x - home.x);
            if (distance < best)
            {
                best = distance;
                nearest = monster;
            }
        }
        if (nearest == null)
            return;
        Collider2D body = nearest.GetComponent<Collider2D>();
        Vector3 world = body != null ? body.bounds.center : nearest.transform.position;
        Vector3 pixel = main.WorldToScreenPoint(world);
        // The landscape profile's scale: two pixels a point.
        float scale = 2.0f;
        m_LastX = pixel.x / scale;
        m_LastY = (Screen.height - pixel.y) / scale;
        PlayerTests.Native.Touch(0, 7, m_LastX, m_LastY);
        m_TapEnd = refresh + 2;
    }

    float m_LastX;
    float m_LastY;
}
