using System;
using System.IO;
using System.Reflection;
using VexelEngine;
using Object = VexelEngine.Object;
using Random = VexelEngine.Random;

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
