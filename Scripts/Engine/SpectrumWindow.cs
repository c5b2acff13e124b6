namespace VexelEngine
{
    // The window a spectrum read applies to the samples before the transform.
    public enum SpectrumWindow
    {
        Rectangular = 0,
        Triangle = 1,
        Hamming = 2,
        Hann = 3,
        Blackman = 4,
        BlackmanHarris = 5,
    }
}
