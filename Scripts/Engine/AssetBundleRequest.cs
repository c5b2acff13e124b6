namespace VexelEngine
{
    public sealed class AssetBundleRequest : AsyncOperation { }
}
