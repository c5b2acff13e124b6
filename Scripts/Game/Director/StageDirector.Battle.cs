using System.Collections;
using VexelEngine;

// The director's battle flow: the stage start, the waves and their spawns paced by the
// monsters alive, the boss with its minion bursts, the stage clear, the loss and the return to
// the title.
public partial class StageDirector
{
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
            waveNumber = (stage - 1) * GameTables.Kinds.WavesPerStage + 1;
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
        GameKinds kinds = GameTables.Kinds;
        MonsterAtt record = kinds.IsBoss(kind)
                                ? GameTables.GetInstance().GetMonster(waveNumber / kinds.WavesPerBoss)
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
        if (waveNumber % GameTables.Kinds.WavesPerBoss == 0)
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
        boss = SpawnMonster(GameTables.Kinds.BossKind, true);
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
        if (waveNumber % GameTables.Kinds.WavesPerStage == 0)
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
        if (unlockedStages < GameTables.Kinds.stages && currentStage == unlockedStages)
            ++unlockedStages;
        currentStage = 0;
        waveNumber = 0;
        SetState(2);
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
}
