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
// operations. Main thread only.
public class StageDirector : SceneSingleton<StageDirector>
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
        monsterPrefabs = new Object[5];
        for (int i = 0; i < monsterPrefabs.Length; ++i)
            monsterPrefabs[i] = Resources.Load(StageDirectorData.MonsterPrefabPaths[i]);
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

        for (int kind = 0; kind < 4; ++kind)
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

    // Saving runs on quit and when the application goes to the background; the preference
    // store is written out afterwards so that nothing waits for a later flush.
    public virtual void SaveProgressHook()
    {
        SaveProgress();
        PlayerPrefs.Save();
    }

    public virtual void OnApplicationQuit() { SaveProgressHook(); }

    public virtual void OnApplicationPause(bool paused)
    {
        if (paused)
            SaveProgressHook();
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

    // Sound and settings.
    void PlayEffect(AudioClip clip)
    {
        if (!effectsMuted)
            ReplaceableEngineCalls.PlayOneShot(effectSource, clip);
    }

    public virtual void PlayButtonSound() { PlayEffect(buttonClip); }
    public virtual void PlayRecordsSound() { PlayEffect(recordsClip); }
    public virtual void PlayTitleSound() { PlayEffect(titleClip); }
    public virtual void PlayStageSound() { PlayEffect(stageClip); }

    public virtual bool IsMusicMuted() { return m_MusicMuted; }

    public virtual void ToggleMusic()
    {
        m_MusicMuted = !m_MusicMuted;
        ReplaceableEngineCalls.SetMute(musicSource, m_MusicMuted);
    }

    public virtual void ToggleEffects()
    {
        effectsMuted = !effectsMuted;
        if (character != null)
            character.SetMute(effectsMuted);
        foreach (MonsterUnit monster in monsters)
            if (monster != null && monster.gameObject.activeSelf)
                monster.SetMuted(effectsMuted);
    }

    public virtual void ToggleVibration() { vibrationOff = !vibrationOff; }

    public virtual void SetGameSpeed(float speed)
    {
        if (speed == gameSpeed)
            return;
        gameSpeed = speed;
        SceneryBuilder.GetInstance().ApplyGameSpeed();
    }

    // Effects: the first inactive pooled object, or a new one added to the pool.
    static T TakeFree<T>(List<T> pool) where T : Component
    {
        foreach (T item in pool)
            if (item != null && !item.gameObject.activeSelf)
            {
                item.gameObject.SetActive(true);
                return item;
            }
        return null;
    }

    public virtual void ShowStrikeA(Vector3 point)
    {
        StrikeFlipbookA strike = TakeFree(strikePoolA);
        if (strike == null && (strike = NewStrike<StrikeFlipbookA>(strikePrefabA)) != null)
        {
            strikePoolA.Add(strike);
            strike.gameObject.SetActive(true);
        }
        if (strike != null)
            strike.SetLocalPosition(point);
    }

    public virtual void ShowStrikeB(Vector3 point)
    {
        StrikeFlipbookB strike = TakeFree(strikePoolB);
        if (strike == null && (strike = NewStrike<StrikeFlipbookB>(strikePrefabB)) != null)
        {
            strikePoolB.Add(strike);
            strike.gameObject.SetActive(true);
        }
        if (strike != null)
            strike.SetLocalPosition(point);
    }

    public virtual void ShowFloatingText(Vector3 point, int amount, bool highlight)
    {
        FloatingTextEffect text = TakeFree(floatingTexts);
        if (text == null && (text = CreateFloatingText()) != null)
        {
            floatingTexts.Add(text);
            text.gameObject.SetActive(true);
        }
        if (text != null)
            text.Show(point, amount, highlight);
    }

    public virtual void ShowGoldGain(long amount)
    {
        ZoomTextEffect text = TakeFree(goldTexts);
        if (text == null && (text = CreateGoldText()) != null)
        {
            goldTexts.Add(text);
            text.gameObject.SetActive(true);
        }
        if (text != null)
            text.Show(amount);
        // No coin clips means no sound rather than a pick from an empty list.
        if (!effectsMuted && coinClips != null && coinClips.Length > 0)
            ReplaceableEngineCalls.PlayOneShot(coinSource, coinClips[Random.Range(0, coinClips.Length)]);
    }

    // How the damage and gold texts are made: from their prefabs, in the interface's layers.
    public virtual FloatingTextEffect CreateFloatingText() { return FloatingTextEffect.Create(); }
    public virtual ZoomTextEffect CreateGoldText() { return ZoomTextEffect.Create(); }

    // Battle flow.
    public virtual void BeginStage(int stage, bool resume)
    {
        PlayStageSound();
        StartCoroutine(StartStageRoutine(stage, resume));
    }

    public IEnumerator StartStageRoutine(int stage, bool resume)
    {
        InterfaceDirector ui = InterfaceDirector.GetInstance();
        yield return StartCoroutine(ui.CoverRoutine());
        currentStage = stage;
        if (!resume)
            waveNumber = (stage - 1) * StageDirectorData.WavesPerStage + 1;
        gameSpeed = 1.0f;
        touchActivity = 0;
        killCount = 0;
        aliveCount = 0;
        spawningEnabled = true;
        ApplyCharacterStats();
        GameTables tables = GameTables.GetInstance();
        SetWave(tables.GetWave(waveNumber));
        currentSkill = tables.GetSkill(skillLevel);
        currentTouch = tables.GetTouch(touchLevel);
        boss = null;
        if (cameraRoot != null)
            cameraRoot.transform.position = Vector3.zero;
        BattleStatusPanel status = BattleStatusPanel.instance;
        if (status != null)
        {
            status.ShowKills(killCount);
            status.ShowWave(waveNumber);
            status.SetTitleMode(false);
        }
        skillGauge = 0f;
        if (SkillButtonBar.instance != null)
        {
            SkillButtonBar.instance.gameObject.SetActive(true);
            SkillButtonBar.instance.Show(skillGauge, skillGaugeMax);
        }
        if (BattleHudPanel.instance != null)
            BattleHudPanel.instance.combo = 0f;
        SceneryBuilder.GetInstance().ShowBattleScenery();
        if (character != null)
            character.StartBattle();
        SetState(0);
        yield return StartCoroutine(ui.UncoverRoutine());
    }

    public virtual void SetState(int newState)
    {
        state = newState;
        if (newState == 1)
        {
            StartCoroutine(TouchInputRoutine());
            StartWave();
        }
        else if (newState == 2)
        {
            StopAllCoroutines();
            InterfaceDirector.GetInstance().StartCover();
            if (character != null)
                character.PlayStageEnd();
        }
    }

    // The six starting spawns (only the last one chained), the wave timer and the extra spawn.
    void StartWave()
    {
        for (int i = 0; i < 5; ++i)
            StartCoroutine(SpawnRoutine(1.0f + 0.2f * i, false));
        StartCoroutine(SpawnRoutine(4.0f, true));
        StartCoroutine(WaveTimerRoutine());
        StartCoroutine(ExtraSpawnRoutine(StageDirectorData.ExtraSpawnSeconds));
    }

    void SetWave(MonsterWaveAtt wave)
    {
        currentWave = wave;
        if (wave != null)
            m_LastWave = wave;
    }

    // The wave record the spawns read. Past the wave table the last record found stands in
    // (one error per missing wave), or one-hit slots that give nothing when there was none.
    public MonsterWaveAtt SpawnWave()
    {
        if (currentWave != null)
        {
            m_LastWave = currentWave;
            return currentWave;
        }
        if (m_MissingWaveLogged != waveNumber)
        {
            m_MissingWaveLogged = waveNumber;
            Debug.LogError(StageDirectorData.MissingWaveError + waveNumber);
        }
        if (m_LastWave == null)
        {
            m_LastWave = new MonsterWaveAtt();
            for (int i = 0; i < MonsterWaveAtt.SlotCount; ++i)
            {
                m_LastWave.GetSlot(i).hitPoints = 1;
                m_LastWave.GetSlot(i).reward = 0;
            }
        }
        return m_LastWave;
    }

    public virtual MonsterUnit SpawnMonster(int kind, bool elite)
    {
        MonsterAtt record = kind == 4 ? GameTables.GetInstance().GetMonster(waveNumber / StageDirectorData.WavesPerBoss)
                                      : SpawnWave().GetSlot(kind);
        foreach (MonsterUnit monster in monsters)
            if (monster != null && !monster.gameObject.activeSelf && monster.GetKind() == kind)
            {
                monster.gameObject.SetActive(true);
                monster.Spawn(record, elite);
                return monster;
            }
        MonsterUnit fresh = NewMonster(kind);
        fresh.gameObject.SetActive(true);
        fresh.Spawn(record, elite);
        monsters.Add(fresh);
        return fresh;
    }

    // The kind of a wave spawn: the wave's last used slot half the time, else any used slot.
    public int DrawKind()
    {
        int last = SpawnWave().lastUsedSlot;
        return Random.Range(0, 2) == 0 ? last : Random.Range(0, last + 1);
    }

    // The next chained spawn's delay range for the monsters alive; the loss is above LossCount.
    public static void ChainDelay(int alive, out float min, out float max)
    {
        if (alive >= 16) { min = 1.8f; max = 2.2f; }
        else if (alive >= 11) { min = 1.3f; max = 1.7f; }
        else if (alive >= 6) { min = 0.4f; max = 1.0f; }
        else { min = 0.0f; max = 0.4f; }
    }

    public IEnumerator SpawnRoutine(float delay, bool chain)
    {
        yield return new WaitForSeconds(delay);
        ++aliveCount;
        int alive = aliveCount;
        SpawnMonster(DrawKind(), false);
        if (!chain || !spawningEnabled)
            yield break;
        if (alive > StageDirectorData.LossCount)
        {
            Lose();
            yield break;
        }
        float min, max;
        ChainDelay(alive, out min, out max);
        StartCoroutine(SpawnRoutine(Random.Range(min, max), true));
    }

    // Too many monsters: time stands still, the battle's routines end, the notice shows.
    void Lose()
    {
        Time.timeScale = 0.0f;
        StopAllCoroutines();
        ConfirmDialogPanel dialog = InterfaceDirector.GetInstance().stagePanel;
        if (dialog == null)
            dialog = ConfirmDialogPanel.instance;
        if (dialog == null)
            return;
        dialog.gameObject.SetActive(true);
        dialog.Show(StageDirectorData.LossText, StageDirectorData.LossAction, StageDirectorData.LossMode);
    }

    public IEnumerator WaveTimerRoutine()
    {
        yield return new WaitForSeconds(StageDirectorData.WaveSeconds);
        if (waveNumber % StageDirectorData.WavesPerBoss == 0)
        {
            StartCoroutine(BossRoutine());
            yield break;
        }
        ++waveNumber;
        SetWave(GameTables.GetInstance().GetWave(waveNumber));
        StartCoroutine(WaveTimerRoutine());
        StartCoroutine(ExtraSpawnRoutine(StageDirectorData.ExtraSpawnSeconds));
    }

    public IEnumerator ExtraSpawnRoutine(float delay)
    {
        yield return new WaitForSeconds(delay);
        ++aliveCount;
        SpawnMonster(SpawnWave().lastUsedSlot, true);
    }

    public IEnumerator BossRoutine()
    {
        spawningEnabled = false;
        while (aliveCount != 0)
            yield return null;
        ++aliveCount;
        boss = SpawnMonster(4, true);
        yield return StartCoroutine(MinionBurstRoutine(0.7f));
        yield return StartCoroutine(MinionBurstRoutine(0.4f));
        yield return StartCoroutine(MinionBurstRoutine(0.1f));
    }

    public IEnumerator MinionBurstRoutine(float share)
    {
        while (true)
        {
            if (boss == null)
                yield break;
            if (boss.GetHealthShare() < share)
            {
                for (int i = 0; i < 10; ++i)
                    StartCoroutine(SpawnRoutine(0.2f * i, false));
                yield break;
            }
            yield return null;
        }
    }

    public virtual void OnBossDefeated()
    {
        boss = null;
        if (waveNumber % StageDirectorData.WavesPerStage == 0)
            StartCoroutine(StageClearRoutine());
        StartCoroutine(NextWaveRoutine());
    }

    public IEnumerator NextWaveRoutine()
    {
        while (aliveCount != 0)
            yield return null;
        ++waveNumber;
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.ShowWave(waveNumber);
        spawningEnabled = true;
        StartWave();
    }

    public IEnumerator StageClearRoutine()
    {
        while (aliveCount != 0)
            yield return null;
        yield return new WaitForSeconds(StageDirectorData.StageClearSeconds);
        if (unlockedStages < StageDirectorData.LastStage && currentStage == unlockedStages)
            ++unlockedStages;
        currentStage = 0;
        waveNumber = 0;
        SetState(2);
    }

    // Whether the emulated pointer is over a widget of the interface.
    public virtual bool PointerOverWidget() { return UICamera.IsPointerOverUIRoot(); }

    // The monster under the pointer: a 2D ray from the main camera through it.
    public virtual MonsterUnit MonsterUnderPointer()
    {
        Camera main = Camera.main;
        if (main == null)
            return null;
        Ray ray = main.ScreenPointToRay(Input.mousePosition);
        RaycastHit2D hit = Physics2D.Raycast(new Vector2(ray.origin.x, ray.origin.y),
                                             new Vector2(ray.direction.x, ray.direction.y), Mathf.Infinity);
        if (hit.collider == null)
            return null;
        return hit.collider.GetComponent<MonsterUnit>();
    }

    void HitTest()
    {
        MonsterUnit monster = MonsterUnderPointer();
        if (monster != null)
            monster.OnTouched();
    }

    // While the game is paused (time scale 0) touches neither hit nor count: the routine still
    // runs every frame, as frames go on without game time.
    public IEnumerator TouchInputRoutine()
    {
        yield return null;
        bool touched = false;
        int count = Time.timeScale == 0.0f ? 0 : Input.touchCount;
        for (int i = 0; i < count; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase == TouchPhase.Moved)
            {
                if (touchActivity < 2)
                    touched = true;
                if (PointerOverWidget())
                    continue;
                if (touch.deltaPosition.magnitude > StageDirectorData.MoveThresholdPixels)
                    HitTest();
            }
            else if (touch.phase == TouchPhase.Began)
            {
                if (touchActivity < 2)
                    touched = true;
                if (PointerOverWidget())
                    continue;
                HitTest();
            }
        }
        if (touched)
        {
            if (touchActivity <= 0)
            {
                touchActivity = 1;
                StartCoroutine(TouchWindowRoutine(StageDirectorData.TouchWindowSeconds));
            }
            else
            {
                ++touchActivity;
            }
        }
        StartCoroutine(TouchInputRoutine());
    }

    public IEnumerator TouchWindowRoutine(float interval)
    {
        yield return new WaitForSeconds(interval);
        --touchActivity;
        if (touchActivity > 0)
            StartCoroutine(TouchWindowRoutine(interval));
    }

    public virtual void StartReturnToTitle() { StartCoroutine(ReturnToTitleRoutine()); }

    public IEnumerator ReturnToTitleRoutine()
    {
        InterfaceDirector ui = InterfaceDirector.GetInstance();
        while (true)
        {
            if (ui.GetCoverAlpha() == 1.0f)
            {
                ResetToTitle();
                ui.StartUncover();
                yield break;
            }
            yield return null;
        }
    }

    public virtual void ResetToTitle()
    {
        if (cameraRoot != null)
            cameraRoot.transform.position = StageDirectorData.TitlePosition;
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.SetTitleMode(true);
        if (SkillButtonBar.instance != null)
            SkillButtonBar.instance.gameObject.SetActive(false);
        if (BattleHudPanel.instance != null)
            BattleHudPanel.instance.combo = 0f;
        foreach (MonsterUnit monster in monsters)
            if (monster != null && monster.gameObject.activeSelf)
                monster.gameObject.SetActive(false);
        gameSpeed = 1.0f;
        touchActivity = 0;
        killCount = 0;
        aliveCount = 0;
        SaveProgress();
        SceneryBuilder.GetInstance().ShowHomeScenery();
        if (character != null)
            character.ResetToIdle();
    }

    // What the monsters report: a boss beaten, a kill with its gold, and a monster that
    // walked off the field (no kill, no reward; only the count of monsters alive drops).
    public virtual void OnMonsterEscaped()
    {
        if (aliveCount > 0)
            --aliveCount;
    }

    // Progress, levels and prices.
    public virtual void SetCharacterLevel(int level)
    {
        characterLevel = Mathf.Clamp(level, 1, StageDirectorData.MaxCharacterLevel);
        int step = LookStep(characterLevel);
        ApplyCharacterStats();
        if (BattleHudPanel.instance != null)
            BattleHudPanel.instance.ShowLevel(characterLevel);
        if (step == characterLook)
            return;
        characterLook = step;
        ApplyCharacterLook(StageDirectorData.LookPrefix + (step + 1).ToString(CultureInfo.InvariantCulture));
    }

    // The appearance step of a level: 0 for 1 to 25, 1 for 26 to 49, 2 for 50 to 74, 3 for 75 to
    // 98 and 4 for 99, from float arithmetic.
    public static int LookStep(int level)
    {
        return Mathf.FloorToInt((float)(level - 1) / 24.5f);
    }

    // The character takes the named look.
    public virtual void ApplyCharacterLook(string look)
    {
        if (character != null)
            character.SetupSkeleton(look);
    }

    public virtual void RaiseCharacterLevel() { SetCharacterLevel(characterLevel + 1); }
    public virtual void LowerCharacterLevel() { SetCharacterLevel(characterLevel - 1); }

    // The base damage of a hit is drawn from [minDamage, maxDamage).
    public virtual void ApplyCharacterStats()
    {
        CharacterAtt record = GameTables.GetInstance().GetCharacter(characterLevel);
        if (record == null)
            return;
        maxDamage = record.power + 1;
        minDamage = maxDamage * 95 / 100 - 1;
    }

    public int DrawBaseDamage() { return Random.Range(minDamage, maxDamage); }

    public virtual void UpgradeSkill()
    {
        if (skillLevel >= StageDirectorData.MaxSkillLevel)
            return;
        ++skillLevel;
        currentSkill = GameTables.GetInstance().GetSkill(skillLevel);
    }

    public virtual void UpgradeTouch()
    {
        if (touchLevel >= StageDirectorData.MaxTouchLevel)
            return;
        ++touchLevel;
        currentTouch = GameTables.GetInstance().GetTouch(touchLevel);
    }

    // The price of the next level: 0 at the top, the cap when the table has no record for it.
    public virtual long NextCharacterCost()
    {
        if (characterLevel == StageDirectorData.MaxCharacterLevel)
            return 0;
        CharacterAtt next = GameTables.GetInstance().GetCharacter(characterLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    public virtual long NextSkillCost()
    {
        if (skillLevel == StageDirectorData.MaxSkillLevel)
            return 0;
        SkillAtt next = GameTables.GetInstance().GetSkill(skillLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    public virtual long NextTouchCost()
    {
        if (touchLevel == StageDirectorData.MaxTouchLevel)
            return 0;
        TouchAtt next = GameTables.GetInstance().GetTouch(touchLevel + 1);
        return next != null ? next.upgradeCost : StageDirectorData.GoldCap;
    }

    // Rewards: the gauge, the kill count, the monsters alive and the gold up to its cap.
    public virtual void OnMonsterKilled(long reward)
    {
        skillGauge += 2.0f;
        ++killCount;
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.ShowKills(killCount);
        --aliveCount;
        if (SkillButtonBar.instance != null)
            SkillButtonBar.instance.Show(skillGauge, skillGaugeMax);
        // A negative reward pays nothing, and the cap is compared without overflowing.
        if (reward < 0)
        {
            Debug.LogError(StageDirectorData.NegativeRewardError + reward.ToString(CultureInfo.InvariantCulture));
            reward = 0;
        }
        if (reward > StageDirectorData.GoldCap - gold)
        {
            reward = StageDirectorData.GoldCap - gold;
            gold = StageDirectorData.GoldCap;
        }
        else
        {
            gold += reward;
        }
        if (reward > 0)
            ShowGoldGain(reward);
    }

    // Skills. Neither checks the gauge: the skill bar decides when its buttons may be used.
    public virtual void UseSmallSkill()
    {
        if (!vibrationOff)
            StartCoroutine(SmallSkillVibration());
        if (character != null)
            character.UseSkillA();
        skillGauge -= 100.0f;
        ShowSkillGauge();
    }

    public virtual void UseFullSkill()
    {
        if (!vibrationOff)
            StartCoroutine(FullSkillVibration());
        if (character != null)
            character.UseSkillB();
        skillGauge = 0.0f;
        ShowSkillGauge();
    }

    void ShowSkillGauge()
    {
        SkillButtonBar bar = InterfaceDirector.GetInstance().skillBar;
        if (bar != null)
            bar.Show(skillGauge, skillGaugeMax);
    }

    public IEnumerator SmallSkillVibration()
    {
        Vibrate();
        yield return new WaitForSeconds(0.1f);
        Vibrate();
        yield return new WaitForSeconds(0.1f);
        Vibrate();
    }

    public IEnumerator FullSkillVibration()
    {
        yield return new WaitForSeconds(0.6f);
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                yield return new WaitForSeconds(0.1f);
            Vibrate();
        }
    }

    // One vibration of the device. Every vibration of the game goes through here (tests count
    // them by overriding it).
    public virtual void Vibrate() { Handheld.Vibrate(); }

    // The area skill's strike at x: every walking monster farther than the strike radius takes
    // the base damage times the skill's factor, at least 1.
    public virtual void SkillStrike(float x)
    {
        float factor = currentSkill != null ? currentSkill.skillFactor : 1.0f;
        foreach (MonsterUnit monster in monsters.ToArray())
        {
            if (monster == null || !monster.gameObject.activeSelf || monster.IsDying())
                continue;
            if (!(Mathf.Abs(monster.transform.position.x - x) > StageDirectorData.StrikeRadius))
                continue;
            float damage = DrawBaseDamage() * factor;
            if (damage < 1.0f)
                damage = 1.0f;
            monster.TakeHit(damage, false, true);
        }
    }

    // Menu actions behind the confirm dialog.
    public virtual void OnDialogConfirm(int action)
    {
        switch (action)
        {
        case 0:
            InterfaceDirector.GetInstance().StartCover();
            QuitGame();
            break;
        case 1:
            if (Time.timeScale == 0.0f)
                Time.timeScale = 1.0f;
            InterfaceDirector.GetInstance().StartCover();
            SetState(2);
            break;
        case 2:
            if (Spend(NextCharacterCost()))
                RaiseCharacterLevel();
            RefreshAfterPurchase();
            break;
        case 3:
            if (Spend(NextSkillCost()))
                UpgradeSkill();
            RefreshAfterPurchase();
            break;
        case 4:
            if (Spend(NextTouchCost()))
                UpgradeTouch();
            RefreshAfterPurchase();
            break;
        case 5:
            BeginStage(currentStage, true);
            break;
        case 6:
            Time.timeScale = 1.0f;
            SetState(2);
            break;
        }
    }

    // A price that is missing from the tables or above the gold buys nothing, so the gold never
    // goes below 0.
    bool Spend(long price)
    {
        if (price < 0 || price >= StageDirectorData.GoldCap || price > gold)
        {
            Debug.LogWarning(StageDirectorData.RefusedPurchaseWarning + price.ToString(CultureInfo.InvariantCulture));
            return false;
        }
        gold -= price;
        return true;
    }

    void RefreshAfterPurchase()
    {
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.SyncGold();
        if (UpgradeListPanel.instance != null)
            UpgradeListPanel.instance.Refresh();
    }

    public virtual void OnDialogCancel(int action)
    {
        // Cancelling the dialog that offered to go on with a stage starts it afresh.
        if (action == 5)
            BeginStage(currentStage, false);
    }

    public virtual void QuitGame()
    {
        Time.timeScale = 1.0f;
        StartCoroutine(QuitRoutine());
    }

    public IEnumerator QuitRoutine()
    {
        yield return new WaitForSeconds(1.0f);
        QuitApplication();
    }

    public virtual void QuitApplication() { Application.Quit(); }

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

    // Saving and loading the eight progress values through the save store.
    public virtual void SaveProgress()
    {
        SaveStore.SetString(StageDirectorData.GoldKey, gold.ToString(CultureInfo.InvariantCulture));
        SaveStore.SetInt(StageDirectorData.CharacterLevelKey, characterLevel);
        SaveStore.SetInt(StageDirectorData.SkillLevelKey, skillLevel);
        SaveStore.SetInt(StageDirectorData.TouchLevelKey, touchLevel);
        SaveStore.SetInt(StageDirectorData.UnlockedStagesKey, unlockedStages);
        SaveStore.SetInt(StageDirectorData.CurrentStageKey, currentStage);
        SaveStore.SetInt(StageDirectorData.WaveNumberKey, waveNumber);
        SaveStore.SetInt(StageDirectorData.SoundFlagsKey, SoundFlags());
    }

    public int SoundFlags()
    {
        int flags = 0;
        if (!IsMusicMuted())
            flags |= StageDirectorData.MusicFlag;
        if (!effectsMuted)
            flags |= StageDirectorData.EffectsFlag;
        if (!vibrationOff)
            flags |= StageDirectorData.VibrationFlag;
        return flags;
    }

    // Every value is kept within its range, so an entry from an older or a broken save cannot
    // leave a level without its table record.
    public virtual void LoadProgress()
    {
        gold = ParseGold(SaveStore.GetString(StageDirectorData.GoldKey, StageDirectorData.DefaultGoldText));
        if (BattleStatusPanel.instance != null)
            BattleStatusPanel.instance.SyncGold();
        SetCharacterLevel(SaveStore.GetInt(StageDirectorData.CharacterLevelKey, 1));
        skillLevel = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.SkillLevelKey, 1), 1, StageDirectorData.MaxSkillLevel);
        touchLevel = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.TouchLevelKey, 1), 1, StageDirectorData.MaxTouchLevel);
        unlockedStages = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.UnlockedStagesKey, 1), 1, StageDirectorData.LastStage);
        currentStage = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.CurrentStageKey, 0), 0, StageDirectorData.LastStage);
        waveNumber = Mathf.Clamp(SaveStore.GetInt(StageDirectorData.WaveNumberKey, 0), 0, StageDirectorData.LastWave);
        ApplySoundFlags(SaveStore.GetInt(StageDirectorData.SoundFlagsKey, StageDirectorData.AllSoundFlags));
    }

    public void ApplySoundFlags(int flags)
    {
        m_MusicMuted = (flags & StageDirectorData.MusicFlag) == 0;
        ReplaceableEngineCalls.SetMute(musicSource, m_MusicMuted);
        effectsMuted = (flags & StageDirectorData.EffectsFlag) == 0;
        vibrationOff = (flags & StageDirectorData.VibrationFlag) == 0;
    }

    // Decimal text in the invariant culture, within 0 and the cap; anything else is 0.
    public static long ParseGold(string text)
    {
        long value;
        if (!long.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out value))
        {
            Debug.LogError(StageDirectorData.BadGoldError + text);
            return 0;
        }
        return value > StageDirectorData.GoldCap ? StageDirectorData.GoldCap : value;
    }
}
