using System.Collections.Generic;
using VexelEngine;

// A texture of many sprites, found by name. An atlas with a replacement hands every question
// to it, so a whole interface can switch atlases (a higher resolution, say) in one place.
public class UISpriteAtlas : MonoBehaviour
{
    public Material spriteMaterial;
    public List<UISpriteData> sprites = new List<UISpriteData>();
    public UISpriteAtlas replacement;

    public UISpriteData FindSprite(string spriteName)
    {
        if (replacement != null)
            return replacement.FindSprite(spriteName);
        if (string.IsNullOrEmpty(spriteName))
            return null;
        for (int i = 0, count = sprites.Count; i < count; ++i)
        {
            UISpriteData sprite = sprites[i];
            if (sprite != null && sprite.name == spriteName)
                return sprite;
        }
        return null;
    }

    public Texture GetTexture()
    {
        if (replacement != null)
            return replacement.GetTexture();
        return spriteMaterial != null ? spriteMaterial.mainTexture : null;
    }
}
