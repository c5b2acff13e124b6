using System;
using System.Collections;
using VexelEngine;

// The status panel. In battle: the kill count, the gold rolling up towards the director's gold,
// a wave marker moving along its track and the section picture of the wave; at the title its
// own button. Its buttons open the options, offer to leave the battle, pause and resume by the
// time scale, and raise or lower the character level.
public class BattleStatusPanel : MonoBehaviour
{
    public const string KillLabelName = "KillLabel";
    public const string GoldLabelName = "GoldLabel";
    public const string BattleButtonAName = "LeaveButton";
    public const string TitleButtonName = "OptionsButton";
    public const string BattleButtonBName = "PauseButton";
    public const string BattleSpriteName = "BattleFrame";
    public const string SectionSpriteName = "WaveSection";
    public const string WaveMarkerName = "WaveMarker";
    public const string InitialKillText = "0";
    public const string LeaveMessage = "Leave the battle and go back to the title?";
    public static readonly string[] SectionSprites = {"WaveSection1", "WaveSection2", "WaveSection3"};
    // The pause button's caption: the pause glyph while the game runs, the resume glyph while
    // it stands still.
    public const string PauseGlyph = "||";
    public const string ResumeGlyph = ">";

    public const float TrackStart = -91.0f;
    public const float TrackEnd = 91.0f;
    public const float TrackUnits = 960.0f;
    public const float WaveUnits = 120.0f;
    public const float MarkerStep = 10.0f;
    public const float MarkerInterval = 10.0f;
    public const float GoldInterval = 0.1f;

    public static BattleStatusPanel instance;

    public UITextLabel killLabel;
    public UITextLabel goldLabel;
    public UIPushButton battleButtonA;
    public UIPushButton titleButton;
    public UIPushButton battleButtonB;
    public UIAtlasSprite battleSprite;
    public UIAtlasSprite sectionSprite;
    public UIAtlasSprite waveMarker;
    public Vector3 waveMarkerRest;
    public float markerProgress;
    public long shownGold;
    public UITextLabel pauseCaption;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void Start()
    {
        Begin();
    }

    public virtual void OnDestroy()
    {
    }

    // Every frame, so that the caption follows the time scale whoever changed it (the pause
    // button, the loss notice, leaving the battle).
    public virtual void LateUpdate()
    {
        ShowPaused(Time.timeScale == 0.0f);
    }

    public void ShowPaused(bool paused)
    {
        string glyph = paused ? ResumeGlyph : PauseGlyph;
        if (pauseCaption != null && pauseCaption.GetText() != glyph)
            pauseCaption.SetText(glyph);
    }

    public void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        foreach (UITextLabel label in GetComponentsInChildren<UITextLabel>(true))
        {
            if (label.name == KillLabelName)
                killLabel = label;
            else if (label.name == GoldLabelName)
                goldLabel = label;
        }
        foreach (UIPushButton button in GetComponentsInChildren<UIPushButton>(true))
        {
            if (button.name == BattleButtonBName)
            {
                battleButtonB = button;
                UITextLabel[] captions = button.GetComponentsInChildren<UITextLabel>(true);
                pauseCaption = captions.Length > 0 ? captions[0] : null;
                button.gameObject.SetActive(false);
            }
            else if (button.name == TitleButtonName)
                titleButton = button;
            if (button.name == BattleButtonAName)
                battleButtonA = button;
        }
        foreach (UIAtlasSprite sprite in GetComponentsInChildren<UIAtlasSprite>(true))
        {
            if (sprite.name == WaveMarkerName)
            {
                waveMarker = sprite;
                waveMarkerRest = sprite.transform.localPosition;
            }
            else if (sprite.name == SectionSpriteName)
                sectionSprite = sprite;
            else if (sprite.name == BattleSpriteName)
                battleSprite = sprite;
        }
    }

    public void Begin()
    {
        GameUiTools.SetText(killLabel, InitialKillText);
        SetTitleMode(true);
    }

    // What was shown last: the kill count, the wave and the layout (true: the title's).
    public int kills;
    public int wave;
    public bool titleMode;

    public void SetTitleMode(bool title)
    {
        titleMode = title;
        GameUiTools.SetActiveOf(battleButtonA, !title);
        if (killLabel != null && killLabel.transform.parent != null)
            killLabel.transform.parent.gameObject.SetActive(!title);
        GameUiTools.SetActiveOf(battleButtonB, !title);
        GameUiTools.SetActiveOf(battleSprite, !title);
        GameUiTools.SetActiveOf(titleButton, title);
        StopAllCoroutines();
        SyncGold();
        if (!title)
        {
            waveMarkerRest.x = TrackStart;
            if (waveMarker != null)
                waveMarker.transform.localPosition = waveMarkerRest;
            StartCoroutine(MarkerRoutine());
            StartCoroutine(GoldCounterRoutine());
        }
        else
            Time.timeScale = 1.0f;
    }

    public void ShowKills(int count)
    {
        kills = count;
        GameUiTools.SetText(killLabel, count.ToString());
    }

    public void ShowWave(int number)
    {
        wave = number;
        GameKinds kinds = GameTables.Kinds;
        markerProgress = ((wave - 1) % kinds.WavesPerBoss) * WaveUnits;
        int section = ((wave - 1) % kinds.WavesPerStage) / kinds.WavesPerBoss;
        if (section >= 0 && section < SectionSprites.Length)
            GameUiTools.SetSpriteName(sectionSprite, SectionSprites[section]);
    }

    public void SyncGold()
    {
        StageDirector director = StageDirector.Instance;
        if (director == null)
            return;
        shownGold = director.gold;
        GameUiTools.SetText(goldLabel, shownGold.ToString());
    }

    public IEnumerator MarkerRoutine()
    {
        float x = markerProgress > TrackUnits ? TrackEnd
                                              : TrackStart + (TrackEnd - TrackStart) * markerProgress / TrackUnits;
        if (waveMarker != null)
            waveMarker.transform.localPosition = new Vector3(x, waveMarkerRest.y, waveMarkerRest.z);
        yield return new WaitForSeconds(MarkerInterval);
        markerProgress += MarkerStep;
        StartCoroutine(MarkerRoutine());
    }

    // Rolls up in decreasing decimal steps, the largest power of ten below the gap, so it
    // never overshoots; a drop of the gold waits for SyncGold.
    public IEnumerator GoldCounterRoutine()
    {
        StageDirector director = StageDirector.Instance;
        long diff = director != null ? director.gold - shownGold : 0;
        if (diff > 0)
        {
            long step = 1;
            for (int k = 8; k >= 0; --k)
            {
                long power = (long)Math.Pow(10, k);
                if (power < diff)
                {
                    step = power;
                    break;
                }
            }
            shownGold += step;
            GameUiTools.SetText(goldLabel, shownGold.ToString());
        }
        yield return new WaitForSeconds(GoldInterval);
        StartCoroutine(GoldCounterRoutine());
    }

    public void OnOptionsButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        OptionsPanel options = OptionsPanel.instance;
        if (options == null)
            return;
        options.gameObject.SetActive(true);
        options.Refresh();
    }

    public void OnLeaveButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        ConfirmDialogPanel dialog = ConfirmDialogPanel.instance;
        if (dialog == null)
            return;
        dialog.gameObject.SetActive(true);
        dialog.Show(LeaveMessage, 1, 0);
    }

    public void OnPauseButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        Time.timeScale = Time.timeScale == 1.0f ? 0.0f : 1.0f;
    }

    public void OnLevelUpButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.RaiseCharacterLevel();
    }

    public void OnLevelDownButton()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.LowerCharacterLevel();
    }
}
