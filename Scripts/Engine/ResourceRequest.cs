namespace VexelEngine
{
    public sealed class ResourceRequest : AsyncOperation { }
}
