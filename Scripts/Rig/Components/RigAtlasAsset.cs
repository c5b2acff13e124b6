using System.IO;
using Rig;
using VexelEngine;

// The atlas text of a skeleton's images with the engine materials of its pages. The page atlas
// is read on first use and kept until ForgetAtlas.
public class RigAtlasAsset : ScriptableObject
{
    public TextAsset atlasText;
    public Material[] pageMaterials;
    public PageAtlas atlasCache;

    public void ForgetAtlas()
    {
        atlasCache = null;
    }

    // The page atlas, or null after a logged error. A parse error of the text propagates and
    // leaves no atlas behind.
    public PageAtlas ObtainAtlas()
    {
        if (atlasText == null)
        {
            Debug.LogError(RigMessages.AtlasTextMissing + name, this);
            atlasCache = null;
            return null;
        }
        if (pageMaterials == null || pageMaterials.Length == 0)
        {
            Debug.LogError(RigMessages.AtlasMaterialsMissing + name, this);
            atlasCache = null;
            return null;
        }
        if (atlasCache != null)
            return atlasCache;
        PageAtlas atlas = new PageAtlas(new StringReader(atlasText.text), "", new MaterialPageLoader(this));
        atlas.FlipPiecesVertically();
        atlasCache = atlas;
        return atlasCache;
    }
}
