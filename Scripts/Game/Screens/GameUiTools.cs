using System;
using VexelEngine;
using Object = VexelEngine.Object;

// The game's helpers for objects and UI kit widgets: child objects, layers, local
// coordinates, activation (also after a delay), fades, label texts, sprites, buttons and
// toggles, pixel conversions and the click interval. No state; every operation is static and
// does nothing (null, false) for a null or destroyed object.
public class GameUiTools : MonoBehaviour
{
    internal const string LoadFailedPrefix = "No UI prefab at ";
    public const string NumberPrefix = "x";
    public const string DaysPrefix = "Day ";
    public const string DaysAndTimePrefix = "Day+";
    public const float ClickInterval = 0.35f;

    public static GameObject CreateChild(string name, GameObject parent)
    {
        if (!parent)
            return null;
        GameObject child = new GameObject(name);
        child.layer = parent.layer;
        Transform t = child.transform;
        t.parent = parent.transform;
        ResetLocal(t);
        return child;
    }

    public static GameObject LoadChild(string path, GameObject parent)
    {
        GameObject prefab = Resources.Load(path) as GameObject;
        if (prefab == null)
        {
            Debug.LogError(LoadFailedPrefix + path);
            return null;
        }
        return InstantiateChild(prefab, parent);
    }

    // A copy of the source under the parent, or beside the source without one; it takes the
    // layer of its new parent (a copy left at the top keeps its own).
    public static GameObject InstantiateChild(GameObject source, GameObject parent)
    {
        if (!source)
            return null;
        GameObject copy = Instantiate(source) as GameObject;
        if (!copy)
            return copy;
        Transform newParent = parent ? parent.transform : source.transform.parent;
        Transform t = copy.transform;
        t.parent = newParent;
        if (newParent != null)
            SetLayerRecursive(copy, newParent.gameObject.layer);
        ResetLocal(t);
        return copy;
    }

    public static T InstantiateChildComponent<T>(GameObject source, GameObject parent) where T : Component
    {
        GameObject copy = InstantiateChild(source, parent);
        return copy ? copy.GetComponent<T>() : null;
    }

    static void ResetLocal(Transform t)
    {
        t.localPosition = Vector3.zero;
        t.localRotation = Quaternion.identity;
        t.localScale = Vector3.one;
    }

    public static void SetLocalX(Component c, float value)
    {
        if (!c)
            return;
        Vector3 p = c.transform.localPosition;
        c.transform.localPosition = new Vector3(value, p.y, p.z);
    }

    public static void SetLocalY(Component c, float value)
    {
        if (!c)
            return;
        Vector3 p = c.transform.localPosition;
        c.transform.localPosition = new Vector3(p.x, value, p.z);
    }

    public static void SetLocalZ(Component c, float value)
    {
        if (!c)
            return;
        Vector3 p = c.transform.localPosition;
        c.transform.localPosition = new Vector3(p.x, p.y, value);
    }

    public static void SetActiveOf(Component c, bool state)
    {
        if (c)
            SetActive(c.gameObject, state);
    }

    public static void SetActive(GameObject go, bool state)
    {
        if (go)
            UITools.SetActiveTree(go, state);
    }

    // At once for a delay of 0 or less or not a number; otherwise after the delay of game
    // time, through the interface director, whatever the scene does meanwhile.
    public static void SetActiveLater(GameObject go, bool state, float delay)
    {
        if (!go)
            return;
        if (!(delay > 0))
        {
            SetActive(go, state);
            return;
        }
        InterfaceDirector director = InterfaceDirector.GetInstance();
        if (director != null)
            director.ActivateAfter(go, state, delay);
    }

    public static bool IsActiveOf(Component c)
    {
        return c ? IsActive(c.gameObject) : false;
    }

    public static bool IsActive(GameObject go)
    {
        return go ? UITools.IsObjectActive(go) : false;
    }

    // The rect's virtual re-evaluation of geometry and alpha.
    public static void Invalidate(UIRectBase rect, bool includeChildren)
    {
        if (rect)
            rect.Refresh(includeChildren);
    }

    // More than the click interval of real time since the event camera's last click; true
    // when no pointer has been handled yet.
    public static bool ClickIntervalPassed()
    {
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        if (touch == null)
            return true;
        return UIRealClock.GetTime() - touch.clickTime > ClickInterval;
    }

    public static float ScreenToUiPixels(int pixels)
    {
        float value = pixels;
        UIScreenRoot root = EventRoot();
        return root != null ? value * root.GetPixelSizeAdjustment() : value;
    }

    public static float UiToScreenPixels(int pixels)
    {
        float value = pixels;
        UIScreenRoot root = EventRoot();
        return root != null ? value / root.GetPixelSizeAdjustment() : value;
    }

    static UIScreenRoot EventRoot()
    {
        Camera camera = UICamera.currentCamera;
        return camera ? UITools.FindComponentUpwards<UIScreenRoot>(camera.gameObject) : null;
    }

    // The object's own rect, else the first on it or its descendants.
    static UIRectBase FindRect(GameObject go, bool ownFirst)
    {
        if (!go)
            return null;
        UIRectBase rect = ownFirst ? go.GetComponent<UIRectBase>() : null;
        return rect != null ? rect : go.GetComponentInChildren<UIRectBase>();
    }

    public static UIAlphaTween FadeTo(GameObject go, float alpha, float duration, bool fromZero)
    {
        UIRectBase rect = FindRect(go, true);
        if (rect == null)
            return null;
        if (fromZero)
            rect.SetAlpha(0f);
        return UIAlphaTween.Begin(rect.gameObject, duration, alpha);
    }

    public static void SetAlphaIn(GameObject go, float alpha)
    {
        UIRectBase rect = FindRect(go, false);
        if (rect != null)
            rect.SetAlpha(alpha);
    }

    public static void SetAlpha(UIRectBase rect, float alpha)
    {
        if (rect)
            rect.SetAlpha(alpha);
    }

    public static void SetAlphaAll(GameObject go, float alpha)
    {
        if (!go)
            return;
        foreach (UIRectBase rect in go.GetComponentsInChildren<UIRectBase>())
            rect.SetAlpha(alpha);
    }

    // The object and everything below it, inactive objects included.
    public static void SetLayerRecursive(GameObject go, int layer)
    {
        if (!go)
            return;
        foreach (Transform t in go.GetComponentsInChildren<Transform>(true))
            t.gameObject.layer = layer;
    }

    public static void SetText(UITextLabel label, string text)
    {
        if (label)
            label.SetText(text);
    }

    public static void SetNumber(UITextLabel label, int value, bool withPrefix)
    {
        if (label)
            label.SetText(withPrefix ? NumberPrefix + value : value.ToString());
    }

    // hh:mm:ss under a day; from a day on the days, with the time of day unless its seconds
    // are 0 (so a day and two hours shows the days alone).
    public static void SetDuration(UITextLabel label, int seconds)
    {
        if (!label)
            return;
        TimeSpan span = TimeSpan.FromSeconds(seconds);
        string text;
        if (span.Days < 1)
            text = span.ToString();
        else
        {
            TimeSpan rest = span - TimeSpan.FromDays(span.Days);
            text = rest.Seconds < 1 ? DaysPrefix + span.Days : DaysAndTimePrefix + span.Days + rest.ToString();
        }
        label.SetText(text);
    }

    public static void SetTextOf(GameObject go, string text)
    {
        if (go)
            SetText(go.GetComponent<UITextLabel>(), text);
    }

    public static void SetSpriteName(UIAtlasSprite sprite, string name)
    {
        if (sprite)
            sprite.SetSpriteName(name);
    }

    // The sprite from the loaded atlas of that name; nothing changes without one.
    public static void SetSpriteFromAtlas(UIAtlasSprite sprite, string atlasName, string spriteName)
    {
        if (!sprite)
            return;
        UISpriteAtlas current = sprite.GetAtlas();
        if (current != null && current.name == atlasName)
        {
            sprite.SetSpriteName(spriteName);
            return;
        }
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(UISpriteAtlas)))
        {
            UISpriteAtlas atlas = found as UISpriteAtlas;
            if (atlas != null && atlas.name == atlasName)
            {
                sprite.SetAtlas(atlas);
                sprite.SetSpriteName(spriteName);
                return;
            }
        }
    }

    public static void SetButtonSprite(UIPushButton button, string name)
    {
        if (!button || !button.tweenTarget)
            return;
        SetSpriteName(button.tweenTarget.GetComponent<UIAtlasSprite>(), name);
    }

    // Switching off with force works on a grouped toggle too; the toggle's instant and
    // allow-none flags keep their values.
    public static void SetToggle(UICheckToggle toggle, bool state, bool instant, bool forceOff)
    {
        if (!toggle)
            return;
        bool savedInstant = toggle.instant;
        toggle.instant = instant;
        if (state || !forceOff)
            toggle.SetValue(state);
        else
        {
            bool savedAllowNone = toggle.allowNone;
            toggle.allowNone = true;
            toggle.SetValue(false);
            toggle.allowNone = savedAllowNone;
        }
        toggle.instant = savedInstant;
    }
}
