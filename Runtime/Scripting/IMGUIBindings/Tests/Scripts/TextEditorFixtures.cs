using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The text editor's operations, run inside a repaint so that measuring and drawing reach
    // the skin's fonts; each case adds its results in the order of the native table.
    public static class TextEditorFixtures
    {
        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        // The engine's copy buffer is internal to it.
        static string Buffer
        {
            get { return (string)Internals.Get(typeof(GUIUtility), "systemCopyBuffer"); }
            set { Internals.SetStatic(typeof(GUIUtility), "systemCopyBuffer", value); }
        }

        static TextEditor Editor(string text, int pos, int selectPos)
        {
            var editor = new TextEditor();
            editor.content = new GUIContent(text);
            editor.style = GUI.skin.textField;
            editor.position = new Rect(0, 0, 200, 40);
            editor.pos = pos;
            editor.selectPos = selectPos;
            return editor;
        }

        static void OnRepaint(Action cases)
        {
            Begin();
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                GUIProbe.body = null;
                cases();
            };
        }

        static void AddAll(params bool[] values)
        {
            foreach (bool value in values)
                Add(value);
        }

        static double Op(string text, int pos, int operation)
        {
            TextEditor editor = Editor(text, pos, pos);
            editor.PerformEditOp(operation);
            return editor.pos;
        }

        public static void Operations()
        {
            OnRepaint(() =>
            {
                TextEditor editor = Editor("abc", 0, 0);
                Add(editor.PerformEditOp(37));
                Add(editor.content.text == "abc");
                editor = Editor("abc", 3, 3);
                Add(editor.PerformEditOp(36));
                Add(editor.content.text == "abc");
                Add(Op("can't more", 0, 13));
                Add(Op("a   b", 1, 16));
                Add(Op("a\t\tb", 1, 16));
                Add(Op("a\n\nb", 1, 16));
                Add(Op("a\r b", 1, 16));
                Add(Op("ab\ncd", 4, 4));
                Add(Op("ab\ncd", 4, 5));
                editor = Editor("abc", 1, 1);
                editor.altCursorPosition = 2;
                editor.secure = true;
                editor.selectPos = 3;
                Add(editor.PerformEditOp(41));
                Add(editor.content.text == "abc");
            });
        }

        // Deletions back by word and paragraph, paragraph selection, the drop of a selection
        // at the alternate cursor (indices taken literally) and undo to the backup.
        public static void Edits()
        {
            OnRepaint(() =>
            {
                TextEditor editor = Editor("foo bar", 7, 7);
                Add(editor.PerformEditOp(38));
                AddAll(editor.content.text == "foo ", editor.pos == 4);
                editor = Editor("ab\ncd", 5, 5);
                Add(editor.PerformEditOp(40));
                AddAll(editor.content.text == "ab\n", editor.pos == 3);
                editor = Editor("ab\ncd\nef", 4, 4);
                editor.SelectParagraphAtCursor();
                Add(editor.pos, editor.selectPos);
                editor = Editor("hello world", 0, 5);
                editor.altCursorPosition = 11;
                editor.MoveSelectionToAltCursor();
                AddAll(editor.content.text == " worldhello", editor.pos == 11, editor.altCursorPosition == -1);
                editor = Editor("kept", 1, 3);
                editor.StoreBackup();
                editor.ReplaceSelection("XY");
                editor.RestoreBackup();
                AddAll(editor.content.text == "kept", editor.pos == 1, editor.selectPos == 3);
            });
        }

        // Up starts from the larger index, down from the smaller: between lines 1 and 2 of
        // four equal lines each lands on the other end.
        public static void UpAndDown()
        {
            OnRepaint(() =>
            {
                const string lines = "aaa\naaa\naaa\naaa";
                TextEditor editor = Editor(lines, 5, 9);
                editor.position = new Rect(0, 0, 200, 200);
                editor.PerformEditOp(2);
                Add(editor.pos, editor.selectPos);
                editor = Editor(lines, 9, 5);
                editor.position = new Rect(0, 0, 200, 200);
                editor.PerformEditOp(3);
                Add(editor.pos, editor.selectPos);
            });
        }

        public static void Selections()
        {
            OnRepaint(() =>
            {
                TextEditor editor = Editor("", 0, 0);
                editor.altCursorPosition = 3;
                editor.SelectWordAtCursor();
                Add(editor.pos, editor.selectPos, editor.altCursorPosition);
                editor = Editor("hello world", 8, 8);
                editor.SelectWordAtCursor();
                Add(editor.pos, editor.selectPos);
                editor.PerformEditOp(18);
                Add(editor.pos, editor.selectPos);
                editor = Editor("ab cd ef", 3, 4);
                editor.PerformEditOp(31);
                Add(editor.pos, editor.selectPos);
                editor = Editor("ab cd ef", 6, 4);
                editor.PerformEditOp(31);
                Add(editor.pos, editor.selectPos);
            });
        }

        public static void CopyBuffer()
        {
            OnRepaint(() =>
            {
                Buffer = "kept";
                Editor("abc", 1, 1).Copy();
                Add(Buffer == "kept");
                Buffer = "";
                TextEditor editor = Editor("abc", 1, 1);
                Add(editor.Paste());
                Add(editor.content.text == "abc");
                TextEditor source = Editor("copy me", 0, 4);
                source.Copy();
                TextEditor target = Editor("[]", 1, 1);
                Add(target.Paste());
                Add(target.content.text == "[copy]");
                Add(target.pos);
                source.secure = true;
                Buffer = "";
                source.Copy();
                Add(Buffer == "");
            });
        }

        // Operation 8 has no operation; the native test counts the logged line.
        public static void NoOperation()
        {
            OnRepaint(() => Add(Editor("abc", 1, 1).PerformEditOp(8)));
        }

        public static void KeyEvents()
        {
            OnRepaint(() =>
            {
                TextEditor editor = Editor("abc", 2, 2);
                Event e = Event.ParseKeyEvent("left");
                e.modifierBit5 = true;
                EventModifiers before = e.modifiers;
                Add(editor.ProcessKeyEvent(e));
                Add(e.modifiers == before);
                Add(editor.pos);
                Add(editor.ProcessKeyEvent(Event.ParseKeyEvent("#backspace")));
                Add(editor.content.text == "bc");
                Add(editor.ProcessKeyEvent(Event.ParseKeyEvent("&a")));
            });
        }

        // A narrow text never scrolls; a long one keeps the cursor at the padded width.
        public static void Scrolling()
        {
            OnRepaint(() =>
            {
                TextEditor editor = Editor("ab", 0, 0);
                editor.PerformEditOp(7);
                Add(editor.scrollOffset.x);
                editor = Editor(new string('W', 60), 0, 0);
                editor.PerformEditOp(7);
                Add(editor.scrollOffset.x > 0);
                float padded = editor.position.width - editor.style.padding.horizontal;
                Add(editor.graphicalCursorPos.x - editor.scrollOffset.x == padded);
            });
        }

        // The native stand-in records what was drawn; the text is the shown one afterwards.
        public static void Composition()
        {
            OnRepaint(() =>
            {
                // A steady caret: no clock to read.
                GUI.skin.settings.cursorFlashSpeed = 0;
                TextEditor editor = Editor("abcd", 2, 2);
                editor.DrawWithCursor("abcd");
                Add(editor.content.text == "abcd");
            });
        }
    }
}
