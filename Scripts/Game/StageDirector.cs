using System.Collections.Generic;
using VexelEngine;

// The game's one controller: the player's progress, the battle state, the pools of monsters
// and effects, the sound sources and settings. The actors, the scenery and the screens read its
// fields through the singleton and call its operations. So far it holds its data and the
// operations' final signatures; their bodies come with the battle flow, the progress and the
// screens.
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
    // The strike, damage-text and gold-text pools; their effect types come with the effects.
    public List<MonoBehaviour> strikePoolA = new List<MonoBehaviour>();
    public List<MonoBehaviour> strikePoolB = new List<MonoBehaviour>();
    public List<MonoBehaviour> floatingTexts = new List<MonoBehaviour>();
    public List<MonoBehaviour> goldTexts = new List<MonoBehaviour>();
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

    public Sprite[] GetEffectFramesA() { return effectFramesA; }
    public Sprite[] GetEffectFramesB() { return effectFramesB; }

    // Life cycle.
    public virtual void Awake() { ApplyPlatformSettings(); }
    public virtual void ApplyPlatformSettings()
    {
        gameSpeed = 1.0f;
        currentWave = null;
        currentSkill = null;
        currentTouch = null;
    }
    public virtual void Initialize() { }
    public override void Init() { Initialize(); }
    public virtual void SaveProgressHook() { }

    // Sound and settings.
    public virtual void PlayButtonSound() { }
    public virtual void PlayRecordsSound() { }
    public virtual void PlayTitleSound() { }
    public virtual void PlayStageSound() { }
    public virtual bool IsMusicMuted() { return false; }
    public virtual void ToggleMusic() { }
    public virtual void ToggleEffects() { }
    public virtual void ToggleVibration() { }
    public virtual void SetGameSpeed(float speed) { }

    // Effects.
    public virtual void ShowStrikeA(Vector3 point) { }
    public virtual void ShowStrikeB(Vector3 point) { }
    public virtual void ShowFloatingText(Vector3 point, int amount, bool highlight) { }
    public virtual void ShowGoldGain(long amount) { }

    // Battle flow.
    public virtual void SetState(int newState) { state = newState; }
    public virtual void ResetToTitle() { }
    public virtual void StartReturnToTitle() { }
    public virtual void SpawnMonster() { }
    public virtual void SkillStrike(float x) { }

    // What the monsters report: a boss beaten, a kill with its gold, and a monster that
    // walked off the field (no kill, no reward; only the count of monsters alive drops).
    public virtual void OnBossDefeated() { }
    public virtual void OnMonsterKilled(long reward) { }
    public virtual void OnMonsterEscaped()
    {
        if (aliveCount > 0)
            --aliveCount;
    }

    // Progress, rewards, skills and menu actions.
    public virtual void LoadProgress() { }
    public virtual void SaveProgress() { }
    public virtual void SetCharacterLevel(int level) { }
    public virtual void RaiseCharacterLevel() { }
    public virtual void LowerCharacterLevel() { }
    public virtual void UseSmallSkill() { }
    public virtual void UseFullSkill() { }
    public virtual void OnDialogConfirm(int action) { }
    public virtual void OnDialogCancel(int action) { }
}
