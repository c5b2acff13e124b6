using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One named cache on disk, as the cache index lists it.
    [StructLayout(LayoutKind.Sequential)]
    public struct CacheIndex
    {
        public string cacheName;
        public int usedBytes;
        public int expiryTime;
    }
}
