using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The automatic layout. In the layout event every request adds an entry to a tree of
    // groups, which is measured and placed at the end of the callback; in every later event
    // the same requests, in the same order, walk the tree and get their rectangles. One tree
    // per GUI callback owner and one per window, each kept for the rest of the run.
    public class GUILayoutUtility
    {
        // The trees of one owner or window: the open group, the stack of open groups (the
        // root at the bottom) and the group that holds the owner's areas and windows.
        internal sealed class LayoutCache
        {
            internal GUILayoutGroup rootGroup = new GUILayoutGroup();
            internal Stack<GUILayoutGroup> groupStack = new Stack<GUILayoutGroup>();
            internal GUILayoutGroup windowGroup = new GUILayoutGroup();

            internal LayoutCache()
            {
                groupStack.Push(rootGroup);
            }

            internal LayoutCache(LayoutCache other)
            {
                rootGroup = other.rootGroup;
                groupStack = other.groupStack;
                windowGroup = other.windowGroup;
            }

            internal void CopyFrom(LayoutCache other)
            {
                rootGroup = other.rootGroup;
                groupStack = other.groupStack;
                windowGroup = other.windowGroup;
            }
        }

        static readonly Dictionary<int, LayoutCache> s_LayoutCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_WindowCaches = new Dictionary<int, LayoutCache>();

        // The one cache every request works on; selecting a cache copies its references here.
        internal static readonly LayoutCache current = new LayoutCache();

        static readonly Rect kDummyRectangle = new Rect(0, 0, 1, 1);

        static GUIStyle s_SpaceStyle;

        internal static LayoutCache SelectCache(int id, bool isWindow)
        {
            Dictionary<int, LayoutCache> caches = isWindow ? s_WindowCaches : s_LayoutCaches;
            LayoutCache cache;
            if (!caches.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                caches[id] = cache;
            }
            current.CopyFrom(cache);
            return cache;
        }

        // The layout event starts a new tree; later events walk the one it built.
        internal static void BeginLayout(int id)
        {
            LayoutCache cache = SelectCache(id, false);
            if (Event.current.type == EventType.Layout)
                StartNewTree(cache, new GUILayoutGroup());
            else
                current.CopyFrom(cache);
        }

        internal static void BeginWindowLayout(int windowId, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectCache(windowId, true);
            if (Event.current.type == EventType.Layout)
            {
                var root = new GUILayoutGroup();
                root.Style = style;
                root.windowId = windowId;
                if (options != null)
                    root.ApplyLayoutOptions(options);
                StartNewTree(cache, root);
            }
            else
            {
                current.CopyFrom(cache);
            }
        }

        static void StartNewTree(LayoutCache cache, GUILayoutGroup root)
        {
            cache.rootGroup = root;
            cache.groupStack.Clear();
            cache.groupStack.Push(root);
            cache.windowGroup = new GUILayoutGroup();
            current.CopyFrom(cache);
        }

        // The end of a layout event: the owner's root within the screen, or a window's root at
        // its window, then the areas and windows in place.
        internal static void PerformLayout()
        {
            GUILayoutGroup root = current.rootGroup;
            if (root.windowId == -1)
            {
                root.ComputeWidth();
                root.PlaceHorizontally(0, Mathf.Min(Screen.width, root.maxWidth));
                root.ComputeHeight();
                root.PlaceVertically(0, Mathf.Min(Screen.height, root.maxHeight));
            }
            else
            {
                LayoutGroupInPlace(root);
            }
            LayoutWindowGroups(current.windowGroup);
        }

        internal static void PerformLayoutFullScreen()
        {
            GUILayoutGroup root = current.rootGroup;
            root.ComputeWidth();
            root.PlaceHorizontally(0, Screen.width);
            root.ComputeHeight();
            root.PlaceVertically(0, Screen.height);
            LayoutWindowGroups(current.windowGroup);
        }

        // Lays the owner's root out at the width; answers its minimum height.
        internal static float PerformLayoutToWidth(float width)
        {
            GUILayoutGroup root = current.rootGroup;
            if (root == null)
                return 0;
            if (root.windowId != -1)
            {
                LayoutGroupInPlace(root);
                return 0;
            }
            root.ComputeWidth();
            root.PlaceHorizontally(0, width);
            root.ComputeHeight();
            root.PlaceVertically(0, Mathf.Min(Screen.height, root.maxHeight));
            float minHeight = root.minHeight;
            LayoutWindowGroups(current.windowGroup);
            return minHeight;
        }

        internal static void LayoutWindowGroups(GUILayoutGroup windows)
        {
            foreach (GUILayoutEntry child in windows.children)
                LayoutGroupInPlace((GUILayoutGroup)child);
            windows.cursor = 0;
        }

        // An area keeps the size its code preset; a window takes its native rectangle, within
        // its own range, and the native window is moved to the result.
        internal static void LayoutGroupInPlace(GUILayoutGroup group)
        {
            if (group.isWindow)
            {
                group.ComputeWidth();
                Rect window = Internal_GetWindowRect(group.windowId);
                group.PlaceHorizontally(window.x, Mathf.Clamp(window.width, group.minWidth, group.maxWidth));
                group.ComputeHeight();
                group.PlaceVertically(window.y, Mathf.Clamp(window.height, group.minHeight, group.maxHeight));
                Internal_MoveWindow(group.windowId, group.rect);
                return;
            }
            float presetMinWidth = group.minWidth, presetMaxWidth = group.maxWidth;
            group.ComputeWidth();
            group.PlaceHorizontally(group.rect.x, Mathf.Clamp(group.maxWidth, presetMinWidth, presetMaxWidth));
            float presetMinHeight = group.minHeight, presetMaxHeight = group.maxHeight;
            group.ComputeHeight();
            group.PlaceVertically(group.rect.y, Mathf.Clamp(group.maxHeight, presetMinHeight, presetMaxHeight));
        }

        internal static GUILayoutGroup BeginGroup(GUIStyle style, GUILayoutOption[] options, Type groupType)
        {
            return OpenGroup(current.rootGroup, style, options, groupType);
        }

        // Opens a group held by the window group: areas and window contents.
        internal static GUILayoutGroup BeginArea(GUIStyle style, Type groupType)
        {
            return OpenGroup(current.windowGroup, style, null, groupType);
        }

        static GUILayoutGroup OpenGroup(GUILayoutGroup parent, GUIStyle style, GUILayoutOption[] options,
                                        Type groupType)
        {
            GUILayoutGroup group;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroupOfType(groupType);
                group.Style = style;
                if (options != null)
                    group.ApplyLayoutOptions(options);
                parent.AddEntry(group);
            }
            else
            {
                group = parent.NextEntry() as GUILayoutGroup;
                if (group == null)
                    throw new ArgumentException(
                        "A layout group was asked for where the layout event made none, during " + type);
                group.RewindCursor();
            }
            current.groupStack.Push(group);
            current.rootGroup = group;
            return group;
        }

        // The name of the closing control only tells groups apart when reading code.
        internal static void EndGroup(string groupName)
        {
            current.groupStack.Pop();
            current.rootGroup = current.groupStack.Peek();
        }

        internal static GUILayoutGroup CreateGroupOfType(Type groupType)
        {
            if (!typeof(GUILayoutGroup).IsAssignableFrom(groupType))
                throw new ArgumentException("A layout group must be a GUILayoutGroup or derive from it");
            return (GUILayoutGroup)Activator.CreateInstance(groupType);
        }

        internal static GUILayoutGroup CurrentGroup
        {
            get { return current.rootGroup; }
        }

        public static Rect GetContentRect(GUIContent content, GUIStyle style)
        {
            return GetContentRect(content, style, null);
        }

        public static Rect GetContentRect(GUIContent content, GUIStyle style, params GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.isHeightDependantOnWidth)
                    {
                        current.rootGroup.AddEntry(new GUIWordWrapSizer(style, content, options));
                    }
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        current.rootGroup.AddEntry(new GUILayoutEntry(size.x, size.x, size.y, size.y, style, options));
                    }
                    return kDummyRectangle;
                case EventType.Used:
                    return kDummyRectangle;
                default:
                    return current.rootGroup.NextEntry().rect;
            }
        }

        public static Rect GetSizedRect(float width, float height)
        {
            return SizedRect(width, width, height, height, GUIStyle.none, null);
        }

        public static Rect GetSizedRect(float width, float height, GUIStyle style)
        {
            return SizedRect(width, width, height, height, style, null);
        }

        public static Rect GetSizedRect(float width, float height, params GUILayoutOption[] options)
        {
            return SizedRect(width, width, height, height, GUIStyle.none, options);
        }

        public static Rect GetSizedRect(float width, float height, GUIStyle style, params GUILayoutOption[] options)
        {
            return SizedRect(width, width, height, height, style, options);
        }

        public static Rect GetSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight)
        {
            return SizedRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, null);
        }

        public static Rect GetSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return SizedRect(minWidth, maxWidth, minHeight, maxHeight, style, null);
        }

        public static Rect GetSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                   params GUILayoutOption[] options)
        {
            return SizedRect(minWidth, maxWidth, minHeight, maxHeight, GUIStyle.none, options);
        }

        public static Rect GetSizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                                   params GUILayoutOption[] options)
        {
            return SizedRect(minWidth, maxWidth, minHeight, maxHeight, style, options);
        }

        static Rect SizedRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                              GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    current.rootGroup.AddEntry(
                        new GUILayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options));
                    return kDummyRectangle;
                case EventType.Used:
                    return kDummyRectangle;
                default:
                    return current.rootGroup.NextEntry().rect;
            }
        }

        public static Rect GetAspectRatioRect(float aspect)
        {
            return AspectRatioRect(aspect, null);
        }

        public static Rect GetAspectRatioRect(float aspect, GUIStyle style)
        {
            return AspectRatioRect(aspect, null);
        }

        public static Rect GetAspectRatioRect(float aspect, params GUILayoutOption[] options)
        {
            return AspectRatioRect(aspect, options);
        }

        public static Rect GetAspectRatioRect(float aspect, GUIStyle style, params GUILayoutOption[] options)
        {
            return AspectRatioRect(aspect, options);
        }

        static Rect AspectRatioRect(float aspect, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    current.rootGroup.AddEntry(new GUIAspectRatioSizer(aspect, options));
                    return kDummyRectangle;
                case EventType.Used:
                    return kDummyRectangle;
                default:
                    return current.rootGroup.NextEntry().rect;
            }
        }

        // The rectangle of the last request, once the layout event is over.
        public static Rect LastRect()
        {
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
                return kDummyRectangle;
            return current.rootGroup.LastEntryRect();
        }

        // The style of spaces: they take part in sizes and stretch, never in margins or
        // spacing. Read twice it is the same object; it never stretches in width.
        internal static GUIStyle SpaceStyle
        {
            get
            {
                if (s_SpaceStyle == null)
                    s_SpaceStyle = new GUIStyle();
                s_SpaceStyle.stretchWidth = false;
                return s_SpaceStyle;
            }
        }

        // (0, 0, 0, 0) for a window not shown.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect Internal_GetWindowRect(int windowID);

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        // The union of the window rectangles; (0, 0, 0, 0) without windows.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetWindowsBounds();
    }
}
