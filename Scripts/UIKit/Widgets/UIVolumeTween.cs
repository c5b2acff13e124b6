using VexelEngine;

// Tweens an audio source's volume, switching the source off while it is nearly silent.
public class UIVolumeTween : UITweenBase
{
    AudioSource m_Source;
    public float from = 1.0f;
    public float to = 1.0f;

    // The object's source, else its children's; none logs why and disables the tween.
    public AudioSource GetAudioSource()
    {
        if (m_Source == null)
        {
            m_Source = GetComponent<AudioSource>();
            if (m_Source == null)
                m_Source = FindInChildren<AudioSource>(gameObject);
            if (m_Source == null)
            {
                Debug.LogError(UIKitTexts.VolumeTweenWithoutSource, this);
                enabled = false;
            }
        }
        return m_Source;
    }

    // 0 without a source.
    public float GetValue()
    {
        AudioSource source = GetAudioSource();
        return source != null ? source.volume : 0.0f;
    }

    public void SetValue(float value)
    {
        AudioSource source = GetAudioSource();
        if (source == null)
            return;
        source.volume = value;
        source.enabled = source.volume > 0.01f;
    }

    public float GetVolume() { return GetValue(); }
    public void SetVolume(float value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(from * (1.0f - shaped) + to * shaped);
    }

    // With a duration of 0 the tween stays enabled and finishes at its first update.
    public static UIVolumeTween Begin(GameObject go, float duration, float volume)
    {
        UIVolumeTween tween = StartOn<UIVolumeTween>(go, duration);
        tween.from = tween.GetValue();
        tween.to = volume;
        return tween;
    }
}
