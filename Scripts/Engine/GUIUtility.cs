namespace VexelEngine
{
    public class GUIUtility
    {
        static void BeginGUI(int skinMode, int instanceID, int useGUILayout) { }
        static void EndGUI(int layoutType) { }
    }
}
