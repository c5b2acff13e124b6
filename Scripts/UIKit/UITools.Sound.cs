using VexelEngine;

// The kit's interface sounds: the interface volume in the preferences and one-shot clips
// through the scene's listener, added once.
public static partial class UITools
{
    // ---- Sound ----

    // Where the interface's sounds go instead of an audio source when set (at their scaled
    // volume); none plays them through the listener's source.
    public delegate void SoundSink(AudioClip clip, float volume, float pitch);
    public static SoundSink soundSink;

    // Read from the preferences at most once a run.
    public static float GetUiVolume()
    {
        if (!uiVolumeLoaded)
        {
            uiVolumeLoaded = true;
            uiVolume = PlayerPrefs.GetFloat(UIKitTexts.UiVolumeKey, 1f);
        }
        return uiVolume;
    }

    // An unchanged volume writes nothing; a refused write raises the engine's preference
    // exception.
    public static void SetUiVolume(float volume)
    {
        if (uiVolume == volume)
            return;
        uiVolumeLoaded = true;
        uiVolume = volume;
        PlayerPrefs.SetFloat(UIKitTexts.UiVolumeKey, volume);
    }

    public static AudioSource PlayClip(AudioClip clip)
    {
        return PlayClipEx(clip, 1f, 1f);
    }

    public static AudioSource PlayClipAtVolume(AudioClip clip, float volume)
    {
        return PlayClipEx(clip, volume, 1f);
    }

    // Plays the clip once at volume times the interface volume on the source of the scene's
    // active listener, adding a listener to the main (or first) camera and a source to the
    // listener's object where they are missing. Null, and nothing plays, at a scaled volume
    // of 0.01 or below or without a usable listener.
    public static AudioSource PlayClipEx(AudioClip clip, float volume, float pitch)
    {
        volume *= GetUiVolume();
        if (clip == null || !(volume > 0.01f))
            return null;
        if (soundSink != null)
        {
            soundSink(clip, volume, pitch);
            return null;
        }
        if (cachedListener == null || !IsBehaviourActive(cachedListener))
            cachedListener = FindOrAddListener();
        if (cachedListener == null || !cachedListener.enabled || !IsObjectActive(cachedListener.gameObject))
            return null;
        AudioSource source = cachedListener.audio;
        if (source == null)
            source = cachedListener.gameObject.AddComponent<AudioSource>();
        source.pitch = pitch;
        source.PlayOneShot(clip, volume);
        return source;
    }

    static AudioListener FindOrAddListener()
    {
        AudioListener[] listeners = FindAllOfType<AudioListener>();
        if (listeners != null)
            for (int i = 0; i < listeners.Length; ++i)
                if (IsBehaviourActive(listeners[i]))
                    return listeners[i];
        Camera cam = Camera.main;
        if (cam == null)
        {
            Camera[] cameras = FindAllOfType<Camera>();
            if (cameras != null && cameras.Length > 0)
                cam = cameras[0];
        }
        return cam != null ? cam.gameObject.AddComponent<AudioListener>() : null;
    }
}
