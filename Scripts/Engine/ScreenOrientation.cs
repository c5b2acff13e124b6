namespace VexelEngine
{
    // The screen's orientations as the screen manager numbers them; AutoRotation asks the
    // player to follow the device within the allowed orientations.
    public enum ScreenOrientation
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
    }
}
