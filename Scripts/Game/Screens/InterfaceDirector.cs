using System.Collections;
using VexelEngine;

// Builds and owns the game's interface: the UI root from its prefab (event camera, screen
// cover, backdrop), the backdrop fitted to the screen's aspect, three layers under the root
// and the seven screens in the screen layer. Offers the screen cover, faded in and out to
// hide scene changes, and timed activation of objects.
public class InterfaceDirector : SceneSingleton<InterfaceDirector>
{
    public const string UiPrefabPath = "UI/InterfaceRoot";
    public const string CoverName = "ScreenCover";
    public const string BackdropName = "Backdrop";
    public const string ScreenLayerName = "ScreenLayer";
    public const string PopupLayerName = "PopupLayer";
    public const string TopLayerName = "TopLayer";

    public const string BattleHudPath = "UI/Screens/BattleHud";
    public const string SkillBarPath = "UI/Screens/SkillBar";
    public const string StatusPanelPath = "UI/Screens/StatusPanel";
    public const string UpgradeListPath = "UI/Screens/UpgradeList";
    public const string OptionsPanelPath = "UI/Screens/OptionsPanel";
    public const string StageSelectPath = "UI/Screens/StageSelect";
    public const string ConfirmDialogPath = "UI/Screens/ConfirmDialog";

    public const float ReferenceAspect = 1024f / 600f;
    public const float CoverSpeed = 0.8f;
    public const int PopupDepth = 5;
    public const int TopDepth = 50;
    public const int ScreenLayer = 8;

    internal const string MissingRectPrefix = "The UI prefab has no active rect named ";

    public GameObject screenLayer;
    public GameObject popupLayer;
    public GameObject topLayer;
    public UIRectBase screenCover;
    public UIRectBase backdrop;
    GameObject m_UiRoot;
    BattleHudPanel m_BattleHud;
    SkillButtonBar m_SkillBar;
    BattleStatusPanel m_StatusPanel;
    UpgradeListPanel m_MenuPanelA;
    OptionsPanel m_OptionsPanel;
    StageSelectPanel m_MenuPanelB;
    ConfirmDialogPanel m_StagePanel;

    // Counts the cover and uncover routines started; a routine ends once a later one started,
    // so two routines on the one alpha never pull against each other.
    int m_CoverGeneration;

    // How many cover and uncover routines have started.
    internal int coverGeneration { get { return m_CoverGeneration; } }

    public GameObject uiRoot { get { return m_UiRoot; } set { m_UiRoot = value; } }
    public BattleHudPanel battleHud { get { return m_BattleHud; } set { m_BattleHud = value; } }
    public SkillButtonBar skillBar { get { return m_SkillBar; } set { m_SkillBar = value; } }
    public BattleStatusPanel statusPanel { get { return m_StatusPanel; } set { m_StatusPanel = value; } }
    public UpgradeListPanel menuPanelA { get { return m_MenuPanelA; } set { m_MenuPanelA = value; } }
    public OptionsPanel optionsPanel { get { return m_OptionsPanel; } set { m_OptionsPanel = value; } }
    public StageSelectPanel menuPanelB { get { return m_MenuPanelB; } set { m_MenuPanelB = value; } }
    public ConfirmDialogPanel stagePanel { get { return m_StagePanel; } set { m_StagePanel = value; } }

    public override void Init()
    {
        Initialize();
    }

    public virtual void Initialize()
    {
        m_BattleHud = null;
        m_SkillBar = null;
        m_StatusPanel = null;
        m_MenuPanelA = null;
        m_OptionsPanel = null;
        m_MenuPanelB = null;
        m_StagePanel = null;
        screenCover = null;
        backdrop = null;

        m_UiRoot = LoadPrefab(UiPrefabPath, null);
        if (m_UiRoot == null)
            return;

        UIRectBase[] rects = m_UiRoot.GetComponentsInChildren<UIRectBase>();
        for (int i = 0; i < rects.Length; ++i)
        {
            string name = rects[i].name;
            if (name == CoverName)
            {
                screenCover = rects[i];
                screenCover.SetAlpha(0f);
                screenCover.gameObject.SetActive(false);
            }
            else if (name == BackdropName)
            {
                backdrop = rects[i];
                FitBackdrop(backdrop.transform, Screen.width, Screen.height);
            }
        }
        if (screenCover == null)
            Debug.LogError(MissingRectPrefix + CoverName);
        if (backdrop == null)
            Debug.LogError(MissingRectPrefix + BackdropName);

        DontDestroyOnLoad(m_UiRoot);
        ActivationRunner.On(m_UiRoot);

        RebuildScreenLayer();
        RebuildPopupLayer();
        RebuildTopLayer();
        LoadParts();
    }

    // Stretches the backdrop across the axis the screen has more of than the 1024 x 600
    // content; an equal aspect leaves the scale as it is.
    public static void FitBackdrop(Transform target, int width, int height)
    {
        float w = width;
        float h = height;
        float aspect = w / h;
        if (aspect > ReferenceAspect)
            target.localScale = new Vector3((float)((double)w / (1024.0 * (double)h / 600.0)), 1f, 1f);
        else if (aspect < ReferenceAspect)
            target.localScale = new Vector3(1f, (float)((double)h / (600.0 * (double)w / 1024.0)), 1f);
    }

    // Virtual: test directors build the prefabs in code.
    public virtual GameObject LoadPrefab(string path, GameObject parent)
    {
        GameObject prefab = Resources.Load(path) as GameObject;
        if (prefab == null)
            return null;
        GameObject copy = Instantiate(prefab) as GameObject;
        if (!copy)
            return copy;
        Transform transform = copy.transform;
        if (parent != null)
            transform.parent = parent.transform;
        else if (screenLayer != null)
            transform.parent = screenLayer.transform;
        else
            transform.parent = null;
        Transform source = prefab.transform;
        transform.localPosition = source.localPosition;
        transform.localRotation = Quaternion.identity;
        transform.localScale = source.localScale;
        return copy;
    }

    public T LoadPart<T>(string path, GameObject parent) where T : Component
    {
        GameObject copy = LoadPrefab(path, parent);
        if (copy == null)
            return null;
        return copy.GetComponent<T>();
    }

    // An existing screen means a rebuilt screen layer first; a destroyed one compares equal to
    // null, so a second call rebuilds the layer once and then recreates every screen.
    public void LoadParts()
    {
        m_BattleHud = ReloadPart(m_BattleHud, BattleHudPath);
        m_SkillBar = ReloadPart(m_SkillBar, SkillBarPath);
        m_StatusPanel = ReloadPart(m_StatusPanel, StatusPanelPath);
        m_MenuPanelA = ReloadPart(m_MenuPanelA, UpgradeListPath);
        m_OptionsPanel = ReloadPart(m_OptionsPanel, OptionsPanelPath);
        m_MenuPanelB = ReloadPart(m_MenuPanelB, StageSelectPath);
        m_StagePanel = ReloadPart(m_StagePanel, ConfirmDialogPath);
        // The pop-ups are made shown, so that they wake and register their instances, and
        // then wait hidden until they are opened.
        HideIfShown(m_OptionsPanel);
        HideIfShown(m_StagePanel);
    }

    static void HideIfShown(Component screen)
    {
        if (screen != null && screen.gameObject.activeSelf)
            screen.gameObject.SetActive(false);
    }

    T ReloadPart<T>(T current, string path) where T : Component
    {
        if (current != null)
            GetInstance().RebuildScreenLayer();
        return LoadPart<T>(path, null);
    }

    public void RebuildScreenLayer()
    {
        if (screenLayer != null)
            DestroyImmediate(screenLayer);
        screenLayer = new GameObject(ScreenLayerName);
        Transform transform = screenLayer.transform;
        transform.parent = m_UiRoot != null ? m_UiRoot.transform : null;
        transform.localPosition = Vector3.zero;
        transform.localRotation = Quaternion.identity;
        transform.localScale = Vector3.one;
        screenLayer.layer = ScreenLayer;
    }

    public void RebuildPopupLayer()
    {
        popupLayer = RebuildPanelLayer(popupLayer, PopupLayerName, PopupDepth);
    }

    public void RebuildTopLayer()
    {
        topLayer = RebuildPanelLayer(topLayer, TopLayerName, TopDepth);
    }

    GameObject RebuildPanelLayer(GameObject layer, string name, int depth)
    {
        if (layer != null)
            DestroyImmediate(layer);
        layer = GameUiTools.CreateChild(name, m_UiRoot);
        if (layer == null)
            return null;
        layer.AddComponent<UIPanel>();
        UITools.ShiftDepth(layer, depth);
        return layer;
    }

    public void StartCover()
    {
        StopAllCoroutines();
        StartCoroutine(CoverRoutine());
    }

    public void StartUncover()
    {
        StopAllCoroutines();
        StartCoroutine(UncoverRoutine());
    }

    public IEnumerator CoverRoutine()
    {
        int generation = ++m_CoverGeneration;
        UIRectBase cover = screenCover;
        if (cover == null)
            yield break;
        if (!cover.gameObject.activeSelf)
        {
            cover.gameObject.SetActive(true);
            cover.SetAlpha(0f);
        }
        while (cover != null && cover.GetAlpha() < 1f && generation == m_CoverGeneration)
        {
            float alpha = cover.GetAlpha() + Time.deltaTime * CoverSpeed;
            cover.SetAlpha(alpha > 1f ? 1f : alpha);
            yield return null;
        }
    }

    public IEnumerator UncoverRoutine()
    {
        int generation = ++m_CoverGeneration;
        UIRectBase cover = screenCover;
        if (cover == null)
            yield break;
        cover.SetAlpha(1f);
        while (cover != null && cover.GetAlpha() > 0f)
        {
            if (generation != m_CoverGeneration)
                yield break;
            float alpha = cover.GetAlpha() - Time.deltaTime * CoverSpeed;
            cover.SetAlpha(alpha < 0f ? 0f : alpha);
            yield return null;
        }
        if (cover != null && generation == m_CoverGeneration)
            cover.gameObject.SetActive(false);
    }

    public float GetCoverAlpha()
    {
        if (screenCover == null || !screenCover.gameObject.activeSelf)
            return 1f;
        return screenCover.GetAlpha();
    }

    public bool IsCoverActive()
    {
        return screenCover != null && screenCover.gameObject.activeSelf;
    }

    public bool IsBackdropActive()
    {
        return backdrop != null && backdrop.gameObject.activeSelf;
    }

    // Runs on a helper behaviour of the UI root, so the cover's StopAllCoroutines never drops a
    // pending activation; the director itself runs it only while there is no UI root.
    public void ActivateAfter(GameObject target, bool state, float delay)
    {
        MonoBehaviour host = ActivationRunner.On(uiRoot);
        if (host == null)
            host = this;
        host.StartCoroutine(ActivateAfterRoutine(target, state, delay));
    }

    public static IEnumerator ActivateAfterRoutine(GameObject target, bool state, float delay)
    {
        yield return new WaitForSeconds(delay);
        if (target)
            UITools.SetActiveTree(target, state);
    }
}
