using System.Collections;
using Rig;
using AnimationState = Rig.AnimationState;
using VexelEngine;

// The player character: stands at the left of the field, hits every walking monster that
// enters its trigger circle, plays the two skills, shows two flip-book overlays locked to its
// animations, blinks, plays step and cue sounds from animation events and walks on the home
// scenery.
public class CharacterUnit : RigActorBase
{
    public const string Idle = MonsterUnit.Idle;
    public const string Run = "run";
    public const string Intro = "intro";
    public const string SkillA = "skill_a";
    public const string SkillB = "skill_b";
    public const string End = "end";
    public const string Walk = "walk";
    public const string StepEvent = "step";
    public const string CueEvent = "cue";
    public const string BurstEvent = SkillB;
    public const string BlinkSlot = "blink";
    public const string DefaultSkin = RigKeys.DefaultSet;
    public const string OverlayAText = "overlay_a";
    public const string OverlayBText = "overlay_b";
    public const string OverlaySheetAPath = "Effects/RunOverlay";
    public const string OverlaySheetBPrefix = "Effects/SkillOverlay";
    public const string BurstPrefabPath = "Effects/Burst";
    public const string BurstClipPath = "Sounds/Character/burst";
    public const string SkillAClipPath = "Sounds/Character/skill_a";
    public const string SkillBClipPath = "Sounds/Character/skill_b";
    public const string StepClipsPath = "Sounds/Character/steps";
    public const string CueClipPath = "Sounds/Character/cue";
    public const float SkillARadius = 400;
    public const float TriggerRadius = 230;
    public const int BurstCount = 7;
    public const int CharacterLayer = 11;
    internal const string NoBurstPrefabError = "No burst prefab at " + BurstPrefabPath + ": using empty objects";

    public static readonly float[] HitBonusSteps = { 0.1f, 0.2f, 0.5f };

    public SpriteRenderer overlayA;
    public SpriteRenderer overlayB;
    public Sprite[] overlaySheetA = new Sprite[0];
    public Sprite[] overlaySheetB = new Sprite[0];
    public GameObject[] burstPool = new GameObject[0];
    public AudioSource voiceSource;
    public AudioClip burstClip;
    public AudioClip skillAClip;
    public AudioSource skillBSource;
    public AudioClip skillBClip;
    public AudioSource stepSource;
    public AudioClip[] stepClips = new AudioClip[0];
    public AudioSource cueSource;
    public AudioClip cueClip;
    public Collider2D trigger;
    public string currentAnimation = Idle;
    public float triggerRadius = TriggerRadius;

    public override void Awake()
    {
        base.Awake();
        Transform own = transform;
        for (int i = 0; i < own.childCount; ++i)
        {
            GameObject child = own.GetChild(i).gameObject;
            if (child.name.IndexOf(OverlayAText, System.StringComparison.Ordinal) >= 0)
                overlayA = child.GetComponent<SpriteRenderer>();
            if (child.name.IndexOf(OverlayBText, System.StringComparison.Ordinal) >= 0)
                overlayB = child.GetComponent<SpriteRenderer>();
        }
        overlaySheetA = LoadSprites(OverlaySheetAPath);
        LoadOverlaySheetB();
        trigger = GetComponent<Collider2D>();

        burstPool = new GameObject[System.Math.Max(BurstCount, overlaySheetA.Length)];
        Object prefab = Resources.Load(BurstPrefabPath);
        if (prefab == null)
            Debug.LogError(NoBurstPrefabError);
        for (int i = 0; i < burstPool.Length; ++i)
        {
            GameObject copy = prefab != null ? (GameObject)Instantiate(prefab) : new GameObject("burst");
            copy.SetActive(false);
            burstPool[i] = copy;
        }

        voiceSource = gameObject.AddComponent<AudioSource>();
        burstClip = Resources.Load(BurstClipPath, typeof(AudioClip)) as AudioClip;
        skillAClip = Resources.Load(SkillAClipPath, typeof(AudioClip)) as AudioClip;
        skillBSource = gameObject.AddComponent<AudioSource>();
        skillBClip = Resources.Load(SkillBClipPath, typeof(AudioClip)) as AudioClip;
        stepSource = gameObject.AddComponent<AudioSource>();
        stepClips = MonsterUnit.LoadClips(StepClipsPath);
        cueSource = gameObject.AddComponent<AudioSource>();
        cueClip = Resources.Load(CueClipPath, typeof(AudioClip)) as AudioClip;
        currentAnimation = Idle;
        SetupSkeleton(DefaultSkin);
        gameObject.layer = CharacterLayer;
    }

    static Sprite[] LoadSprites(string path)
    {
        Object[] found = Resources.LoadAll(path, typeof(Sprite));
        if (found == null)
            return new Sprite[0];
        System.Collections.Generic.List<Sprite> sprites = new System.Collections.Generic.List<Sprite>();
        foreach (Object item in found)
            if (item is Sprite)
                sprites.Add((Sprite)item);
        return sprites.ToArray();
    }

    // An overlay that is missing shows nothing.
    static void ShowOverlay(SpriteRenderer overlay, Sprite sprite)
    {
        if (overlay != null)
            overlay.sprite = sprite;
    }

    public void LoadOverlaySheetB()
    {
        overlaySheetB = new Sprite[0];
        overlaySheetB = LoadSprites(OverlaySheetBPrefix + StageDirector.GetInstance().skillLevel.ToString(
                                                              System.Globalization.CultureInfo.InvariantCulture));
        ShowOverlay(overlayB, null);
    }

    public override void Start()
    {
        StartCoroutine(BlinkLoop());
    }

    // The frame of a sheet at a progress through a clip: frame 0 when the clip has no length,
    // the index taken modulo the sheet, none when the sheet is empty.
    public static Sprite FrameAt(Sprite[] sheet, int frames, float time, float clipEnd)
    {
        if (sheet == null || sheet.Length == 0)
            return null;
        int index = 0;
        if (clipEnd > 0)
        {
            float p = time / clipEnd;
            p -= Mathf.Floor(p);
            // Saturating: a time without a finite phase never casts out of range.
            index = Mathf.FloorToInt(p * frames);
            if (index < 0 || index >= frames)
                index = 0;
        }
        return sheet[index % sheet.Length];
    }

    public void Update()
    {
        PlayingTrack t0 = activeTracks[0];
        if (t0 == null)
            return;
        if (t0.clip == null || t0.clip.name != Run)
        {
            ShowOverlay(overlayA, null);
            return;
        }
        PlayingTrack t1 = activeTracks[1];
        if (t1 == null)
        {
            ShowOverlay(overlayA, FrameAt(overlaySheetA, 10, t0.trackTime, t0.clipEnd));
            return;
        }
        ShowOverlay(overlayA, null);
        if (t1.clip != null && t1.clip.name == SkillA && t1.trackTime < t1.clipEnd)
            ShowOverlay(overlayB, FrameAt(overlaySheetB, 14, t1.trackTime, t1.clipEnd));
    }

    // The engine's trigger notice: hits the monster that entered.
    public void OnTriggerEnter2D(Collider2D other)
    {
        if (other != null)
            HitEntering(other.gameObject);
    }

    public void HitEntering(GameObject other)
    {
        StageDirector director = StageDirector.GetInstance();
        if (director.state != 1 || other == null)
            return;
        MonsterUnit monster = other.GetComponent<MonsterUnit>();
        if (monster == null || monster.state != 0)
            return;
        int baseDamage = Random.Range(director.minDamage, director.maxDamage);
        float bonus = HitBonus();
        float damage = baseDamage + baseDamage * bonus;
        monster.TakeHit(damage, bonus > 0, false);
    }

    public float HitBonus()
    {
        float bonus = 0;
        float g = BattleHudPanel.instance != null ? BattleHudPanel.instance.combo : 0;
        if (g > 0)
        {
            if (g > 225)
                bonus += HitBonusSteps[2];
            if (g > 150)
                bonus += HitBonusSteps[1];
            bonus += HitBonusSteps[0];
        }
        PlayingTrack t1 = activeTracks[1];
        SkillAtt skill = StageDirector.GetInstance().currentSkill;
        if (t1 != null && t1.clip != null && t1.clip.name == SkillA && skill != null)
            bonus += skill.attackFactor - 1;
        return bonus;
    }

    public void ApplyGameSpeed()
    {
        if (skeletonAnimation != null)
            skeletonAnimation.playbackSpeed = StageDirector.GetInstance().gameSpeed;
    }

    public void OnRigEvent(AnimationState state, int track, Rig.Event fired)
    {
        string n = fired == null || fired.setup == null ? null : fired.setup.name;
        if (n == StepEvent)
        {
            if (activeTracks[1] != null || stepClips.Length == 0)
                return;
            ReplaceableEngineCalls.PlayOneShot(stepSource, stepClips[Random.Range(0, stepClips.Length)]);
        }
        if (n == CueEvent)
        {
            if (activeTracks[1] != null)
                return;
            ReplaceableEngineCalls.PlayOneShot(cueSource, cueClip);
        }
        if (n == BurstEvent)
            SpawnBurst();
    }

    void SetRadius(float radius)
    {
        triggerRadius = radius;
        ReplaceableEngineCalls.SetTriggerRadius(trigger, radius);
    }

    public void UseSkillA()
    {
        PlayAnimation(1, SkillA, false);
        SetRadius(SkillARadius);
        ReplaceableEngineCalls.PlayOneShot(voiceSource, skillAClip);
    }

    public void UseSkillB()
    {
        ReplaceableEngineCalls.PlayOneShot(skillBSource, skillBClip);
        PlayAnimation(1, SkillB, false);
    }

    public void SpawnBurst()
    {
        ReplaceableEngineCalls.PlayOneShot(voiceSource, burstClip);
        float x = -300;
        float c = 100;
        for (int i = 0; i < BurstCount && i < burstPool.Length; ++i)
        {
            float dx = Random.Range(c - 20, c + 20);
            float dy = Random.Range(40.0f, 240.0f);
            GameObject strike = burstPool[i];
            strike.SetActive(true);
            strike.transform.localPosition = new Vector3(x + dx, dy, (dy - 140) / 100);
            x += dx;
            c = 200 - dx;
        }
    }

    // Rebuilds the skeleton with a skin. The entries of the replaced state never end, so both
    // remembered ones are forgotten first: a stale track-1 entry would silence steps and cues.
    public void SetupSkeleton(string skin)
    {
        if (skeletonAnimation == null)
            return;
        skeletonAnimation.startSkinName = skin;
        skeletonAnimation.Initialize();
        activeTracks[0] = null;
        activeTracks[1] = null;
        if (skeletonAnimation.animationState == null)
            return;
        PlayAnimation(0, currentAnimation, true);
        skeletonAnimation.animationState.EventFired += OnRigEvent;
        skeletonAnimation.animationState.Ended += OnTrackEnd;
    }

    public void SetMute(bool muted)
    {
        ReplaceableEngineCalls.SetMute(voiceSource, muted);
        ReplaceableEngineCalls.SetMute(skillBSource, muted);
        ReplaceableEngineCalls.SetMute(stepSource, muted);
        ReplaceableEngineCalls.SetMute(cueSource, muted);
    }

    public void PlayStageEnd()
    {
        PlayAnimation(1, End, false);
    }

    public void ResetToIdle()
    {
        Place(new Vector3(2000, -150, 0));
        PlayAnimation(0, Idle, true);
        currentAnimation = Idle;
        if (trigger != null)
            trigger.enabled = false;
        if (skeletonAnimation != null)
            skeletonAnimation.playbackSpeed = 1;
    }

    public void StartBattle()
    {
        transform.localScale = Vector3.one;
        Place(new Vector3(-300, -130, 0));
        PlayAnimation(0, Run, true);
        currentAnimation = Run;
        PlayAnimation(1, Intro, false);
        if (trigger != null)
            trigger.enabled = true;
        if (skeletonAnimation != null)
            skeletonAnimation.playbackSpeed = 1;
    }

    public override void OnTrackEnd(AnimationState state, int track)
    {
        if (track >= 0 && track < 2 && activeTracks[track] != null && activeTracks[track].clip != null)
        {
            string n = activeTracks[track].clip.name;
            StageDirector director = StageDirector.GetInstance();
            if (n == Intro)
                director.SetState(1);
            else if (n == End)
            {
                transform.localPosition = new Vector3(2000, -150, 0);
                director.StartReturnToTitle();
            }
            else if (n == SkillA)
            {
                ShowOverlay(overlayB, null);
                SetRadius(TriggerRadius);
            }
        }
        base.OnTrackEnd(state, track);
    }

    public IEnumerator BlinkLoop()
    {
        yield return new WaitForSeconds(Random.Range(3.0f, 8.0f));
        if (skeletonAnimation != null && skeletonAnimation.skeletonInstance != null)
            skeletonAnimation.skeletonInstance.ShowAttachment(BlinkSlot, BlinkSlot);
        yield return new WaitForSeconds(0.1f);
        if (skeletonAnimation != null && skeletonAnimation.skeletonInstance != null)
            skeletonAnimation.skeletonInstance.ShowAttachment(BlinkSlot, null);
        StartCoroutine(BlinkLoop());
    }

    public IEnumerator WalkLeft()
    {
        transform.localScale = new Vector3(-1, 1, 1);
        if (!(transform.position.x > 1640))
            yield break;
        if (currentAnimation.IndexOf(Walk, System.StringComparison.Ordinal) < 0)
        {
            PlayAnimation(0, Walk, true);
            currentAnimation = Walk;
        }
        yield return null;
        while (true)
        {
            Vector3 p = transform.position;
            if (p.x < 1640)
            {
                transform.position = new Vector3(1640, p.y, p.z);
                PlayAnimation(0, Idle, true);
                currentAnimation = Idle;
                yield break;
            }
            transform.position = p - new Vector3(Time.deltaTime * 350, 0, 0);
            yield return null;
        }
    }

    public IEnumerator WalkRight()
    {
        transform.localScale = Vector3.one;
        if (!(transform.position.x < 2350))
            yield break;
        if (currentAnimation.IndexOf(Walk, System.StringComparison.Ordinal) < 0)
        {
            PlayAnimation(0, Walk, true);
            currentAnimation = Walk;
        }
        yield return null;
        while (true)
        {
            Vector3 p = transform.position;
            if (p.x > 2350)
            {
                transform.position = new Vector3(2350, p.y, p.z);
                PlayAnimation(0, Idle, true);
                currentAnimation = Idle;
                yield break;
            }
            transform.position = p + new Vector3(Time.deltaTime * 350, 0, 0);
            yield return null;
        }
    }
}
