namespace VexelEngine
{
    // A sound asset that audio sources play; the audio module gives its native side.
    public sealed class AudioClip : Object
    {
    }
}
