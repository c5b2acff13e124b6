namespace VexelEngine
{
    public class ScriptableObject : Object
    {
    }
}
