namespace VexelEngine
{
    public sealed class AssetBundleCreateRequest : AsyncOperation { }
}
