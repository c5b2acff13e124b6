namespace VexelEngine
{
    // The editing state of a text control: its content, the cursor and the selection, and the
    // clipboard operations on them. The selection runs between the cursor (pos) and the
    // selection's other end (selectPos), both character indexes of the content's text.
    public class TextEditor
    {
        public GUIContent content = new GUIContent();
        public int pos;
        public int selectPos;

        // Gaining focus selects the whole text.
        public void OnFocus()
        {
            SelectAll();
        }

        public void SelectAll()
        {
            pos = content.text.Length;
            selectPos = 0;
        }

        public bool hasSelection
        {
            get { return pos != selectPos; }
        }

        public string SelectedText
        {
            get
            {
                int start = System.Math.Min(pos, selectPos);
                return content.text.Substring(start, System.Math.Abs(pos - selectPos));
            }
        }

        // Puts the selection on the clipboard; without one the clipboard keeps its text.
        public void Copy()
        {
            if (hasSelection)
                GUIUtility.systemCopyBuffer = SelectedText;
        }

        // Replaces the selection with the clipboard's text; false when the clipboard is empty.
        public bool Paste()
        {
            string text = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(text))
                return false;
            ReplaceSelection(text);
            return true;
        }

        // The text in place of the selection, the cursor after it and nothing selected.
        public void ReplaceSelection(string replacement)
        {
            int start = System.Math.Min(pos, selectPos);
            string text = content.text;
            content.text = text.Substring(0, start) + replacement + text.Substring(start + System.Math.Abs(pos - selectPos));
            pos = selectPos = start + replacement.Length;
        }
    }
}
