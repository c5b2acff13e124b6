using VexelEngine;

// The kit's clipboard.
public static partial class UITools
{
    public static string GetClipboardText()
    {
        TextEditor editor = new TextEditor();
        editor.Paste();
        return editor.content.text;
    }

    public static void SetClipboardText(string text)
    {
        TextEditor editor = new TextEditor();
        editor.content = new GUIContent(text);
        editor.OnFocus();
        editor.Copy();
    }
}
