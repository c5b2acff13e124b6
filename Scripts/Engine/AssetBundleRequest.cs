using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // An asynchronous load of an asset of a bundle; the asset is looked up again when asked for.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;

        public Object requestedAsset { get { return m_AssetBundle.Load(m_Path, m_Type); } }
    }
}
