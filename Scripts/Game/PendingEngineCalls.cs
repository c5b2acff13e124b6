using System;
using VexelEngine;

// The engine calls the game makes that the script API does not give it all yet: one-shot
// sounds, muting a source that keeps playing, the radius of the character's trigger circle and
// the frame counter's label. The game calls through these seams only; tests
// put recording bodies here.
public static class PendingEngineCalls
{
    // Playing no clip does nothing.
    public static Action<AudioSource, AudioClip> PlayOneShot = (source, clip) =>
    {
        if (source != null && clip != null)
            source.PlayOneShot(clip);
    };

    // Muted is gain 0 on a source that keeps playing. The engine's source has no mute flag to
    // write yet, so the flag is only kept by the caller.
    public static Action<AudioSource, bool> SetMute = (source, muted) => { };

    // The radius of a circle-shaped trigger; a trigger of another shape keeps its own.
    public static Action<Collider2D, float> SetTriggerRadius = SetCircleRadius;

    // The immediate-mode GUI label in the current skin's label style.
    public static Action<Rect, string> GUILabel = GUI.Label;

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
        SetMute = (source, muted) => { };
        SetTriggerRadius = SetCircleRadius;
        GUILabel = GUI.Label;
    }
}
