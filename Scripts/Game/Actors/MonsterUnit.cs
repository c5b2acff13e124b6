using System.Collections;
using System.Collections.Generic;
using Rig;
using VexelEngine;

// One monster of the battle: pooled by the director, set up once for its kind, spawned again
// and again while inactive. It walks left from x = 700 towards the character, is damaged by
// touches and by hits, recoils, and dies walking off or tumbling away.
public class MonsterUnit : RigActorBase
{
    public const string SoundPrefix = "Sounds/Monsters/";
    public const string SoundSeparator = "_";
    public const string HitSuffix = "hit";
    public const string DeathSuffix = "death";
    public const string Idle = "idle";
    public const string Hit = HitSuffix;
    public const string DeathA = "death_walk";
    public const string DeathB = "death_tumble";
    public static readonly string[] Skins = { "skin_0", "skin_1", "skin_2" };
    internal const string NoClipsWarning = "No sound clips at ";
    internal const string NullRecordError = "Spawned without a record: using one hit point and no reward";

    public const float SpawnX = 700;
    public const float EscapeX = -800;
    public const float WalkSpeed = 512;
    public const float RecoilSpeed = 1000;
    public const int MonsterLayer = 12;

    // The paths already warned about, so an empty folder is named once.
    static readonly HashSet<string> s_WarnedPaths = new HashSet<string>();

    public MonsterAtt record;
    public TargetGaugeEffect gauge;
    public string kindName;
    public AudioSource voiceSource;
    public AudioClip[] hitClips = new AudioClip[0];
    public AudioClip[] deathClips = new AudioClip[0];
    public AudioSource touchSource;
    public Vector3 position;
    public float health;
    public float maxHealth;
    public bool elite;
    public Vector3 tumbleTarget;
    public int state;
    public int kind;
    public Vector3 tumbleStart;
    public Vector3 tumbleVelocity;
    public float tumbleGravity;
    public float tumbleTime;
    public float baseScale;
    public bool muted;

    public MonsterUnit()
    {
        baseScale = 1.0f;
    }

    public override void Awake()
    {
        base.Awake();
        record = null;
        gauge = TargetGaugeEffect.Create(gameObject);
        voiceSource = gameObject.AddComponent<AudioSource>();
        touchSource = gameObject.AddComponent<AudioSource>();
    }

    public override void Start()
    {
    }

    public void SetKind(int k)
    {
        kind = k;
        kindName = GameTables.Kinds.SoundName(k);
        string prefix = SoundPrefix + kindName + SoundSeparator;
        hitClips = LoadClips(prefix + HitSuffix);
        deathClips = LoadClips(prefix + DeathSuffix);
    }

    public bool IsBoss() { return GameTables.Kinds.IsBoss(kind); }

    public int GetKind()
    {
        return kind;
    }

    // Every sound clip under the path; none (with one warning naming the path) when empty.
    public static AudioClip[] LoadClips(string path)
    {
        Object[] found = Resources.LoadAll(path, typeof(AudioClip));
        List<AudioClip> clips = new List<AudioClip>();
        if (found != null)
            foreach (Object item in found)
            {
                AudioClip clip = item as AudioClip;
                if (clip != null)
                    clips.Add(clip);
            }
        if (clips.Count == 0 && s_WarnedPaths.Add(path))
            Debug.LogWarning(NoClipsWarning + path);
        return clips.ToArray();
    }

    public void SetMuted(bool value)
    {
        muted = value;
        ReplaceableEngineCalls.SetMute(voiceSource, value);
        ReplaceableEngineCalls.SetMute(touchSource, value);
    }

    public void Spawn(MonsterAtt r, bool isElite)
    {
        StageDirector director = StageDirector.GetInstance();
        if (r == null)
        {
            Debug.LogError(NullRecordError);
            r = new MonsterAtt(1, 0);
        }
        SetMuted(director.effectsMuted);
        elite = isElite;
        record = r;
        position.x = SpawnX;
        if (skeletonAnimation != null)
            skeletonAnimation.transform.localPosition = Vector3.zero;

        int wave = director.waveNumber;
        int stage = director.currentStage;
        int variant;
        GameKinds kinds = GameTables.Kinds;
        int waveInStage = wave - (stage - 1) * kinds.WavesPerStage;
        if (IsBoss())
        {
            position.y = -130;
            baseScale = 1.5f;
            maxHealth = r.hitPoints;
            variant = waveInStage / kinds.WavesPerBoss - 1;
        }
        else if (elite)
        {
            position.y = -130;
            baseScale = 1.4f;
            maxHealth = 3.0f * r.hitPoints;
            variant = waveInStage / kinds.WavesPerBoss;
        }
        else
        {
            position.y = Random.Range(-230.0f, -30.0f);
            baseScale = kind == 0 ? Random.Range(0.7f, 1.0f) : 1.0f;
            maxHealth = r.hitPoints;
            variant = Random.Range(0, 3);
        }
        transform.localScale = new Vector3(baseScale, baseScale, 1);
        position.z = (position.y + 130) / 100;
        health = maxHealth;
        position = Place(position);
        gameObject.layer = MonsterLayer;
        if (transform.childCount > 0)
            transform.GetChild(0).gameObject.SetActive(true);
        if (skeletonAnimation != null)
        {
            if (variant >= 0 && variant < Skins.Length)
                skeletonAnimation.startSkinName = Skins[variant];
            skeletonAnimation.Initialize();
        }
        ComputeSize();
        state = 0;
        if (skeletonAnimation != null && skeletonAnimation.animationState != null)
        {
            PlayAnimation(0, Idle, true);
            skeletonAnimation.animationState.Ended += OnTrackEnd;
        }
        if (gauge != null)
            gauge.Fill();
    }

    public bool IsDying()
    {
        return state == 5 || state == 6;
    }

    public bool IsWalking()
    {
        return state == 0;
    }

    public float GetHealthShare()
    {
        if (health < 0 || maxHealth <= 0)
            return 0;
        return health / maxHealth;
    }

    public void OnEnable()
    {
        if (gauge != null)
            gauge.gameObject.SetActive(true);
    }

    public void OnDisable()
    {
        if (gauge != null)
            gauge.gameObject.SetActive(false);
    }

    public void Update()
    {
        float dt = Time.deltaTime;
        if (state == 0 || state == 1 || state == 4)
        {
            position.x -= dt * WalkSpeed * StageDirector.GetInstance().gameSpeed;
            if (position.x < EscapeX)
            {
                gameObject.SetActive(false);
                StageDirector.GetInstance().OnMonsterEscaped();
            }
        }
        if (state == 2)
        {
            if (activeTracks[1] == null)
                state = 0;
            position.x += dt * RecoilSpeed;
        }
        if (state == 3)
            position.x += dt * RecoilSpeed;
        if (state == 5)
        {
            position.x -= dt * WalkSpeed * StageDirector.GetInstance().gameSpeed;
            if (activeTracks[1] == null)
                gameObject.SetActive(false);
        }
        if (state == 6)
        {
            tumbleTime += dt;
            float t = tumbleTime;
            Vector3 v = tumbleVelocity;
            float rise = v.y * t - 0.5f * tumbleGravity * t * t;
            float depth = v.z * t / 387.5f;
            position = new Vector3(tumbleStart.x + v.x * t, tumbleStart.y + 2 * rise, tumbleStart.z + depth);
            float s = baseScale * (1 - depth);
            transform.localScale = new Vector3(s, s, 1);
            transform.Rotate(0, 0, -600 * dt);
            if (tumbleTime > 0.6f)
                gameObject.SetActive(false);
        }
        transform.position = position;
    }

    public void StartDeath()
    {
        if (Random.Range(0, 5) == 0 || IsBoss())
        {
            state = 5;
            PlayAnimation(1, DeathA, false);
        }
        else
        {
            state = 6;
            PlayAnimation(1, DeathB, false);
        }
        float a = Random.Range(-1.4f, 1.4f);
        Vector3 offset = new Vector3(0, height / 2, 0);
        transform.localPosition += offset;
        if (skeletonAnimation != null)
            skeletonAnimation.transform.localPosition -= offset;
        tumbleStart = transform.position;
        tumbleTarget = tumbleStart;
        tumbleTarget.x += 1500 * Mathf.Cos(a);
        tumbleTarget.z += 1500 * Mathf.Sin(a);
        tumbleGravity = 4444.4443f;
        tumbleVelocity = new Vector3((tumbleTarget.x - tumbleStart.x) / 0.6f, 1333.3333f,
                                     (tumbleTarget.z - tumbleStart.z) / 0.6f);
        tumbleTime = 0;
    }

    public void Die()
    {
        PlayRandom(voiceSource, deathClips);
        StartDeath();
        if (state == 6 && groundChild != null)
            groundChild.SetActive(false);
        StageDirector director = StageDirector.GetInstance();
        if (IsBoss())
            director.OnBossDefeated();
        int n = record.reward + 1;
        if (elite)
            n *= 2;
        int gold = Random.Range((95 * n) / 100 - 1, n);
        if (gold < 0)
            gold = 0;
        director.OnMonsterKilled(gold);
    }

    static void PlayRandom(AudioSource source, AudioClip[] clips)
    {
        if (clips == null || clips.Length == 0)
            return;
        ReplaceableEngineCalls.PlayOneShot(source, clips[Random.Range(0, clips.Length)]);
    }

    public void OnTouched()
    {
        if (state != 0 || health <= 0)
            return;
        StageDirector director = StageDirector.GetInstance();
        float factor = director.currentTouch != null ? director.currentTouch.touchFactor : 1.0f;
        float damage = Random.Range(director.minDamage, director.maxDamage) * factor;
        if (damage < 1)
            damage = 1;
        health -= damage;
        if (health <= 0)
        {
            health = 0;
            Die();
        }
        else if (!IsBoss())
            StartCoroutine(TouchPush());
        ReplaceableEngineCalls.PlayOneShot(touchSource, director.hitClip);
        Vector3 point = transform.position;
        Camera main = Camera.main;
        if (main != null)
            point = main.ScreenToWorldPoint(Input.mousePosition);
        point.z = transform.position.z - 0.0001f;
        if (gauge != null)
            gauge.Refresh();
        director.ShowFloatingText(point, Mathf.FloorToInt(damage), true);
        director.ShowStrikeA(point);
    }

    public void TakeHit(float damage, bool highlight, bool noReaction)
    {
        health -= damage;
        if (health <= 0)
        {
            health = 0;
            if (state == 0)
                Die();
        }
        else if (!noReaction)
            StartCoroutine(HitReaction());
        if (gauge != null)
            gauge.Refresh();
        Vector3 world = transform.position;
        Vector3 point = new Vector3(world.x - width / 2, world.y + height / 2, world.z - 0.0001f);
        StageDirector director = StageDirector.GetInstance();
        director.ShowFloatingText(point, Mathf.FloorToInt(damage), highlight);
        director.ShowStrikeA(point);
    }

    public IEnumerator HitReaction()
    {
        state = 1;
        PlayRandom(voiceSource, hitClips);
        yield return new WaitForSeconds(0.05f);
        PlayAnimation(1, Hit, false);
        state = 2;
    }

    public IEnumerator TouchPush()
    {
        state = 3;
        yield return new WaitForSeconds(0.03f);
        if (state == 3)
        {
            state = 4;
            yield return new WaitForSeconds(0.02f);
            if (state == 4)
                state = 0;
        }
    }
}
