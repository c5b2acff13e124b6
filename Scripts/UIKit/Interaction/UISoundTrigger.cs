using VexelEngine;

// Plays an interface sound when a chosen UI event reaches its object. A disabled push button
// on the object keeps it quiet, but for the enable and disable events. Main thread.
public class UISoundTrigger : MonoBehaviour
{
    public AudioClip clip;
    public UISoundTriggerEvent @event = UISoundTriggerEvent.SoundOnClick;
    public float volume = 1f;
    public float pitch = 1f;

    [System.NonSerialized] bool m_LastState;

    bool CanPlay()
    {
        if (!enabled)
            return false;
        UIPushButton button = GetComponent<UIPushButton>();
        return button == null || button.GetIsEnabled();
    }

    void OnUIHover(bool isOver)
    {
        if (@event == UISoundTriggerEvent.SoundOnHoverIn)
        {
            if (m_LastState == isOver)
                return;
            m_LastState = isOver;
        }
        if (CanPlay() && ((isOver && @event == UISoundTriggerEvent.SoundOnHoverIn) ||
                          (!isOver && @event == UISoundTriggerEvent.SoundOnHoverOut)))
            Play();
    }

    void OnUIPress(bool isPressed)
    {
        if (@event == UISoundTriggerEvent.SoundOnPress)
        {
            if (m_LastState == isPressed)
                return;
            m_LastState = isPressed;
        }
        if (CanPlay() && ((isPressed && @event == UISoundTriggerEvent.SoundOnPress) ||
                          (!isPressed && @event == UISoundTriggerEvent.SoundOnRelease)))
            Play();
    }

    void OnUIClick()
    {
        if (CanPlay() && @event == UISoundTriggerEvent.SoundOnClick)
            Play();
    }

    void OnUISelect(bool isSelected)
    {
        if (CanPlay() && (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme))
            OnUIHover(isSelected);
    }

    void OnEnable()
    {
        if (@event == UISoundTriggerEvent.SoundOnEnable)
            Play();
    }

    void OnDisable()
    {
        if (@event == UISoundTriggerEvent.SoundOnDisable)
            Play();
    }

    // Plays now, whatever the event; the only way to play a custom sound.
    public void Play()
    {
        UITools.PlayClipEx(clip, volume, pitch);
    }
}
