namespace VexelEngine
{
    public class Component : Object
    {
    }

    public class Behaviour : Component
    {
    }

    public class MonoBehaviour : Behaviour
    {
    }

    public class Transform : Component
    {
    }

    public sealed class GameObject : Object
    {
    }

    public class ScriptableObject : Object
    {
    }
}
