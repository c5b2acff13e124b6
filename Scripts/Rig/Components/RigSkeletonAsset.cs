using System;
using System.IO;
using Rig;
using VexelEngine;

// The skeleton text over one atlas asset, with the crossfades between its animations. The setup
// data and the crossfade table are built together on first use and kept until ForgetCaches or
// until a request finds the atlas or the text missing.
public class RigSkeletonAsset : ScriptableObject
{
    public RigAtlasAsset atlasAsset;
    public TextAsset skeletonText;
    public string[] mixFrom = new string[0];
    public string[] mixTo = new string[0];
    public float[] mixDurations = new float[0];
    public SkelSetup setupCache;
    public CrossfadeTable crossfadeCache;
    public float importScale = 1;
    public float fallbackMix;

    public void ForgetCaches()
    {
        setupCache = null;
        crossfadeCache = null;
    }

    public CrossfadeTable GetCrossfadeTable()
    {
        if (crossfadeCache == null)
            GetSetupData(false);
        return crossfadeCache;
    }

    // The setup data, or null; quiet keeps the asset's own errors out of the log.
    public SkelSetup GetSetupData(bool quiet)
    {
        if (atlasAsset == null)
        {
            if (!quiet)
                Debug.LogError(RigMessages.SkeletonAtlasMissing + name, this);
            ForgetCaches();
            return null;
        }
        if (skeletonText == null)
        {
            if (!quiet)
                Debug.LogError(RigMessages.SkeletonTextMissing + name, this);
            ForgetCaches();
            return null;
        }
        PageAtlas atlas = atlasAsset.ObtainAtlas();
        if (atlas == null)
        {
            ForgetCaches();
            return null;
        }
        if (setupCache != null)
            return setupCache;

        try
        {
            SkeletonFileLoader loader = new SkeletonFileLoader(atlas);
            loader.Scale = importScale;
            setupCache = loader.LoadFromReader(new StringReader(skeletonText.text));
        }
        catch (Exception error)
        {
            if (!quiet)
                Debug.LogError(RigMessages.SkeletonTextFailed + name + RigMessages.ErrorPartSeparator + error.Message +
                                   RigMessages.ErrorPartSeparator + error.StackTrace,
                               this);
            return null;
        }

        crossfadeCache = new CrossfadeTable(setupCache);
        crossfadeCache.defaultFade = fallbackMix;
        SetCrossfadeRows(quiet);
        return setupCache;
    }

    // Each row on its own: a row naming an animation the setup lacks, or running past the end
    // of the parallel lists, is logged and skipped; the others are set.
    void SetCrossfadeRows(bool quiet)
    {
        if (mixFrom == null)
            return;
        for (int i = 0; i < mixFrom.Length; ++i)
        {
            if (mixTo == null || mixDurations == null || i >= mixTo.Length || i >= mixDurations.Length)
            {
                if (!quiet)
                    Debug.LogError(RigMessages.CrossfadeRowOutOfRange + i);
                continue;
            }
            if (string.IsNullOrEmpty(mixFrom[i]) || string.IsNullOrEmpty(mixTo[i]))
                continue;
            try
            {
                crossfadeCache.SetFadeByName(mixFrom[i], mixTo[i], mixDurations[i]);
            }
            catch (ArgumentException error)
            {
                if (!quiet)
                    Debug.LogError(error.Message, this);
            }
        }
    }
}
