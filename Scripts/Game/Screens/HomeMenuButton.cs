using System.Collections;
using VexelEngine;

// A home button of the title scenery: it swells towards 110 while anything is held with no
// menu open and shrinks back to 100 otherwise (150 a second, game time); a click with no menu,
// backdrop or cover up plays the button sound and has the stage director run the button's
// routine on itself. The press check runs after the pulse, so a press shows from the next frame.
public abstract class HomeMenuButton : MonoBehaviour
{
    public const float RestScale = 100f;
    public const float FullScale = 110f;
    public const float ScaleSpeed = 150f;

    public bool pressed;
    public float pulseScale;

    public virtual void Start() { }

    public virtual void Update()
    {
        Pulse();
    }

    public virtual void LateUpdate()
    {
        CheckPress();
    }

    public void Pulse()
    {
        float d = Time.deltaTime;
        if (pressed)
            pulseScale = Mathf.Min(transform.localScale.x + d * ScaleSpeed, FullScale);
        else
            pulseScale = Mathf.Max(pulseScale - d * ScaleSpeed, RestScale);
        transform.localScale = new Vector3(pulseScale, pulseScale, 1f);
        pressed = false;
    }

    public void CheckPress()
    {
        if (!MenusClosed())
            return;
        if (Input.anyKey)
            pressed = true;
    }

    public void OnClick()
    {
        if (!MenusClosed())
            return;
        InterfaceDirector ui = InterfaceDirector.GetInstance();
        if (ui != null && (ui.IsBackdropActive() || ui.IsCoverActive()))
            return;
        StageDirector director = StageDirector.GetInstance();
        if (director == null)
            return;
        director.PlayButtonSound();
        director.StartCoroutine(OpenRoutine(director));
    }

    // The stage director's routine the click starts.
    protected abstract IEnumerator OpenRoutine(StageDirector director);

    static bool MenusClosed()
    {
        return !ActiveSelf(UpgradeListPanel.instance) && !ActiveSelf(OptionsPanel.instance) &&
               !ActiveSelf(StageSelectPanel.instance);
    }

    static bool ActiveSelf(Component screen)
    {
        return screen != null && screen.gameObject.activeSelf;
    }
}
