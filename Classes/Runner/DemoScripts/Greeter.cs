namespace VexelDemo
{
    // The demo's behaviour: tells the runner's console when the engine wakes it, starts it
    // and updates it.
    public class Greeter : VexelEngine.MonoBehaviour
    {
        int m_Updates;

        void Awake()
        {
            VexelEngine.Debug.Log("Greeter: Awake");
        }

        void Start()
        {
            VexelEngine.Debug.Log("Greeter: Start");
        }

        void Update()
        {
            ++m_Updates;
            VexelEngine.Debug.Log("Greeter: Update " + m_Updates);
        }
    }
}
