using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexelEngine;

// The game's one controller: the player's progress, the battle state, the pools of monsters
// and effects, the sound sources and settings, and the battle flow (stage start, the touch
// loop, the spawn chain paced by the monsters alive, 120-second waves, the boss with its
// minion bursts, the stage clear, the loss and the return to the title). Everything of the
// battle runs as coroutines of this behaviour, so stopping them all ends the battle at once.
// The actors, the scenery and the screens read its fields through the singleton and call its
// operations. Main thread only. This file holds its state, its start-up, the back key and
// the walks from the title to the menus; each other job has a file of its own
// (StageDirector.Progress, .Battle, .Touch, .Economy, .Sounds, .Effects).
public partial class StageDirector : SceneSingleton<StageDirector>
{
    public AudioSource musicSource;
    public AudioSource coinSource;
    public AudioClip[] coinClips;
    public AudioSource effectSource;
    public AudioClip buttonClip;
    public AudioClip recordsClip;
    public AudioClip titleClip;
    public AudioClip stageClip;
    public GameObject cameraRoot;
    public CharacterUnit character;
    public List<MonsterUnit> monsters = new List<MonsterUnit>();
    public MonsterUnit boss;
    public Sprite[] effectFramesA;
    public Sprite[] effectFramesB;
    public List<StrikeFlipbookA> strikePoolA = new List<StrikeFlipbookA>();
    public List<StrikeFlipbookB> strikePoolB = new List<StrikeFlipbookB>();
    // The damage-text and gold-text pools, made through CreateFloatingText and CreateGoldText.
    public List<FloatingTextEffect> floatingTexts = new List<FloatingTextEffect>();
    public List<ZoomTextEffect> goldTexts = new List<ZoomTextEffect>();
    public Object strikePrefabA;
    public Object strikePrefabB;
    public Object[] monsterPrefabs = new Object[5];
    public MonsterWaveAtt currentWave;
    public SkillAtt currentSkill;
    public TouchAtt currentTouch;
    public AudioClip m_HitClip;
    public float skillGaugeMax;
    public float skillGauge;
    public int killCount;
    public int aliveCount;
    public bool spawningEnabled;
    public float m_GameSpeed;
    public bool m_EffectsMuted;
    public bool m_VibrationOff;
    public int m_State;
    public int m_SkillLevel = 1;
    public int m_TouchLevel = 1;
    public int m_CharacterLevel = 1;
    public int m_CharacterLook = 1;
    public long m_Gold;
    public int m_MaxDamage;
    public int m_MinDamage;
    public int m_TouchActivity;
    public int m_UnlockedStages = 1;
    public int m_CurrentStage;
    public int m_WaveNumber;

    public StageDirector()
    {
        skillGaugeMax = 200.0f;
        spawningEnabled = true;
    }

    public AudioClip hitClip { get { return m_HitClip; } set { m_HitClip = value; } }
    public float gameSpeed { get { return m_GameSpeed; } set { m_GameSpeed = value; } }
    public bool effectsMuted { get { return m_EffectsMuted; } set { m_EffectsMuted = value; } }
    public bool vibrationOff { get { return m_VibrationOff; } set { m_VibrationOff = value; } }
    public int state { get { return m_State; } set { m_State = value; } }
    public int skillLevel { get { return m_SkillLevel; } set { m_SkillLevel = value; } }
    public int touchLevel { get { return m_TouchLevel; } set { m_TouchLevel = value; } }
    public int characterLevel { get { return m_CharacterLevel; } set { m_CharacterLevel = value; } }
    public int characterLook { get { return m_CharacterLook; } set { m_CharacterLook = value; } }
    public long gold { get { return m_Gold; } set { m_Gold = value; } }
    public int maxDamage { get { return m_MaxDamage; } set { m_MaxDamage = value; } }
    public int minDamage { get { return m_MinDamage; } set { m_MinDamage = value; } }
    public int touchActivity { get { return m_TouchActivity; } set { m_TouchActivity = value; } }
    public int unlockedStages { get { return m_UnlockedStages; } set { m_UnlockedStages = value; } }
    public int currentStage { get { return m_CurrentStage; } set { m_CurrentStage = value; } }
    public int waveNumber { get { return m_WaveNumber; } set { m_WaveNumber = value; } }

    // The last wave record that was not missing: what the spawns use past the wave table.
    MonsterWaveAtt m_LastWave;
    int m_MissingWaveLogged = -1;
    bool m_MusicMuted;

    public Sprite[] GetEffectFramesA() { return effectFramesA; }
    public Sprite[] GetEffectFramesB() { return effectFramesB; }

    // Life cycle.
    public virtual void Awake() { ApplyPlatformSettings(); }

    public virtual void ApplyPlatformSettings()
    {
        if ((int)Application.platform == 8)
            Application.targetFrameRate = 60;
        gameSpeed = 1.0f;
        currentWave = null;
        currentSkill = null;
        currentTouch = null;
    }

    public override void Init() { Initialize(); }

    public virtual void Initialize()
    {
        // The balance tables and the screens first: the pools and the title state use them.
        GameTables.GetInstance();
        InterfaceDirector.GetInstance();

        Screen.sleepTimeout = -1;
        Camera main = Camera.main;
        if (main != null && main.transform.parent != null)
            cameraRoot = main.transform.parent.gameObject;

        musicSource = gameObject.AddComponent<AudioSource>();
        AudioClip music = LoadClip(StageDirectorData.MusicPath);
        if (musicSource != null)
        {
            musicSource.panLevel = 0.0f;
            musicSource.clip = music;
            musicSource.loop = true;
        }
        hitClip = LoadClip(StageDirectorData.HitSoundPath);
        coinSource = NewEffectSource();
        effectSource = NewEffectSource();
        coinClips = Resources.LoadAll<AudioClip>(StageDirectorData.CoinSoundsFolder) ?? new AudioClip[0];
        buttonClip = LoadClip(StageDirectorData.ButtonSoundPath);
        recordsClip = LoadClip(StageDirectorData.RecordsSoundPath);
        titleClip = LoadClip(StageDirectorData.TitleSoundPath);
        stageClip = LoadClip(StageDirectorData.StageSoundPath);

        effectsMuted = false;
        vibrationOff = false;
        state = 0;
        skillLevel = 1;
        touchLevel = 1;
        characterLevel = 1;
        characterLook = 1;
        gold = 0;
        unlockedStages = 1;
        currentStage = 0;
        waveNumber = 0;
        touchActivity = 0;

        strikePrefabA = Resources.Load(StageDirectorData.StrikePrefabAPath);
        strikePrefabB = Resources.Load(StageDirectorData.StrikePrefabBPath);
        GameObject hero = (GameObject)Object.Instantiate(Resources.Load(StageDirectorData.CharacterPrefabPath));
        character = hero.GetComponent<CharacterUnit>();
        GameKinds kinds = GameTables.Kinds;
        monsterPrefabs = new Object[kinds.names.Count];
        for (int i = 0; i < monsterPrefabs.Length; ++i)
            monsterPrefabs[i] = Resources.Load(kinds.PrefabPath(i));
        effectFramesA = Resources.LoadAll<Sprite>(StageDirectorData.EffectFramesAFolder);
        effectFramesB = Resources.LoadAll<Sprite>(StageDirectorData.EffectFramesBFolder);

        monsters = new List<MonsterUnit>();
        strikePoolA = new List<StrikeFlipbookA>();
        strikePoolB = new List<StrikeFlipbookB>();
        floatingTexts = new List<FloatingTextEffect>();
        goldTexts = new List<ZoomTextEffect>();
        boss = null;
        if (BattleHudPanel.instance != null)
            BattleHudPanel.instance.ShowLevel(characterLevel);

        for (int kind = 0; kind < kinds.BossKind; ++kind)
            for (int i = 0; i < StageDirectorData.PooledPerKind; ++i)
            {
                MonsterUnit monster = NewMonster(kind);
                monsters.Add(monster);
                monster.gameObject.SetActive(false);
            }
        for (int i = 0; i < StageDirectorData.PooledTexts; ++i)
            Pool(floatingTexts, CreateFloatingText());
        for (int i = 0; i < StageDirectorData.PooledTexts; ++i)
            Pool(goldTexts, CreateGoldText());
        for (int i = 0; i < StageDirectorData.PooledTexts; ++i)
            Pool(strikePoolA, NewStrike<StrikeFlipbookA>(strikePrefabA));

        LoadProgress();
        if (musicSource != null)
            musicSource.Play();
        ResetToTitle();
    }

    static AudioClip LoadClip(string path)
    {
        return Resources.Load(path, typeof(AudioClip)) as AudioClip;
    }

    AudioSource NewEffectSource()
    {
        AudioSource source = gameObject.AddComponent<AudioSource>();
        if (source != null)
        {
            source.playOnAwake = false;
            source.panLevel = 0.0f;
        }
        return source;
    }

    static void Pool<T>(List<T> pool, T item) where T : Component
    {
        if (item == null)
            return;
        pool.Add(item);
        item.gameObject.SetActive(false);
    }

    MonsterUnit NewMonster(int kind)
    {
        GameObject copy = (GameObject)Object.Instantiate(monsterPrefabs[kind]);
        MonsterUnit monster = copy.GetComponent<MonsterUnit>();
        monster.SetKind(kind);
        return monster;
    }

    static T NewStrike<T>(Object prefab) where T : Component
    {
        if (prefab == null)
            return null;
        GameObject copy = Object.Instantiate(prefab) as GameObject;
        return copy != null ? copy.GetComponent<T>() : null;
    }

    public virtual void Update()
    {
        if (Input.GetKeyDown((KeyCode)StageDirectorData.BackKey))
            OnBackKey();
        BattleHudPanel hud = BattleHudPanel.instance;
        if (state == 1 && hud != null && hud.combo == StageDirectorData.FullCombo && touchActivity > 0)
        {
            skillGauge += Time.deltaTime;
            if (SkillButtonBar.instance != null)
                SkillButtonBar.instance.Show(skillGauge, skillGaugeMax);
        }
    }

    // The back key closes the topmost of the options, the open home menu (the upgrade list or the
    // stage select) and the dialog, in that order, or opens the options when none is open.
    public virtual void OnBackKey()
    {
        InterfaceDirector ui = InterfaceDirector.GetInstance();
        OptionsPanel options = ui.optionsPanel;
        ConfirmDialogPanel dialog = ui.stagePanel;
        if (IsOpen(options))
        {
            options.gameObject.SetActive(false);
        }
        else if (IsOpen(ui.menuPanelA))
        {
            ui.menuPanelA.gameObject.SetActive(false);
        }
        else if (IsOpen(ui.menuPanelB))
        {
            ui.menuPanelB.gameObject.SetActive(false);
        }
        else if (IsOpen(dialog))
        {
            if (dialog.mode == 1)
                OnDialogConfirm(dialog.action);
            else
                OnDialogCancel(dialog.action);
            dialog.gameObject.SetActive(false);
        }
        else if (options != null)
        {
            options.gameObject.SetActive(true);
            options.Refresh();
        }
    }

    static bool IsOpen(Component panel)
    {
        return panel != null && panel.gameObject.activeSelf;
    }

    // Screen transitions from the title: the character walks, then the menu opens. Stopping
    // every routine of the director stops the one that asks for it as well, so the walk and
    // the menu follow in a routine started afterwards.
    public virtual IEnumerator OpenRecordsRoutine()
    {
        StopAllCoroutines();
        StartCoroutine(OpenAfterWalk(true));
        yield break;
    }

    public virtual IEnumerator OpenTitleRoutine()
    {
        StopAllCoroutines();
        StartCoroutine(OpenAfterWalk(false));
        yield break;
    }

    // Left to the upgrade list with the variant home prop, or right to the stage select.
    IEnumerator OpenAfterWalk(bool records)
    {
        yield return StartCoroutine(WalkCharacter(records));
        InterfaceDirector ui = InterfaceDirector.GetInstance();
        if (records)
        {
            SceneryBuilder.GetInstance().SetHomePropVariant(true);
            UpgradeListPanel list = ui.menuPanelA;
            if (list != null)
            {
                list.gameObject.SetActive(true);
                list.Refresh();
            }
            PlayRecordsSound();
        }
        else
        {
            StageSelectPanel select = ui.menuPanelB;
            if (select != null)
                select.gameObject.SetActive(true);
            PlayTitleSound();
        }
    }

    // The character's walk on the home scenery, to the left or to the right.
    public virtual IEnumerator WalkCharacter(bool left)
    {
        if (character == null)
            return NoWalk();
        return left ? character.WalkLeft() : character.WalkRight();
    }

    static IEnumerator NoWalk() { yield break; }
}
