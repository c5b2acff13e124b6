using VexelEngine;

// The base of the game's managers: one shared instance per manager type, found in the loaded
// scenes or created on demand, initialised when the getter resolves it.
public class SceneSingleton<T> : MonoBehaviour where T : SceneSingleton<T>
{
    internal const string MissingPrefix = "No ";
    internal const string MissingSuffix = " in the scene: creating one";
    internal const string CreateFailedPrefix = "Could not create the manager ";

    static T instance;

    public static T Instance
    {
        get { return GetInstance(); }
    }

    public static T GetInstance()
    {
        if (instance != null)
            return instance;
        instance = (T)FindObjectOfType(typeof(T));
        if (instance == null)
        {
            string name = typeof(T).Name;
            Debug.LogWarning(MissingPrefix + name + MissingSuffix);
            GameObject created = new GameObject(name, typeof(T));
            instance = created.GetComponent<T>();
            if (instance == null)
            {
                Debug.LogError(CreateFailedPrefix + name);
                return null;
            }
        }
        instance.Init();
        return instance;
    }

    // The manager's initialisation; runs once per resolution through the getter.
    public virtual void Init()
    {
    }

    // Records this behaviour as the instance when none is (or it was destroyed) and keeps it
    // across scene loads; never initialises it.
    public void ClaimInstance()
    {
        if (instance != null)
            return;
        instance = (T)this;
        DontDestroyOnLoad(this);
    }

    public static void ClearInstance()
    {
        instance = null;
    }
}
