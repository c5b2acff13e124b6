using System.Collections;
using System.Collections.Generic;
using VexelEngine;

// Builds the game's background in code: the home scenery around x 2000 and the battle
// scenery around the origin, each under its own root; switches between them and keeps the
// drifter and streak pools going with recycling coroutines that run on the builder.
public class SceneryBuilder : SceneSingleton<SceneryBuilder>
{
    public GameObject battleRoot;
    public GameObject homeRoot;
    public GameObject frontLayer;
    public GameObject nearLayer;
    public GameObject farLayer;
    public GameObject backLayer;
    public GameObject homeBackdrop;
    public GameObject homePropA;
    public GameObject homeOverlay;
    public GameObject homeSwitchProp;
    public GameObject homePropB;
    public GameObject homePropC;
    public GameObject homePropD;
    public Sprite[] homeDrifterSprites;
    public Sprite[] homeSheet;
    public List<SceneryDrifter> homeDrifters;
    public List<SceneryDrifterScaled> hangingDrifters;
    public List<SceneryStreak> streaks;
    public Sprite[] battleSheet;
    // The two home buttons: interface objects, under the UI root, shown with the home scenery.
    public GameObject homeButtons;

    public void Awake()
    {
        battleRoot = new GameObject(SceneryData.BattleRootName);
        battleRoot.transform.position = Vector3.zero;
        homeRoot = new GameObject(SceneryData.HomeRootName);
        homeRoot.transform.position = Vector3.zero;
        homeDrifters = new List<SceneryDrifter>();
        hangingDrifters = new List<SceneryDrifterScaled>();
        streaks = new List<SceneryStreak>();
        BuildHomeScenery();
        BuildBattleScenery();
        battleRoot.SetActive(false);
    }

    // The loads, separate so that a scene without the game's resources can supply its own.
    protected virtual Object LoadAsset(string path) { return Resources.Load(path); }
    protected virtual Sprite[] LoadSprites(string path) { return Resources.LoadAll<Sprite>(path); }
    protected virtual Shader FindShader(string name) { return Shader.Find(name); }

    public GameObject MakeQuadMesh(string name, string shaderName, string texturePath)
    {
        GameObject quad = new GameObject(name);
        quad.transform.localScale = Vector3.one;
        quad.transform.eulerAngles = Vector3.zero;
        MeshFilter filter = quad.AddComponent<MeshFilter>();
        Mesh mesh = new Mesh();
        MeshRenderer renderer = quad.AddComponent<MeshRenderer>();
        mesh.vertices = new[] {
            new Vector3(-0.5f, 0.5f, 0), new Vector3(0.5f, 0.5f, 0), new Vector3(-0.5f, -0.5f, 0),
            new Vector3(0.5f, -0.5f, 0),
        };
        mesh.uv = new[] { new Vector2(0, 1), new Vector2(1, 1), new Vector2(0, 0), new Vector2(1, 0) };
        mesh.triangles = SceneryData.QuadTriangles;
        mesh.RecalculateNormals();
        filter.mesh = mesh;

        // A texture path holding another kind of asset is a cast error, as for any typed use.
        Texture texture = (Texture)LoadAsset(texturePath);
        Shader shader = FindShader(shaderName);
        if (shader == null)
        {
            Debug.LogError("Scenery shader not found: " + shaderName);
            return quad;
        }
        Material material = renderer.material;
        if (material == null)
        {
            material = new Material(shader);
            renderer.material = material;
        }
        // The shader first: a new shader rebuilds the material's properties.
        material.shader = shader;
        if (texture != null)
            material.mainTexture = texture;
        return quad;
    }

    GameObject Place(GameObject item, GameObject root, Vector3 position, Vector3 scale)
    {
        item.transform.position = position;
        item.transform.localScale = scale;
        item.transform.parent = root.transform;
        return item;
    }

    GameObject Prop(string name, Vector3 position)
    {
        GameObject prop = new GameObject(name);
        prop.transform.parent = homeRoot.transform;
        prop.transform.position = position;
        prop.transform.localScale = new Vector3(100, 100, 1);
        prop.transform.eulerAngles = Vector3.zero;
        return prop;
    }

    static void Show(GameObject item, Sprite sprite)
    {
        item.AddComponent<SpriteRenderer>().sprite = sprite;
    }

    static bool Named(Sprite sprite, string text)
    {
        return sprite != null && sprite.name.IndexOf(text, System.StringComparison.Ordinal) >= 0;
    }

    public void BuildHomeScenery()
    {
        Vector3 screen = new Vector3(1024, 600, 1);
        homeBackdrop = Place(MakeQuadMesh(SceneryData.HomeQuadName, SceneryData.ShaderName,
                                          SceneryData.HomeBackdropTexture),
                             homeRoot, new Vector3(2000, 0, 7), screen);
        homePropA = Prop(SceneryData.PropAName, new Vector3(1913, 217, 6));
        homeOverlay = Place(MakeQuadMesh(SceneryData.HomeQuadName, SceneryData.ShaderName,
                                         SceneryData.HomeOverlayTexture),
                            homeRoot, new Vector3(2000, 0, 4), screen);
        homeSwitchProp = Prop(SceneryData.SwitchPropName, new Vector3(1659.5f, 15, 3));
        homePropB = Prop(SceneryData.PropBName, new Vector3(2377.5f, 27, 3));
        homePropC = Prop(SceneryData.PropCName, new Vector3(1636, -208, 2));
        homePropD = Prop(SceneryData.PropDName, new Vector3(2350.5f, -219, 2));

        homeSheet = LoadSprites(SceneryData.HomeSheetPath) ?? new Sprite[0];
        homeDrifterSprites = new Sprite[2];
        foreach (Sprite sprite in homeSheet)
        {
            if (Named(sprite, SceneryData.PropAName))
                Show(homePropA, sprite);
            else if (Named(sprite, SceneryData.PropBName))
            {
                Show(homePropB, sprite);
                homePropB.AddComponent<HomePropBob>();
                homePropB.AddComponent<HomePropBlink>();
            }
            else if (Named(sprite, SceneryData.SwitchOffSprite))
            {
                Show(homeSwitchProp, sprite);
                homeSwitchProp.AddComponent<HomePropBob>();
                homeSwitchProp.AddComponent<HomePropBlink>();
            }
            else if (Named(sprite, SceneryData.PropCName))
                Show(homePropC, sprite);
            else if (Named(sprite, SceneryData.PropDName))
                Show(homePropD, sprite);
            else if (Named(sprite, SceneryData.HomeDrifterSpriteA))
                homeDrifterSprites[0] = sprite;
            else if (Named(sprite, SceneryData.HomeDrifterSpriteB))
                homeDrifterSprites[1] = sprite;
        }

        for (int j = 0; j < 2; ++j)
        {
            SceneryDrifter drifter = NewHomeDrifter(homeDrifterSprites[j]);
            Vector3 at = drifter.transform.position;
            at.x = j == 0 ? 1800 : 2200;
            drifter.SetPosition(at);
        }
    }

    public void BuildBattleScenery()
    {
        GameObject[] layers = new GameObject[4];
        for (int i = 0; i < 4; ++i)
            layers[i] = MakeQuadMesh(SceneryData.LayerNames[i], SceneryData.ShaderName, SceneryData.LayerTextures[i]);
        frontLayer = layers[0];
        nearLayer = layers[1];
        farLayer = layers[2];
        backLayer = layers[3];
        for (int i = 0; i < 4; ++i)
        {
            layers[i].transform.position = SceneryData.LayerPositions[i];
            layers[i].transform.localScale = SceneryData.LayerScales[i];
            layers[i].AddComponent<TextureScroller>().SetSpeed(SceneryData.LayerSpeeds[i]);
            layers[i].transform.parent = battleRoot.transform;
        }

        battleSheet = LoadSprites(SceneryData.BattleSheetPath) ?? new Sprite[0];
        if (battleSheet.Length < 4)
            Debug.LogError("The battle sheet " + SceneryData.BattleSheetPath + " holds " + battleSheet.Length +
                           " sprites, 4 needed");
        foreach (float x in SceneryData.HangingDrifterX)
        {
            SceneryDrifterScaled drifter = NewHangingDrifter();
            Vector3 at = drifter.transform.position;
            at.x = x;
            drifter.SetPosition(at);
        }
        for (int i = 0; i < 5; ++i)
            NewStreak().gameObject.SetActive(false);
    }

    Sprite BattleSprite(int index)
    {
        return index < battleSheet.Length ? battleSheet[index] : null;
    }

    SceneryDrifter NewHomeDrifter(Sprite sprite)
    {
        GameObject item = new GameObject(SceneryData.HomeDrifterName);
        item.transform.parent = homeRoot.transform;
        SceneryDrifter drifter = item.AddComponent<SceneryDrifter>();
        drifter.SetSprite(sprite);
        drifter.Respawn();
        homeDrifters.Add(drifter);
        return drifter;
    }

    SceneryDrifterScaled NewHangingDrifter()
    {
        GameObject item = new GameObject(SceneryData.HangingDrifterName);
        item.transform.parent = battleRoot.transform;
        SceneryDrifterScaled drifter = item.AddComponent<SceneryDrifterScaled>();
        drifter.SetSprite(BattleSprite(Random.Range(0, 3)));
        drifter.Respawn();
        hangingDrifters.Add(drifter);
        return drifter;
    }

    SceneryStreak NewStreak()
    {
        GameObject item = new GameObject(SceneryData.StreakName);
        item.transform.localScale = new Vector3(100, 100, 1);
        item.transform.parent = battleRoot.transform;
        SceneryStreak streak = item.AddComponent<SceneryStreak>();
        streak.SetSprite(BattleSprite(3));
        streak.Respawn();
        streaks.Add(streak);
        return streak;
    }

    // The home buttons are made the first time the home shows, in the interface's root; a
    // scene without their prefab has none.
    public void ShowHomeButtons(bool shown)
    {
        if (homeButtons == null && shown)
        {
            GameObject prefab = LoadAsset(SceneryData.HomeButtonsPath) as GameObject;
            if (prefab == null)
                return;
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            if (ui == null || ui.uiRoot == null)
                return;
            homeButtons = GameUiTools.InstantiateChild(prefab, ui.uiRoot);
        }
        if (homeButtons != null)
            homeButtons.SetActive(shown);
    }

    public void ShowHomeScenery()
    {
        StopAllCoroutines();
        battleRoot.SetActive(false);
        homeRoot.SetActive(true);
        ShowHomeButtons(true);
        SetHomePropVariant(false);
        StartCoroutine(RecycleHomeDrifter(Random.Range(5.0f, 15.0f)));
    }

    public void ShowBattleScenery()
    {
        StopAllCoroutines();
        battleRoot.SetActive(true);
        homeRoot.SetActive(false);
        ShowHomeButtons(false);
        StartCoroutine(RecycleHangingDrifter(Random.Range(0.1f, 0.5f)));
    }

    // The last sprite whose name holds the look's text wins; with none the sprite stays.
    public void SetHomePropVariant(bool on)
    {
        SpriteRenderer renderer = homeSwitchProp.GetComponent<SpriteRenderer>();
        if (renderer == null)
            return;
        string text = on ? SceneryData.SwitchOnSprite : SceneryData.SwitchOffSprite;
        foreach (Sprite sprite in homeSheet)
            if (Named(sprite, text))
                renderer.sprite = sprite;
    }

    static bool FastMode()
    {
        StageDirector director = StageDirector.Instance;
        return director != null && director.gameSpeed == 2.0f;
    }

    public void ApplyGameSpeed()
    {
        foreach (GameObject layer in new[] { frontLayer, nearLayer, farLayer, backLayer })
            layer.GetComponent<TextureScroller>().ApplyGameSpeed();
        foreach (SceneryDrifterScaled drifter in hangingDrifters)
            if (drifter.gameObject.activeSelf)
                drifter.ApplyGameSpeed();
        if (FastMode())
            StartCoroutine(RecycleStreak(0));
    }

    public IEnumerator RecycleHangingDrifter(float delay)
    {
        yield return new WaitForSeconds(delay);
        bool reused = false;
        foreach (SceneryDrifterScaled drifter in hangingDrifters)
            if (!drifter.gameObject.activeSelf)
            {
                drifter.gameObject.SetActive(true);
                drifter.Respawn();
                reused = true;
                break;
            }
        if (!reused)
            NewHangingDrifter();
        StartCoroutine(RecycleHangingDrifter(Random.Range(0.05f, 0.3f)));
    }

    public IEnumerator RecycleHomeDrifter(float delay)
    {
        yield return new WaitForSeconds(delay);
        bool reused = false;
        foreach (SceneryDrifter drifter in homeDrifters)
            if (!drifter.gameObject.activeSelf)
            {
                drifter.gameObject.SetActive(true);
                drifter.Respawn();
                reused = true;
                break;
            }
        if (!reused)
            NewHomeDrifter(homeDrifterSprites[Random.Range(0, 2)]);
        StartCoroutine(RecycleHomeDrifter(Random.Range(5.0f, 15.0f)));
    }

    public IEnumerator RecycleStreak(float delay)
    {
        yield return new WaitForSeconds(delay);
        bool reused = false;
        foreach (SceneryStreak streak in streaks)
            if (!streak.gameObject.activeSelf)
            {
                streak.gameObject.SetActive(true);
                streak.Respawn();
                reused = true;
                break;
            }
        if (!reused)
            NewStreak();
        if (FastMode())
            StartCoroutine(RecycleStreak(Random.Range(0.0f, 0.2f)));
    }
}
