namespace VexelEngine
{
    // A clip of animation curves and events, played by an animation component.
    public sealed class AnimationClip : Object
    {
    }
}
