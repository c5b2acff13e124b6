using System.Collections.Generic;
using VexelEngine;

// The kit's on-screen debug overlay: the last lines logged to it (at most 21, oldest first),
// or, while asked by the event camera and nothing is logged, the path of the object under the
// pointer. Its one component is created on demand and survives scene loads. Main thread.
public class UIDebugOverlay : MonoBehaviour
{
    const int kMaxLines = 21;

    static bool showHovered;
    static readonly List<string> lines = new List<string>();
    static UIDebugOverlay instance;
    static readonly GUILayoutOption[] kNoOptions = new GUILayoutOption[0];

    public static bool GetShowHovered()
    {
        return showHovered;
    }

    // Only while playing; switching it on makes sure the overlay exists.
    public static void SetShowHovered(bool value)
    {
        if (!Application.isPlaying)
            return;
        showHovered = value;
        if (value)
            EnsureInstance();
    }

    // While playing, kept on the overlay (the oldest line dropped past 21); otherwise an
    // ordinary engine log message.
    public static void Log(string text)
    {
        if (!Application.isPlaying)
        {
            Debug.Log(text);
            return;
        }
        if (lines.Count >= kMaxLines)
            lines.RemoveAt(0);
        lines.Add(text);
        EnsureInstance();
    }

    public static void LogValues(params object[] values)
    {
        System.Text.StringBuilder text = new System.Text.StringBuilder();
        if (values != null)
        {
            for (int i = 0; i < values.Length; ++i)
            {
                if (i > 0)
                    text.Append(UIKitTexts.DebugValueSeparator);
                text.Append(values[i] == null ? string.Empty : values[i].ToString());
            }
        }
        Log(text.ToString());
    }

    public static void ClearLines()
    {
        lines.Clear();
    }

    public static int GetLineCount()
    {
        return lines.Count;
    }

    public static string GetLine(int index)
    {
        return lines[index];
    }

    public static UIDebugOverlay GetInstance()
    {
        return instance;
    }

    // The outline of the bounds in red at the depth of their centre, for one frame, depth-tested.
    public static void DrawBounds(Bounds bounds)
    {
        Vector3 c = bounds.center;
        Vector3 min = c - bounds.extents;
        Vector3 max = c + bounds.extents;
        Color red = new Color(1f, 0f, 0f, 1f);
        Debug.DrawLine(new Vector3(min.x, min.y, c.z), new Vector3(max.x, min.y, c.z), red, 0f, true);
        Debug.DrawLine(new Vector3(min.x, min.y, c.z), new Vector3(min.x, max.y, c.z), red, 0f, true);
        Debug.DrawLine(new Vector3(max.x, min.y, c.z), new Vector3(max.x, max.y, c.z), red, 0f, true);
        Debug.DrawLine(new Vector3(min.x, max.y, c.z), new Vector3(max.x, max.y, c.z), red, 0f, true);
    }

    static void EnsureInstance()
    {
        if (instance != null)
            return;
        GameObject go = new GameObject(UIKitTexts.DebugOverlayName);
        instance = go.AddComponent<UIDebugOverlay>();
        Object.DontDestroyOnLoad(go);
    }

    public void OnGUI()
    {
        if (lines.Count > 0)
        {
            for (int i = 0; i < lines.Count; ++i)
                GUILayout.Label(lines[i], kNoOptions);
            return;
        }
        if (!showHovered || !Application.isPlaying)
            return;
        GameObject hovered = UICamera.hoveredObject;
        if (hovered == null)
            return;
        string path = UITools.GetObjectPath(hovered).Replace(UIKitTexts.DebugHoveredRemoved, string.Empty);
        GUILayout.Label(UIKitTexts.DebugHoveredPrefix + path, kNoOptions);
    }
}
