using System.Collections.Generic;

namespace VexelEngine
{
    // The editing state of one text control: its content, the cursor (pos) and the selection's
    // other end (selectPos), both character indexes of the content's text, a scroll offset that
    // keeps the cursor in view, an undo backup and an alternate cursor for dropping a moved
    // selection. The text fields keep one per control; the UI kit makes its own for the
    // clipboard.
    public class TextEditor
    {
        public TouchScreenKeyboard keyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        string m_BackupText;
        public int pos;
        public int selectPos;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool secure;
        internal bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        bool m_TextChanged;
        public Vector2 graphicalCursorPos;
        bool m_WholeWordDrag;
        int m_DragOrigin;
        bool m_SnapToParagraphs;
        bool m_WordJustSelected;
        public int altCursorPosition = -1;
        int m_BackupPos;
        int m_BackupSelectPos;

        // Decision kept as specified: nothing guards a missing content; the first operation that
        // reads it raises the null-reference error into the calling script. (A content's text
        // itself is never null: its setter stores the empty text.)
        string text
        {
            get { return content.text; }
            set { content.text = value; }
        }

        // Called when the control takes the keyboard: a single line is selected whole, a
        // multi-line text gets the cursor at its start.
        public void OnFocus()
        {
            if (multiline)
                pos = selectPos = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void SelectAll()
        {
            pos = 0;
            selectPos = text.Length;
            altCursorPosition = -1;
        }

        public void LoseFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        // Follows the keyboard control and keeps every index inside the text.
        public void ClampIndices()
        {
            if (hasFocus && controlID != GUIUtility.keyboardControl)
                LoseFocus();
            if (!hasFocus && controlID == GUIUtility.keyboardControl)
                OnFocus();
            int length = text.Length;
            pos = Mathf.Clamp(pos, 0, length);
            selectPos = Mathf.Clamp(selectPos, 0, length);
            if (altCursorPosition > length)
                altCursorPosition = length;
        }

        public void StoreBackup()
        {
            m_BackupText = text;
            m_BackupPos = pos;
            m_BackupSelectPos = selectPos;
        }

        public void RestoreBackup()
        {
            text = m_BackupText;
            pos = m_BackupPos;
            selectPos = m_BackupSelectPos;
            RefreshScrollOffset();
        }

        public bool HasSelection()
        {
            return pos != selectPos;
        }

        void LowerIndicesToLength()
        {
            int length = text.Length;
            if (pos > length)
                pos = length;
            if (selectPos > length)
                selectPos = length;
        }

        public string SelectedText()
        {
            LowerIndicesToLength();
            if (pos == selectPos)
                return "";
            int start = Mathf.Min(pos, selectPos);
            return text.Substring(start, Mathf.Abs(pos - selectPos));
        }

        public bool CanPaste()
        {
            return GUIUtility.systemCopyBuffer.Length != 0;
        }

        public bool DeleteSelection()
        {
            LowerIndicesToLength();
            if (pos == selectPos)
                return false;
            int start = Mathf.Min(pos, selectPos);
            int end = Mathf.Max(pos, selectPos);
            text = text.Substring(0, start) + text.Substring(end);
            pos = selectPos = start;
            altCursorPosition = -1;
            return true;
        }

        // The text in place of the selection, the cursor after it and nothing selected.
        public void ReplaceSelection(string replacement)
        {
            DeleteSelection();
            text = text.Insert(pos, replacement);
            selectPos = pos += replacement.Length;
            altCursorPosition = -1;
            RefreshScrollOffset();
            m_TextChanged = true;
        }

        public void InsertChar(char c)
        {
            ReplaceSelection(c.ToString());
        }

        // Drops the selected text at the alternate cursor.
        public void MoveSelectionToAltCursor()
        {
            if (altCursorPosition == -1)
                return;
            int p = altCursorPosition;
            string moved = SelectedText();
            text = text.Insert(p, moved);
            if (p < pos)
            {
                pos += moved.Length;
                selectPos += moved.Length;
            }
            DeleteSelection();
            pos = selectPos = p;
            altCursorPosition = -1;
            RefreshScrollOffset();
        }

        // Secure texts never reach the copy buffer.
        public void Copy()
        {
            if (pos == selectPos || secure)
                return;
            int start = Mathf.Min(pos, selectPos);
            GUIUtility.systemCopyBuffer = text.Substring(start, Mathf.Abs(pos - selectPos));
        }

        public bool Cut()
        {
            if (secure)
                return false;
            Copy();
            return DeleteSelection();
        }

        // Newlines are pasted as they are, also into a single line.
        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelection(pasted);
            return true;
        }

        public bool IsPointOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAtPoint(cursorPosition);
            return p > Mathf.Min(pos, selectPos) && p < Mathf.Max(pos, selectPos);
        }

        int IndexAtPoint(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void PlaceCursorAtPoint(Vector2 cursorPosition)
        {
            selectPos = IndexAtPoint(cursorPosition);
            if (!Event.current.shift)
                pos = selectPos;
            ClampIndices();
            RefreshScrollOffset();
        }

        public void PlaceAltCursorAtPoint(Vector2 cursorPosition)
        {
            altCursorPosition = IndexAtPoint(cursorPosition);
            ClampIndices();
            RefreshScrollOffset();
        }

        public void DragSelectTo(Vector2 cursorPosition)
        {
            int i = IndexAtPoint(cursorPosition);
            int length = text.Length;
            if (!m_WholeWordDrag)
                pos = i;
            else if (m_SnapToParagraphs)
                SnapDragToParagraphs(i, length);
            else if (i < m_DragOrigin)
            {
                pos = ClassRunEnd(i, -1);
                selectPos = ClassRunEnd(m_DragOrigin, 1);
            }
            else
            {
                i = Mathf.Min(i, length - 1);
                pos = ClassRunEnd(i, 1);
                selectPos = ClassRunEnd(m_DragOrigin - 1, -1);
            }
            RefreshScrollOffset();
        }

        // Taken literally: dragging back anchors the selection on the origin's own newline.
        void SnapDragToParagraphs(int i, int length)
        {
            int o = m_DragOrigin;
            if (i < o)
            {
                pos = i <= 0 ? 0 : LastNewlineAtOrBefore(i - 2) + 1;
                selectPos = LastNewlineAtOrBefore(o);
                return;
            }
            if (i >= length)
                pos = length;
            else
            {
                int next = FirstNewlineAtOrAfter(i + 1);
                pos = next == -1 ? length : next + 1;
            }
            selectPos = LastNewlineAtOrBefore(o - 2) + 1;
        }

        public void SetWholeWordDrag(bool on)
        {
            m_WholeWordDrag = on;
            m_DragOrigin = pos;
        }

        public void SetParagraphSnap(bool paragraphs)
        {
            m_SnapToParagraphs = paragraphs;
        }

        public void SelectWordAtCursor()
        {
            altCursorPosition = -1;
            selectPos = pos;
            int length = text.Length;
            if (length == 0)
                return;
            if (pos >= length)
                pos = length - 1;
            if (selectPos >= length)
                selectPos = length - 1;
            pos = ClassRunEnd(pos, 1);
            selectPos = ClassRunEnd(selectPos, -1);
            m_WordJustSelected = true;
            RefreshScrollOffset();
        }

        public void SelectParagraphAtCursor()
        {
            altCursorPosition = -1;
            int length = text.Length;
            if (pos < length)
            {
                int next = FirstNewlineAtOrAfter(pos);
                pos = next == -1 ? length : next + 1;
            }
            if (selectPos != 0)
                selectPos = LastNewlineAtOrBefore(selectPos - 1) + 1;
            RefreshScrollOffset();
        }

        // Searches that start at the length or below 0 find nothing: -1.
        int LastNewlineAtOrBefore(int i)
        {
            if (i < 0 || i >= text.Length)
                return -1;
            return text.LastIndexOf('\n', i);
        }

        int FirstNewlineAtOrAfter(int i)
        {
            if (i < 0 || i >= text.Length)
                return -1;
            return text.IndexOf('\n', i);
        }

        public void RefreshScrollOffsetIfTextChanged()
        {
            if (!m_TextChanged)
                return;
            RefreshScrollOffset();
            m_TextChanged = false;
        }

        // Keeps the cursor inside the padded rectangle. An editor used outside any GUI callback
        // (the UI kit's clipboard helpers) is drawn nowhere and has nothing to keep in view:
        // the styles measure only while the GUI runs.
        internal void RefreshScrollOffset()
        {
            if (GUIUtility.guiDepth <= 0)
                return;
            graphicalCursorPos =
                style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content, pos);
            RectOffset padding = style.padding;
            Rect inner = padding.Remove(position);
            float contentWidth = style.CalcSize(content).x;
            float contentHeight = style.CalcHeight(content, position.width);
            if (contentWidth < position.width)
                scrollOffset.x = 0;
            else
            {
                if (scrollOffset.x + inner.width < graphicalCursorPos.x + 1)
                    scrollOffset.x = graphicalCursorPos.x - inner.width;
                if (graphicalCursorPos.x < scrollOffset.x + padding.left)
                    scrollOffset.x = graphicalCursorPos.x - padding.left;
            }
            float lineHeight = style.lineHeight;
            if (contentHeight < inner.height)
                scrollOffset.y = 0;
            else
            {
                if (graphicalCursorPos.y + lineHeight > scrollOffset.y + inner.height + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - inner.height - padding.top + lineHeight;
                if (graphicalCursorPos.y < scrollOffset.y + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - padding.top;
            }
            if (scrollOffset.y > 0 && contentHeight - scrollOffset.y < inner.height)
                scrollOffset.y = contentHeight - inner.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;
        }

        // Draws the shown text scrolled, with the selection or the input method's composition
        // at the cursor; the content's own text is left as it was.
        public void DrawWithCursor(string shown)
        {
            string kept = text;
            int n = pos;
            string composition = Input.compositionString ?? "";
            if (composition.Length > 0)
            {
                text = shown.Substring(0, pos) + composition + shown.Substring(selectPos);
                n = pos + composition.Length;
            }
            else
                text = shown;
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height),
                                                              content, n);
            Vector2 offset = style.contentOffset;
            style.contentOffset = offset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            Input.compositionCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + style.lineHeight) -
                                         scrollOffset;
            if (composition.Length > 0)
                style.DrawWithTextSelection(position, content, controlID, pos, pos + composition.Length, true);
            else
                style.DrawWithTextSelection(position, content, controlID, pos, selectPos);
            if (altCursorPosition != -1)
                style.DrawCursor(position, content, controlID, altCursorPosition);
            style.contentOffset = offset;
            style.Internal_clipOffset = Vector2.zero;
            text = kept;
        }
        // The class of a character: word characters, other visible characters, white space.
        internal static int ClassifyChar(char c)
        {
            if (char.IsWhiteSpace(c))
                return 3;
            return IsWordChar(c) ? 0 : 1;
        }

        // The apostrophe keeps "can't" one word.
        internal static bool IsWordChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        internal int NextSeparator(int p)
        {
            string t = text;
            int length = t.Length;
            while (p < length && !IsWordChar(t[p]))
                ++p;
            while (p < length && IsWordChar(t[p]))
                ++p;
            return p;
        }

        internal int PrevSeparator(int p)
        {
            string t = text;
            int i = p - 1;
            while (i > 0 && !IsWordChar(t[i]))
                --i;
            while (i >= 0 && IsWordChar(t[i]))
                --i;
            return i + 1;
        }

        // A space skips all the white space after it, a tab or newline only itself, any other
        // white space (a carriage return) stops the move.
        internal int NextWordStart(int p)
        {
            string t = text;
            int length = t.Length;
            if (p == length)
                return p;
            int k = ClassifyChar(t[p]);
            if (k != 3)
            {
                ++p;
                while (p < length && ClassifyChar(t[p]) == k)
                    ++p;
            }
            else if (t[p] == '\t' || t[p] == '\n')
                return p + 1;
            if (p == length)
                return p;
            if (t[p] == ' ')
                while (p < length && char.IsWhiteSpace(t[p]))
                    ++p;
            return p;
        }

        internal int PrevWordEnd(int p)
        {
            string t = text;
            if (p == 0)
                return 0;
            --p;
            while (p > 0 && t[p] == ' ')
                --p;
            int k = ClassifyChar(t[p]);
            if (k != 3)
                while (p > 0 && ClassifyChar(t[p - 1]) == k)
                    --p;
            return p;
        }

        internal int ClassRunEnd(int p, int direction)
        {
            string t = text;
            int length = t.Length;
            if (p >= length || p < 0)
                return p;
            int k = ClassifyChar(t[p]);
            do
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= length)
                    return length;
            } while (ClassifyChar(t[p]) == k);
            return direction == 1 ? p : p + 1;
        }

        int GraphicalLineStart(int i)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, i);
            point.x = 0;
            return style.GetCursorStringIndex(position, content, point);
        }

        int GraphicalLineEnd(int i)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, i);
            point.x += 5000;
            return style.GetCursorStringIndex(position, content, point);
        }

        void UpdateGraphicalCursor()
        {
            graphicalCursorPos = style.GetCursorPixelPosition(position, content, pos);
        }

        int IndexAtGraphicalCursor()
        {
            return style.GetCursorStringIndex(position, content, graphicalCursorPos);
        }

        void SetBoth(int index)
        {
            pos = selectPos = index;
        }

        // The numbered edit operations; the key map binds key descriptions to them.
        public enum TextEditOp
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            MovePageUp, MovePageDown, MoveGraphicalLineStart, MoveGraphicalLineEnd, MoveWordLeft, MoveWordRight,
            MoveParagraphForward, MoveParagraphBackward, MoveToStartOfNextWord, MoveToEndOfPreviousWord,
            SelectLeft, SelectRight, SelectUp, SelectDown, SelectTextStart, SelectTextEnd, SelectPageUp,
            SelectPageDown, ExpandSelectGraphicalLineStart, ExpandSelectGraphicalLineEnd,
            SelectGraphicalLineStart, SelectGraphicalLineEnd, SelectWordLeft, SelectWordRight,
            SelectToEndOfPreviousWord, SelectToStartOfNextWord, SelectParagraphBackward,
            SelectParagraphForward, Delete, Backspace, DeleteWordBack, DeleteWordForward, DeleteLineBack, Cut,
            Copy, Paste, SelectAll, SelectNone
        }

        // Performs one operation; values without one are logged and answer false.
        public bool PerformEditOp(int operation)
        {
            if (operation >= 0 && operation <= 35 && operation != 8 && operation != 9 && operation != 24 &&
                operation != 25)
            {
                PerformMovement(operation);
                return false;
            }
            switch (operation)
            {
                case 36: return DeleteForward();
                case 37: return DeleteBackward();
                case 38: return DeleteWordBack();
                case 39: return DeleteWordForward();
                case 40: return DeleteParagraphBack();
                case 41: return Cut();
                case 42: Copy(); return false;
                case 43: return Paste();
                case 44: SelectAll(); return false;
                case 45:
                    selectPos = pos;
                    altCursorPosition = -1;
                    return false;
                default:
                    Debug.Log("TextEditor: no edit operation has the value " + operation);
                    return false;
            }
        }

        void PerformMovement(int operation)
        {
            bool refresh = operation < 18 ? PerformMove(operation) : PerformSelect(operation);
            if (refresh)
                RefreshScrollOffset();
        }

        // Cursor moves; false when the move asks for no scroll refresh.
        bool PerformMove(int operation)
        {
            int length = text.Length;
            int lower = Mathf.Min(pos, selectPos);
            int upper = Mathf.Max(pos, selectPos);
            switch (operation)
            {
                case 0:
                    SetBoth(HasSelection() ? lower : Mathf.Max(pos - 1, 0));
                    altCursorPosition = -1;
                    return true;
                case 1:
                    if (HasSelection())
                        SetBoth(upper);
                    else
                    {
                        ++pos;
                        ClampIndices();
                        selectPos = pos;
                    }
                    altCursorPosition = -1;
                    return true;
                case 2:
                    SetBoth(upper);
                    UpdateGraphicalCursor();
                    graphicalCursorPos.y -= 1;
                    SetBoth(IndexAtGraphicalCursor());
                    if (pos <= 0)
                        altCursorPosition = -1;
                    return true;
                case 3:
                    SetBoth(lower);
                    UpdateGraphicalCursor();
                    graphicalCursorPos.y += style.lineHeight + 5;
                    SetBoth(IndexAtGraphicalCursor());
                    if (pos == length)
                        altCursorPosition = -1;
                    return true;
                case 4:
                {
                    int newline = LastNewlineAtOrBefore(lower - 1);
                    SetBoth(newline + 1);
                    return newline == -1;
                }
                case 5:
                {
                    int newline = FirstNewlineAtOrAfter(upper);
                    SetBoth(newline == -1 ? length : newline);
                    return newline == -1;
                }
                case 6: SetBoth(0); return true;
                case 7: SetBoth(length); return true;
                case 10: SetBoth(GraphicalLineStart(lower)); return true;
                case 11: SetBoth(GraphicalLineEnd(upper)); return true;
                case 12: SetBoth(PrevSeparator(lower)); return true;
                case 13:
                    SetBoth(NextSeparator(upper));
                    altCursorPosition = -1;
                    return true;
                case 14:
                    pos = upper;
                    if (pos < length)
                    {
                        int newline = FirstNewlineAtOrAfter(pos + 1);
                        SetBoth(newline == -1 ? length : newline);
                    }
                    return true;
                case 15:
                    SetBoth(lower > 1 ? LastNewlineAtOrBefore(lower - 2) + 1 : 0);
                    return true;
                case 16:
                    if (HasSelection())
                        return PerformMove(1);
                    SetBoth(NextWordStart(pos));
                    altCursorPosition = -1;
                    return true;
                default:
                    if (HasSelection())
                        return PerformMove(0);
                    SetBoth(PrevWordEnd(pos));
                    altCursorPosition = -1;
                    return true;
            }
        }

        // Selection moves; false when the move asks for no further scroll refresh.
        bool PerformSelect(int operation)
        {
            int length = text.Length;
            switch (operation)
            {
                case 18:
                    if (m_WordJustSelected && pos > selectPos)
                        SwapEnds();
                    m_WordJustSelected = false;
                    pos = Mathf.Max(pos - 1, 0);
                    return true;
                case 19:
                    if (m_WordJustSelected && pos < selectPos)
                        SwapEnds();
                    m_WordJustSelected = false;
                    pos = Mathf.Min(pos + 1, length);
                    return true;
                case 20:
                case 21:
                    UpdateGraphicalCursor();
                    graphicalCursorPos.y += operation == 20 ? -1 : style.lineHeight + 5;
                    pos = IndexAtGraphicalCursor();
                    return true;
                case 22: pos = 0; return true;
                case 23: pos = length; return true;
            }
            altCursorPosition = -1;
            return PerformSelectClearingAlt(operation, length);
        }

        bool PerformSelectClearingAlt(int operation, int length)
        {
            int old = pos;
            switch (operation)
            {
                case 26:
                    if (pos < selectPos)
                        pos = GraphicalLineStart(pos);
                    else
                    {
                        pos = GraphicalLineStart(selectPos);
                        selectPos = old;
                    }
                    return true;
                case 27:
                    if (pos > selectPos)
                        pos = GraphicalLineEnd(pos);
                    else
                    {
                        pos = GraphicalLineEnd(selectPos);
                        selectPos = old;
                    }
                    return true;
                case 28: pos = GraphicalLineStart(pos); return true;
                case 29: pos = GraphicalLineEnd(pos); return true;
                case 30: return SelectWordStep(12, selectPos < pos);
                case 31: return SelectWordStep(13, pos < selectPos);
                case 32: pos = PrevWordEnd(pos); return true;
                case 33: pos = NextWordStart(pos); return true;
                case 34:
                {
                    bool inFront = pos > selectPos;
                    if (pos > 1)
                    {
                        pos = LastNewlineAtOrBefore(pos - 2) + 1;
                        if (inFront && pos < selectPos)
                            pos = selectPos;
                    }
                    else
                        SetBoth(0);
                    return true;
                }
                default:
                {
                    bool behind = pos < selectPos;
                    if (pos < length)
                    {
                        int newline = FirstNewlineAtOrAfter(pos + 1);
                        pos = newline == -1 ? length : newline;
                        if (behind && pos > selectPos)
                            pos = selectPos;
                    }
                    return true;
                }
            }
        }

        // A word step of the cursor alone; when it started on the selection's near side it
        // never passes the selection's other end.
        bool SelectWordStep(int move, bool limited)
        {
            int anchor = selectPos;
            selectPos = pos;
            PerformMovement(move);
            selectPos = anchor;
            if (!limited)
                return true;
            pos = move == 12 ? Mathf.Max(pos, anchor) : Mathf.Min(pos, anchor);
            return false;
        }

        void SwapEnds()
        {
            int kept = pos;
            pos = selectPos;
            selectPos = kept;
        }

        bool DeleteForward()
        {
            if (DeleteSelection())
                return true;
            if (pos >= text.Length)
                return false;
            text = text.Remove(pos, 1);
            return true;
        }

        bool DeleteBackward()
        {
            if (DeleteSelection())
                return true;
            if (pos <= 0)
                return false;
            text = text.Remove(pos - 1, 1);
            SetBoth(pos - 1);
            altCursorPosition = -1;
            return true;
        }

        bool DeleteWordBack()
        {
            if (DeleteSelection())
                return true;
            return RemoveBackTo(PrevWordEnd(pos));
        }

        bool DeleteWordForward()
        {
            if (DeleteSelection())
                return true;
            int p = NextWordStart(pos);
            if (pos >= text.Length)
                return false;
            text = text.Remove(pos, p - pos);
            return true;
        }

        bool DeleteParagraphBack()
        {
            if (DeleteSelection())
                return true;
            return RemoveBackTo(LastNewlineAtOrBefore(pos - 1) + 1);
        }

        bool RemoveBackTo(int p)
        {
            if (p == pos)
                return false;
            text = text.Remove(p, pos - p);
            SetBoth(p);
            return true;
        }

        static Dictionary<Event, int> s_Keyactions;

        // The key map's descriptions, one per label; group B is this player's.
        static readonly string[] s_KeyDescriptions = {
            null, "left", "right", "up", "down", "#left", "#right", "#up", "#down", "delete", "backspace",
            "#backspace", "^left", "^right", "&left", "&right", "&up", "&down", "%left", "%right", "%up",
            "%down", "#home", "#end", "#^left", "#^right", "#^up", "#^down", "#&left", "#&right", "#&up",
            "#&down", "#%left", "#%right", "#%up", "#%down", "%a", "%x", "%c", "%v", "^d", "^h", "^b", "^f",
            "^a", "^e", "&delete", "&backspace", "%backspace", "home", "end", "^up", "^down", "^delete",
            "^backspace", "^x", "^c", "^v", "#delete", "^insert", "#insert"
        };

        // Label, operation pairs in binding order.
        static readonly int[] s_AlwaysBindings = { 1, 0, 2, 1, 3, 2, 4, 3, 5, 18, 6, 19, 7, 20, 8, 21, 9, 36,
                                                   10, 37, 11, 37 };
        static readonly int[] s_GroupABindings = {
            12, 10, 13, 11, 14, 12, 15, 13, 16, 15, 17, 14, 18, 10, 19, 11, 20, 6, 21, 7, 22, 22, 23, 23, 24, 26,
            25, 27, 26, 34, 27, 35, 28, 30, 29, 31, 30, 34, 31, 35, 32, 26, 33, 27, 34, 22, 35, 23, 36, 44,
            37, 41, 38, 42, 39, 43, 40, 36, 41, 37, 42, 0, 43, 1, 44, 4, 45, 5, 46, 39, 47, 38, 48, 40
        };
        static readonly int[] s_GroupBBindings = {
            49, 10, 50, 11, 18, 12, 19, 13, 20, 15, 21, 14, 12, 17, 13, 16, 51, 15, 52, 14, 24, 32, 25, 33,
            26, 34, 27, 35, 22, 28, 23, 29, 53, 39, 54, 38, 48, 40, 44, 44, 55, 41, 56, 42, 57, 43, 58, 41,
            59, 42, 60, 43
        };

        static void BindKey(string key, int operation)
        {
            s_Keyactions[Event.ParseKeyEvent(key)] = operation;
        }

        static void BindAll(int[] pairs)
        {
            for (int i = 0; i < pairs.Length; i += 2)
                BindKey(s_KeyDescriptions[pairs[i]], pairs[i + 1]);
        }

        static void BuildKeyMap()
        {
            s_Keyactions = new Dictionary<Event, int>();
            BindAll(s_AlwaysBindings);
            int platform = (int)Application.platform;
            if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
                BindAll(s_GroupABindings);
            else
                BindAll(s_GroupBBindings);
        }

        // Runs the operation bound to the key event; the event's modifiers are left as they were.
        public bool ProcessKeyEvent(Event e)
        {
            if (s_Keyactions == null)
                BuildKeyMap();
            EventModifiers modifiers = e.modifiers;
            e.modifierBit5 = false;
            int operation;
            if (s_Keyactions.TryGetValue(e, out operation))
            {
                PerformEditOp(operation);
                e.modifiers = modifiers;
                RefreshScrollOffset();
                return true;
            }
            e.modifiers = modifiers;
            return false;
        }
    }
}
