namespace VexelEngine
{
    // Where a texture drawn in a rectangle lands and which part of it shows, per scale mode.
    internal static class ScaledTextureRects
    {
        // The screen and source rectangles of the scale mode; false for a mode there is none of.
        internal static bool Calculate(Rect position, ScaleMode scaleMode, float imageAspect, out Rect outScreenRect,
                                       out Rect outSourceRect)
        {
            float screenAspect = position.width / position.height;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    outScreenRect = position;
                    outSourceRect = new Rect(0, 0, 1, 1);
                    return true;
                case ScaleMode.ScaleAndCrop:
                    outScreenRect = position;
                    if (imageAspect < screenAspect)
                    {
                        float f = imageAspect / screenAspect;
                        outSourceRect = new Rect(0, (1 - f) * 0.5f, 1, f);
                    }
                    else
                    {
                        float f = screenAspect / imageAspect;
                        outSourceRect = new Rect(0.5f - f * 0.5f, 0, f, 1);
                    }
                    return true;
                case ScaleMode.ScaleToFit:
                    outSourceRect = new Rect(0, 0, 1, 1);
                    if (imageAspect < screenAspect)
                    {
                        float f = imageAspect / screenAspect;
                        outScreenRect = new Rect(position.x + position.width * (1 - f) * 0.5f, position.y,
                                                 f * position.width, position.height);
                    }
                    else
                    {
                        float f = screenAspect / imageAspect;
                        outScreenRect = new Rect(position.x, position.y + position.height * (1 - f) * 0.5f,
                                                 position.width, f * position.height);
                    }
                    return true;
                default:
                    outScreenRect = new Rect();
                    outSourceRect = new Rect();
                    return false;
            }
        }
    }
}
