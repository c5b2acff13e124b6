using System;
using System.Runtime.InteropServices;

namespace VexelEngine
{
    // An asynchronous load of resources by path; the asset is looked up again when asked for.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class ResourceRequest : AsyncOperation
    {
        internal string m_Path;
        internal Type m_Type;

        public Object requestedAsset { get { return Resources.Load(m_Path, m_Type); } }
    }
}
