namespace VexelEngine
{
    // How GUI.DrawTexture fits an image into its rectangle.
    public enum ScaleMode
    {
        // The whole image over the whole rectangle, whatever its aspect.
        StretchToFill = 0,
        // The whole rectangle, cut from the image's middle at the rectangle's aspect.
        ScaleAndCrop = 1,
        // The whole image, in the largest part of the rectangle of the image's aspect.
        ScaleToFit = 2,
    }
}
