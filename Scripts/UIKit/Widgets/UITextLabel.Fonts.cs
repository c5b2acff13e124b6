using VexelEngine;

// The text widget's registry of engine fonts and the glyph-texture rebuild callback they
// share.
public partial class UITextLabel
{
    // ---- Engine-font registry ----

    // One registration per label, counted per engine font: a font gets the rebuilt callback
    // with its first label and loses it with its last.
    public void RegisterEngineFont(Font value)
    {
        if (registeredEngineFont == value)
            return;
        if (registeredEngineFont != null)
        {
            int count;
            if (!engineFontUsers.TryGetValue(registeredEngineFont, out count))
            {
                registeredEngineFont.textureRebuildCallback = null;
            }
            else
            {
                count = Mathf.Max(count - 1, 0);
                if (count == 0)
                {
                    registeredEngineFont.textureRebuildCallback = null;
                    engineFontUsers.Remove(registeredEngineFont);
                }
                else
                {
                    engineFontUsers[registeredEngineFont] = count;
                }
            }
        }
        registeredEngineFont = value;
        if (value != null)
        {
            int count;
            if (!engineFontUsers.TryGetValue(value, out count))
                value.textureRebuildCallback = OnEngineFontTextureRebuilt;
            engineFontUsers[value] = count + 1;
        }
    }

    // Every label's characters are requested before any label rebuilds. A rebuild caused by
    // those requests runs both passes once more after this one ends.
    public static void OnEngineFontTextureRebuilt()
    {
        if (s_RebuildRunning)
        {
            s_RebuildAgain = true;
            return;
        }
        s_RebuildRunning = true;
        try
        {
            do
            {
                s_RebuildAgain = false;
                for (int i = 0; i < activeLabels.count; ++i)
                {
                    UITextLabel label = activeLabels.items[i];
                    Font f = label != null ? label.GetEngineFont() : null;
                    if (f != null)
                        f.RequestCharactersInTexture(label.text, label.printedFontSize, label.fontStyle);
                }
                for (int i = 0; i < activeLabels.count; ++i)
                {
                    UITextLabel label = activeLabels.items[i];
                    if (label == null || label.GetEngineFont() == null)
                        continue;
                    label.DetachFromPanel();
                    label.EnsurePanel();
                }
            } while (s_RebuildAgain);
        }
        finally
        {
            s_RebuildRunning = false;
        }
    }
}
