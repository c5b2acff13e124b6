namespace VexelEngine
{
    public sealed class AnimationEvent { }
}
