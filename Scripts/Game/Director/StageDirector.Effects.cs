using System.Collections.Generic;
using VexelEngine;

// The director's effect pools: strikes, damage texts and gold texts, taken from their pools
// or made when every pooled one is in use.
public partial class StageDirector
{
    // Effects: the first inactive pooled object, or a new one added to the pool.
    static T TakeFree<T>(List<T> pool) where T : Component
    {
        foreach (T item in pool)
            if (item != null && !item.gameObject.activeSelf)
            {
                item.gameObject.SetActive(true);
                return item;
            }
        return null;
    }

    public virtual void ShowStrikeA(Vector3 point)
    {
        StrikeFlipbookA strike = TakeFree(strikePoolA);
        if (strike == null && (strike = NewStrike<StrikeFlipbookA>(strikePrefabA)) != null)
        {
            strikePoolA.Add(strike);
            strike.gameObject.SetActive(true);
        }
        if (strike != null)
            strike.SetLocalPosition(point);
    }

    public virtual void ShowStrikeB(Vector3 point)
    {
        StrikeFlipbookB strike = TakeFree(strikePoolB);
        if (strike == null && (strike = NewStrike<StrikeFlipbookB>(strikePrefabB)) != null)
        {
            strikePoolB.Add(strike);
            strike.gameObject.SetActive(true);
        }
        if (strike != null)
            strike.SetLocalPosition(point);
    }

    public virtual void ShowFloatingText(Vector3 point, int amount, bool highlight)
    {
        FloatingTextEffect text = TakeFree(floatingTexts);
        if (text == null && (text = CreateFloatingText()) != null)
        {
            floatingTexts.Add(text);
            text.gameObject.SetActive(true);
        }
        if (text != null)
            text.Show(point, amount, highlight);
    }

    public virtual void ShowGoldGain(long amount)
    {
        ZoomTextEffect text = TakeFree(goldTexts);
        if (text == null && (text = CreateGoldText()) != null)
        {
            goldTexts.Add(text);
            text.gameObject.SetActive(true);
        }
        if (text != null)
            text.Show(amount);
        // No coin clips means no sound rather than a pick from an empty list.
        if (!effectsMuted && coinClips != null && coinClips.Length > 0)
            ReplaceableEngineCalls.PlayOneShot(coinSource, coinClips[Random.Range(0, coinClips.Length)]);
    }

    // How the damage and gold texts are made: from their prefabs, in the interface's layers.
    public virtual FloatingTextEffect CreateFloatingText() { return FloatingTextEffect.Create(); }
    public virtual ZoomTextEffect CreateGoldText() { return ZoomTextEffect.Create(); }
}
