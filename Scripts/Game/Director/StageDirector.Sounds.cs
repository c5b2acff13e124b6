using VexelEngine;

// The director's sounds and settings: the interface sounds, music, effects, vibration and the
// game speed.
public partial class StageDirector
{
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
}
