using System;

namespace VexelEngine
{
    // The editor's store of project assets. The player reads assets only through Resources
    // and asset bundles, so every member raises.
    public sealed class EditorAssetStore
    {
        public EditorAssetStore()
        {
        }

        public Object Load(string path, Type type)
        {
            throw EditorOnly();
        }

        public void Save(Object asset, string path)
        {
            throw EditorOnly();
        }

        static NotSupportedException EditorOnly()
        {
            return new NotSupportedException("The project's asset store exists only in the editor.");
        }
    }
}
