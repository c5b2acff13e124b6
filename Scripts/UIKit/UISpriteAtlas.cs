using System.Collections.Generic;
using VexelEngine;

// A texture of many sprites, found by name. An atlas with a replacement hands every question
// to it, so a whole interface can switch atlases (a higher resolution, say) in one place.
// Records of the older format are converted once, on first use.
public class UISpriteAtlas : MonoBehaviour
{
    public Material spriteMaterial;
    public List<UISpriteData> sprites = new List<UISpriteData>();
    public UISpriteAtlas replacement;
    public List<UIAtlasLegacySprite> legacySprites = new List<UIAtlasLegacySprite>();
    [System.NonSerialized] public Dictionary<string, int> nameIndex = new Dictionary<string, int>();
    public float pixelSize = 1f;
    public AtlasCoordinateMode legacyCoordinates = AtlasCoordinateMode.Pixels;
    // -1 not yet tested, 0 no, 1 yes.
    [System.NonSerialized] public int premultipliedCache = -1;

    // The list the index was built from and its size then: a list replaced or resized since is
    // indexed again at the next lookup. Duplicate names leave the index smaller than the list,
    // so its own count says nothing about the list.
    List<UISpriteData> m_IndexedList;
    int m_IndexedCount = -1;

    static System.Comparison<UISpriteData> s_CompareByName;
    // How deep NotifyChanged is in a replacement chain.
    static int s_NotifyDepth;

    public static readonly System.Func<UISpriteAtlas, UISpriteAtlas> NextInChain = a => a.replacement;

    // The last atlas of the replacement chain, which answers for this one. A looped chain of
    // stored data is reported and this atlas answers for itself.
    UISpriteAtlas Answering()
    {
        if (replacement == null)
            return this;
        UISpriteAtlas current = this;
        for (int hops = 0; current.replacement != null; ++hops)
        {
            if (hops == UITools.MaxChainHops)
            {
                Debug.LogError(UIKitTexts.ReplacementChainTooLong + UITools.GetObjectPath(gameObject));
                return this;
            }
            current = current.replacement;
        }
        return current;
    }

    // ---- Material and texture ----

    public Material GetMaterial()
    {
        UISpriteAtlas answering = Answering();
        return answering != this ? answering.spriteMaterial : spriteMaterial;
    }

    // Every assignment leaves the premultiplied test to the next question, so a material given
    // from code after start is judged by its own shader. The sprites are told afterwards even
    // when there was no material before: those that could not draw without one draw now.
    public void SetMaterial(Material value)
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
        {
            answering.SetMaterial(value);
            return;
        }
        if (spriteMaterial == null)
        {
            premultipliedCache = -1;
            spriteMaterial = value;
            if (value != null)
                NotifyChanged();
            return;
        }
        NotifyChanged();
        premultipliedCache = -1;
        spriteMaterial = value;
        NotifyChanged();
    }

    public bool GetPremultipliedAlpha()
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.GetPremultipliedAlpha();
        if (premultipliedCache == -1)
        {
            Material material = GetMaterial();
            Shader shader = material != null ? material.shader : null;
            premultipliedCache =
                shader != null && shader.name.Contains(UIKitTexts.PremultipliedShaderMarker) ? 1 : 0;
        }
        return premultipliedCache == 1;
    }

    public Texture GetTexture()
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.GetTexture();
        return spriteMaterial != null ? spriteMaterial.mainTexture : null;
    }

    public float GetPixelSize()
    {
        UISpriteAtlas answering = Answering();
        return answering != this ? answering.pixelSize : pixelSize;
    }

    public void SetPixelSize(float value)
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
        {
            answering.SetPixelSize(value);
            return;
        }
        float clamped = Mathf.Clamp(value, 0.25f, 4f);
        if (pixelSize == clamped)
            return;
        pixelSize = clamped;
        NotifyChanged();
    }

    // ---- Records ----

    public List<UISpriteData> GetSpriteList()
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.GetSpriteList();
        if (sprites.Count == 0)
            UpgradeLegacySprites();
        return sprites;
    }

    public void SetSpriteList(List<UISpriteData> value)
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
        {
            answering.SetSpriteList(value);
            return;
        }
        sprites = value;
    }

    // The record of the name; of two records named alike, the later one.
    public UISpriteData FindSprite(string spriteName)
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.FindSprite(spriteName);
        if (string.IsNullOrEmpty(spriteName))
            return null;
        if (sprites == null)
            return null;
        if (sprites.Count == 0 && !UpgradeLegacySprites())
            return null;
        if (m_IndexedList != sprites || m_IndexedCount != sprites.Count)
            RebuildNameIndex();
        int position;
        if (nameIndex.TryGetValue(spriteName, out position))
        {
            if (position >= 0 && position < sprites.Count)
                return sprites[position];
            RebuildNameIndex();
            return nameIndex.TryGetValue(spriteName, out position) ? sprites[position] : null;
        }
        for (int i = 0, count = sprites.Count; i < count; ++i)
        {
            UISpriteData sprite = sprites[i];
            if (sprite != null && !string.IsNullOrEmpty(sprite.name) && sprite.name == spriteName)
            {
                RebuildNameIndex();
                return sprite;
            }
        }
        return null;
    }

    void RebuildNameIndex()
    {
        nameIndex.Clear();
        for (int i = 0, count = sprites.Count; i < count; ++i)
        {
            UISpriteData sprite = sprites[i];
            if (sprite != null && sprite.name != null)
                nameIndex[sprite.name] = i;
        }
        m_IndexedList = sprites;
        m_IndexedCount = sprites.Count;
    }

    // Every non-empty name, in list order.
    public BetterList<string> GetSpriteNames()
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.GetSpriteNames();
        List<UISpriteData> list = GetSpriteList();
        BetterList<string> names = new BetterList<string>();
        for (int i = 0, count = list.Count; i < count; ++i)
        {
            UISpriteData sprite = list[i];
            if (sprite != null && !string.IsNullOrEmpty(sprite.name))
                names.Add(sprite.name);
        }
        return names;
    }

    // The one name equal to the text but for letter case; else every name holding each word of
    // the text, in list order.
    public BetterList<string> FindSpriteNames(string match)
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.FindSpriteNames(match);
        if (string.IsNullOrEmpty(match))
            return GetSpriteNames();
        List<UISpriteData> list = GetSpriteList();
        BetterList<string> names = new BetterList<string>();
        for (int i = 0, count = list.Count; i < count; ++i)
        {
            UISpriteData sprite = list[i];
            if (sprite != null && !string.IsNullOrEmpty(sprite.name) &&
                string.Equals(match, sprite.name, System.StringComparison.OrdinalIgnoreCase))
            {
                names.Add(sprite.name);
                return names;
            }
        }
        string[] words = match.Split(new char[] { ' ' }, System.StringSplitOptions.RemoveEmptyEntries);
        for (int w = 0; w < words.Length; ++w)
            words[w] = words[w].ToLower();
        for (int i = 0, count = list.Count; i < count; ++i)
        {
            UISpriteData sprite = list[i];
            if (sprite == null || string.IsNullOrEmpty(sprite.name))
                continue;
            string lower = sprite.name.ToLower();
            bool all = true;
            for (int w = 0; w < words.Length && all; ++w)
                all = lower.Contains(words[w]);
            if (all)
                names.Add(sprite.name);
        }
        return names;
    }

    public static int CompareByName(UISpriteData a, UISpriteData b)
    {
        return string.Compare(a.name, b.name);
    }

    public void SortByName()
    {
        if (s_CompareByName == null)
            s_CompareByName = CompareByName;
        sprites.Sort(s_CompareByName);
    }

    // ---- Replacement ----

    public UISpriteAtlas GetReplacement()
    {
        return replacement;
    }

    // A replacement that leads back to this atlas through its own chain is refused, but the
    // one step back (B's replacement is this atlas) is cut at B first, as before.
    public void SetReplacement(UISpriteAtlas value)
    {
        UISpriteAtlas r = value;
        if (r == this)
            r = null;
        if (replacement == r)
            return;
        if (r != null && r.replacement == this)
            r.SetReplacement(null);
        if (r != null && UITools.ChainReaches(r, NextInChain, this, gameObject))
        {
            Debug.LogWarning(UIKitTexts.ReplacementCycleRefused + UITools.GetObjectPath(gameObject));
            return;
        }
        if (replacement != null)
            NotifyChanged();
        replacement = r;
        if (r != null)
            spriteMaterial = null;
        NotifyChanged();
    }

    bool ReferencesAtlas(UISpriteAtlas atlas)
    {
        // Walked, not recursed, so that looped stored data ends.
        if (atlas == null)
            return false;
        return UITools.ChainReaches(this, NextInChain, atlas, gameObject);
    }

    public static bool AreRelated(UISpriteAtlas a, UISpriteAtlas b)
    {
        if (a == null || b == null)
            return false;
        return a == b || a.ReferencesAtlas(b) || b.ReferencesAtlas(a);
    }

    // Every atlas sprite, font and label that draws from this atlas drops what it cached and
    // takes the atlas again.
    public void NotifyChanged()
    {
        if (s_NotifyDepth > UITools.MaxChainHops)
        {
            Debug.LogError(UIKitTexts.ReplacementChainTooLong + UITools.GetObjectPath(gameObject));
            return;
        }
        if (replacement != null)
        {
            ++s_NotifyDepth;
            try
            {
                replacement.NotifyChanged();
            }
            finally
            {
                --s_NotifyDepth;
            }
        }
        UIAtlasSprite[] widgets = UITools.FindAllOfType<UIAtlasSprite>();
        for (int i = 0; widgets != null && i < widgets.Length; ++i)
        {
            UIAtlasSprite widget = widgets[i];
            UISpriteAtlas atlas = widget.GetAtlas();
            if (!AreRelated(this, atlas))
                continue;
            widget.SetAtlas(null);
            widget.SetAtlas(atlas);
        }
        Object[] fonts = Resources.FindObjectsOfTypeAll(typeof(UIBitmapFont));
        for (int i = 0; fonts != null && i < fonts.Length; ++i)
        {
            UIBitmapFont font = fonts[i] as UIBitmapFont;
            if (font == null)
                continue;
            UISpriteAtlas atlas = font.GetAtlas();
            if (!AreRelated(this, atlas))
                continue;
            font.SetAtlas(null);
            font.SetAtlas(atlas);
        }
        UITextLabel[] labels = UITools.FindAllOfType<UITextLabel>();
        for (int i = 0; labels != null && i < labels.Length; ++i)
        {
            UITextLabel label = labels[i];
            UIBitmapFont font = label.GetFont();
            if (font == null || !AreRelated(this, font.GetAtlas()))
                continue;
            label.SetFont(null);
            label.SetFont(font);
        }
    }

    // ---- Older records ----

    bool UpgradeLegacySprites()
    {
        UISpriteAtlas answering = Answering();
        if (answering != this)
            return answering.UpgradeLegacySprites();
        if (sprites.Count != 0 || legacySprites == null || legacySprites.Count == 0 || spriteMaterial == null)
            return false;
        Texture texture = spriteMaterial.mainTexture;
        int width = texture != null ? texture.width : 512;
        int height = texture != null ? texture.height : 512;
        for (int i = 0, count = legacySprites.Count; i < count; ++i)
        {
            UIAtlasLegacySprite old = legacySprites[i];
            Rect outer = old.outer;
            Rect inner = old.inner;
            if (legacyCoordinates == AtlasCoordinateMode.TextureCoordinates)
            {
                outer = UIMath.UVRectToPixels(outer, width, height, true);
                inner = UIMath.UVRectToPixels(inner, width, height, true);
            }
            UISpriteData sprite = new UISpriteData();
            sprite.name = old.name;
            sprite.x = UIRounding.HalfToEven(outer.x);
            sprite.y = UIRounding.HalfToEven(outer.y);
            sprite.width = UIRounding.HalfToEven(outer.width);
            sprite.height = UIRounding.HalfToEven(outer.height);
            sprite.paddingLeft = UIRounding.HalfToEven(old.paddingLeft * outer.width);
            sprite.paddingRight = UIRounding.HalfToEven(old.paddingRight * outer.width);
            sprite.paddingBottom = UIRounding.HalfToEven(old.paddingBottom * outer.height);
            sprite.paddingTop = UIRounding.HalfToEven(old.paddingTop * outer.height);
            sprite.borderLeft = UIRounding.HalfToEven(inner.x - outer.x);
            sprite.borderRight = UIRounding.HalfToEven(outer.xMax - inner.xMax);
            sprite.borderBottom = UIRounding.HalfToEven(outer.yMax - inner.yMax);
            sprite.borderTop = UIRounding.HalfToEven(inner.y - outer.y);
            sprites.Add(sprite);
        }
        legacySprites.Clear();
        return true;
    }
}
