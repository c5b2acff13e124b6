using System;

namespace VexelDemo
{
    // The demo's behaviour: tells the runner's console when the engine wakes it, starts it
    // and updates it.
    public class Greeter : VexelEngine.MonoBehaviour
    {
        int m_Updates;

        void Awake()
        {
            Console.WriteLine("Greeter: Awake");
        }

        void Start()
        {
            Console.WriteLine("Greeter: Start");
        }

        void Update()
        {
            ++m_Updates;
            Console.WriteLine("Greeter: Update " + m_Updates);
        }
    }
}
