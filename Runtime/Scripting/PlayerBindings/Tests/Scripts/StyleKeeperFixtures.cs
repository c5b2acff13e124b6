using VexelEngine;

// A managed GUI style kept in a static field, for the unused-asset collection.
namespace BindingTests
{
    public static class KeptStyle
    {
        public static GUIStyle style;

        public static GUIStyle Make()
        {
            style = new GUIStyle();
            return style;
        }
    }
}
