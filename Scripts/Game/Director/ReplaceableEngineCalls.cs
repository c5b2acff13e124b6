using System;
using VexelEngine;

// The engine calls the game makes through seams that tests replace with recording bodies:
// one-shot sounds, muting a source that keeps playing, the radius of the character's trigger
// circle and the frame counter's label (the GUI class has no drawing calls yet).
public static class ReplaceableEngineCalls
{
    // Playing no clip does nothing.
    public static Action<AudioSource, AudioClip> PlayOneShot = (source, clip) =>
    {
        if (source != null && clip != null)
            source.PlayOneShot(clip);
    };

    // A muted source keeps playing, silently.
    public static Action<AudioSource, bool> SetMute = MuteSource;

    // The radius of a circle-shaped trigger; a trigger of another shape keeps its own.
    public static Action<Collider2D, float> SetTriggerRadius = SetCircleRadius;

    // The immediate-mode GUI label in the current skin's label style.
    public static Action<Rect, string> GUILabel = GUI.Label;

    static void MuteSource(AudioSource source, bool muted)
    {
        if (source != null)
            source.mute = muted;
    }

    static void SetCircleRadius(Collider2D trigger, float radius)
    {
        CircleCollider2D circle = trigger as CircleCollider2D;
        if (circle != null)
            circle.radius = radius;
    }

    // Restores the engine bodies.
    public static void Reset()
    {
        PlayOneShot = (source, clip) =>
        {
            if (source != null && clip != null)
                source.PlayOneShot(clip);
        };
        SetMute = MuteSource;
        SetTriggerRadius = SetCircleRadius;
        GUILabel = GUI.Label;
    }
}
