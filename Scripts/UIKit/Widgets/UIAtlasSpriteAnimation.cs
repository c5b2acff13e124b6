using System.Collections.Generic;
using VexelEngine;

// A flip-book on the atlas sprite of the same object: the atlas's sprites whose names start
// with a prefix, in name order, on real time so that it plays while the game is paused.
public class UIAtlasSpriteAnimation : MonoBehaviour
{
    public string namePrefix = "";
    public UIAtlasSprite sprite;
    public List<string> frameNames = new List<string>();
    public int framesPerSecond = 30;
    public bool loop = true;
    public bool snap = true;
    public float elapsed;
    public int frameIndex;
    public bool playing = true;

    public int GetFrameCount()
    {
        return frameNames.Count;
    }

    public int GetFramesPerSecond()
    {
        return framesPerSecond;
    }

    public void SetFramesPerSecond(int value)
    {
        framesPerSecond = value;
    }

    public string GetNamePrefix()
    {
        return namePrefix;
    }

    public void SetNamePrefix(string value)
    {
        if (string.CompareOrdinal(namePrefix, value) == 0)
            return;
        namePrefix = value;
        RebuildFrameList();
    }

    public bool GetLoop()
    {
        return loop;
    }

    public void SetLoop(bool value)
    {
        loop = value;
    }

    public bool IsPlaying()
    {
        return playing;
    }

    public void Play()
    {
        playing = true;
    }

    public void Pause()
    {
        playing = false;
    }

    public void Restart()
    {
        playing = true;
        frameIndex = 0;
        if (sprite != null && frameNames.Count > 0)
            ShowCurrent();
    }

    protected virtual void Start()
    {
        RebuildFrameList();
    }

    // One frame at most per engine frame; a long frame leaves its surplus for the next ones.
    protected virtual void Update()
    {
        if (!playing || frameNames.Count < 2 || !Application.isPlaying || framesPerSecond <= 0)
            return;
        elapsed += UIRealClock.GetDeltaTime();
        float rate = 1f / framesPerSecond;
        if (!(rate < elapsed))
            return;
        elapsed = rate > 0f ? elapsed - rate : 0f;
        if (++frameIndex >= frameNames.Count)
        {
            frameIndex = 0;
            playing = loop;
        }
        if (playing)
            ShowCurrent();
    }

    void ShowCurrent()
    {
        sprite.SetSpriteName(frameNames[frameIndex]);
        if (snap)
            sprite.SnapToPixels();
    }

    void RebuildFrameList()
    {
        if (sprite == null)
            sprite = GetComponent<UIAtlasSprite>();
        frameNames.Clear();
        if (sprite == null || sprite.GetAtlas() == null)
            return;
        List<UISpriteData> records = sprite.GetAtlas().GetSpriteList();
        bool all = string.IsNullOrEmpty(namePrefix);
        for (int i = 0, count = records.Count; i < count; ++i)
        {
            UISpriteData record = records[i];
            if (record == null || record.name == null)
                continue;
            if (all || record.name.StartsWith(namePrefix))
                frameNames.Add(record.name);
        }
        frameNames.Sort();
    }
}
