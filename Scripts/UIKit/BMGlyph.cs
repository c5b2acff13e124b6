using System.Collections.Generic;

// One glyph of a bitmap font: its rectangle in the font image (rows from the top), where it
// sits against the pen and the line top, how far the pen moves, and its kerning against the
// characters that may precede it.
[System.Serializable]
public class BMGlyph
{
    public int code;
    public int x;
    public int y;
    public int width;
    public int height;
    public int offsetX;
    public int offsetY;
    public int advance;
    // 0 or 15: all channels; 1, 2, 4 or 8: the one channel the glyph image is packed into.
    public int channel;
    // Pairs of (previous character, amount); null until the first SetKerning. Always even.
    public List<int> kerningPairs;

    public int GetKerning(int previousCode)
    {
        if (kerningPairs == null || previousCode == 0)
            return 0;
        for (int i = 0, count = kerningPairs.Count; i < count; i += 2)
            if (kerningPairs[i] == previousCode)
                return kerningPairs[i + 1];
        return 0;
    }

    public void SetKerning(int previousCode, int amount)
    {
        if (kerningPairs == null)
            kerningPairs = new List<int>();
        for (int i = 0; i < kerningPairs.Count; i += 2)
        {
            if (kerningPairs[i] == previousCode)
            {
                kerningPairs[i + 1] = amount;
                return;
            }
        }
        kerningPairs.Add(previousCode);
        kerningPairs.Add(amount);
    }

    // Cuts the glyph to the rectangle; what is cut at the left or top goes into the offset so
    // that the glyph keeps its place on screen. A glyph wholly outside keeps a size of 0
    // rather than a negative one, and its advance.
    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        int right = x + width;
        int bottom = y + height;
        if (x < xMin)
        {
            int d = xMin - x;
            x += d;
            width -= d;
            offsetX += d;
        }
        if (y < yMin)
        {
            int d = yMin - y;
            y += d;
            height -= d;
            offsetY += d;
        }
        if (right > xMax)
            width -= right - xMax;
        if (bottom > yMax)
            height -= bottom - yMax;
        if (width < 0)
            width = 0;
        if (height < 0)
            height = 0;
    }
}
