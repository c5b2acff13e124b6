using System.Collections.Generic;
using VexelEngine;

namespace MouseEventTests
{
    // Writes down each mouse message as "<game object> <message>".
    public class MouseReceiver : MonoBehaviour
    {
        static readonly List<string> s_Heard = new List<string>();

        public static string[] TakeHeard()
        {
            string[] heard = s_Heard.ToArray();
            s_Heard.Clear();
            return heard;
        }

        void Hear(string message) { s_Heard.Add(gameObject.name + " " + message); }

        void OnMouseDown() { Hear("OnMouseDown"); }
        void OnMouseClick() { Hear("OnMouseClick"); }
        void OnMouseUp() { Hear("OnMouseUp"); }
        void OnMouseDrag() { Hear("OnMouseDrag"); }
        void OnMouseEnter() { Hear("OnMouseEnter"); }
        void OnMouseOver() { Hear("OnMouseOver"); }
        void OnMouseExit() { Hear("OnMouseExit"); }
    }
}
