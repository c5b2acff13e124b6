using System.IO;
using Rig;
using VexelEngine;

// Gives each atlas page the owner's material whose main texture has the page image's file name.
public class MaterialPageLoader : ITexturePageLoader
{
    public readonly RigAtlasAsset owner;

    public MaterialPageLoader(RigAtlasAsset owner)
    {
        this.owner = owner;
    }

    public void LoadPage(AtlasPageInfo page, string path)
    {
        string pageName = Path.GetFileNameWithoutExtension(path);
        Material match = null;
        Texture matchTexture = null;
        foreach (Material material in owner.pageMaterials)
        {
            if (material == null)
                continue;
            Texture texture = material.mainTexture;
            if (texture == null)
            {
                Debug.LogError(RigMessages.PageMaterialWithoutTexture + material.name, material);
                return;
            }
            if (texture.name == pageName)
            {
                match = material;
                matchTexture = texture;
                break;
            }
        }
        if (match == null)
        {
            Debug.LogError(RigMessages.PageMaterialNotFound + pageName + RigMessages.PageMaterialNotFoundInAsset +
                               owner.name,
                           owner);
            return;
        }
        page.pageHandle = match;
        if (page.pageWidth == 0 || page.pageHeight == 0)
        {
            page.pageWidth = matchTexture.width;
            page.pageHeight = matchTexture.height;
        }
    }

    public void UnloadPage(object handle)
    {
    }
}
