namespace VexelEngine
{
    // The ears of the scene: audio sources are heard where the enabled listener is. The audio
    // module gives its native side.
    public sealed class AudioListener : Behaviour
    {
    }
}
