using VexelEngine;

// The options pop-up: music, sound effects and vibration, each an on/off row of a label and a
// button; a quit button and two close buttons.
public class OptionsPanel : MonoBehaviour
{
    public const string MusicLabelName = "MusicLabel";
    public const string EffectsLabelName = "EffectsLabel";
    public const string VibrationLabelName = "VibrationLabel";
    public const string MusicButtonName = "MusicButton";
    public const string EffectsButtonName = "EffectsButton";
    public const string VibrationButtonName = "VibrationButton";
    public const string OnText = "ON";
    public const string OffText = "OFF";
    public const string OnSprite = "OptionOn";
    public const string OffSprite = "OptionOff";
    public const string QuitMessage = "Quit the game?";

    public static OptionsPanel instance;

    public UITextLabel musicLabel;
    public UITextLabel effectsLabel;
    public UITextLabel vibrationLabel;
    public UIPushButton musicButton;
    public UIPushButton effectsButton;
    public UIPushButton vibrationButton;

    public virtual void Awake()
    {
        Bind();
    }

    public virtual void OnDestroy()
    {
    }

    public void Bind()
    {
        instance = this;
        UITools.ShiftDepth(gameObject, 10);
        foreach (UITextLabel label in GetComponentsInChildren<UITextLabel>(true))
        {
            if (label.name == MusicLabelName)
                musicLabel = label;
            else if (label.name == EffectsLabelName)
                effectsLabel = label;
            else if (label.name == VibrationLabelName)
                vibrationLabel = label;
        }
        foreach (UIPushButton button in GetComponentsInChildren<UIPushButton>(true))
        {
            if (button.name == MusicButtonName)
                musicButton = button;
            else if (button.name == EffectsButtonName)
                effectsButton = button;
            else if (button.name == VibrationButtonName)
                vibrationButton = button;
        }
    }

    public void Hide()
    {
        gameObject.SetActive(false);
    }

    public void Refresh()
    {
        StageDirector director = StageDirector.Instance;
        if (director == null)
            return;
        ShowRow(musicLabel, musicButton, director.IsMusicMuted());
        ShowRow(effectsLabel, effectsButton, director.effectsMuted);
        ShowRow(vibrationLabel, vibrationButton, director.vibrationOff);
    }

    static void ShowRow(UITextLabel label, UIPushButton button, bool off)
    {
        GameUiTools.SetText(label, off ? OffText : OnText);
        if (button != null)
            button.SetNormalSpriteName(off ? OffSprite : OnSprite);
    }

    static StageDirector Sounded()
    {
        StageDirector director = StageDirector.Instance;
        if (director != null)
            director.PlayButtonSound();
        return director;
    }

    public void OnCloseButton()
    {
        Sounded();
        gameObject.SetActive(false);
    }

    public void OnCloseButtonB()
    {
        Sounded();
        gameObject.SetActive(false);
    }

    public void OnQuitButton()
    {
        Sounded();
        ConfirmDialogPanel dialog = ConfirmDialogPanel.instance;
        if (dialog == null)
            return;
        dialog.gameObject.SetActive(true);
        dialog.Show(QuitMessage, 0, 0);
    }

    public void OnMusicButton()
    {
        StageDirector director = Sounded();
        if (director != null)
            director.ToggleMusic();
        Refresh();
    }

    public void OnEffectsButton()
    {
        StageDirector director = Sounded();
        if (director != null)
            director.ToggleEffects();
        Refresh();
    }

    public void OnVibrationButton()
    {
        StageDirector director = Sounded();
        if (director != null)
            director.vibrationOff = !director.vibrationOff;
        Refresh();
    }
}
