namespace VexelEngine
{
    // A lens flare asset, which lights and lens flares show.
    public sealed class Flare : Object
    {
    }
}
