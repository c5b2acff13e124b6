using System;

namespace VexelEngine
{
    // The hooks of a session with the editor. The player has no editor: a session starts and
    // ends without effect, and no editor window can be opened.
    public sealed class EditorSession
    {
        public EditorSession()
        {
        }

        public void Begin()
        {
        }

        public void End()
        {
        }

        public void OpenWindow(string name)
        {
            throw new NotSupportedException("Editor windows do not exist in the player.");
        }
    }
}
