using VexelEngine;

// The scenery's constant data: object names, sprite-name texts, resource paths, the quad's
// triangles, the start x of the hanging drifters and the layers' places and speeds.
public static class SceneryData
{
    public const string BattleRootName = "battle scenery";
    public const string HomeRootName = "home scenery";
    public const string HomeQuadName = "home quad";
    public const string FrontLayerName = "layer front";
    public const string NearLayerName = "layer near";
    public const string FarLayerName = "layer far";
    public const string BackLayerName = "layer back";

    // Each prop's object name is the text its sprite's name contains.
    public const string PropAName = "home_tree";
    public const string PropBName = "home_well";
    public const string PropCName = "home_rock";
    public const string PropDName = "home_bush";
    public const string SwitchPropName = "home lamp";
    public const string SwitchOffSprite = "home_lamp_off";
    public const string SwitchOnSprite = "home_lamp_on";
    public const string HomeDrifterSpriteA = "home_cloud_a";
    public const string HomeDrifterSpriteB = "home_cloud_b";

    public const string HomeDrifterName = "home drifter";
    public const string HangingDrifterName = "hanging drifter";
    public const string StreakName = "streak";

    public const string ShaderName = "Vexel/Scenery Layer";
    public const string HomeBackdropTexture = "Scenery/home_backdrop";
    public const string HomeOverlayTexture = "Scenery/home_overlay";
    public const string FrontLayerTexture = "Scenery/layer_front";
    public const string NearLayerTexture = "Scenery/layer_near";
    public const string FarLayerTexture = "Scenery/layer_far";
    public const string BackLayerTexture = "Scenery/layer_back";
    public const string HomeSheetPath = "Scenery/home_sheet";
    public const string HomeButtonsPath = "UI/HomeButtons";
    public const string BattleSheetPath = "Scenery/battle_sheet";

    // Top left, top right, bottom left, bottom right; both triangles clockwise as the camera
    // (looking along +z) sees them.
    public static readonly int[] QuadTriangles = { 0, 1, 2, 2, 1, 3 };

    public static readonly float[] HangingDrifterX = {
        -650, -540, -430, -320, -210, -100, 10, 120, 230, 340, 450, 560, 670,
    };

    // The four battle layers, front to back.
    public static readonly string[] LayerNames = { FrontLayerName, NearLayerName, FarLayerName, BackLayerName };
    public static readonly string[] LayerTextures = { FrontLayerTexture, NearLayerTexture, FarLayerTexture,
                                                      BackLayerTexture };
    public static readonly Vector3[] LayerPositions = {
        new Vector3(0, -245.5f, -2.5f), new Vector3(0, -109, 2), new Vector3(0, 149, 4), new Vector3(0, 127, 5),
    };
    public static readonly Vector3[] LayerScales = {
        new Vector3(1024, 109, 1), new Vector3(1024, 384, 1), new Vector3(1024, 302, 1), new Vector3(1024, 346, 1),
    };
    public static readonly float[] LayerSpeeds = { 1.0f, 0.5f, 0.3f, 0.15f };

    // The skill strike's frames are at this prefix followed by the skill level.
    public const string SkillStrikePathPrefix = "Effects/skill_strike_";
    public const string DigitSheetPath = "Effects/damage_digits";
}
