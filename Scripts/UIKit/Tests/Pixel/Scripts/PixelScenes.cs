using System.Runtime.CompilerServices;
using VexelEngine;
using UIKitTests;

namespace UIKitPixelTests
{
    // The touches the pixel host feeds its next frame.
    public static class PixelInput
    {
        // A touch of the id in the phase (0 began, 3 ended) at the screen point, tapped once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PushTouch(int id, int phase, float x, float y);
    }

    // A click on its object turns it red at once.
    public class RedOnClick : MonoBehaviour
    {
        public static int clicks;

        void OnUIClick()
        {
            ++clicks;
            UIColorTween.Begin(gameObject, 0f, Color.red);
        }
    }

    // Counts the clicks its object gets.
    public class ClickCount : MonoBehaviour
    {
        public static int clicks;

        void OnUIClick() { ++clicks; }
    }

    // The kit's pixel scenes: one test sprite at the centre of the 128 x 128 view, its geometry
    // appended to one draw batch of a panel by hand (the panel's part), uploaded, and the batch
    // object placed at the view's centre. The batch finds its shader by name through the
    // shader name map of the data folder.
    // A test sprite drawn with the kit's default shader and its own texture, no material.
    public class ShadedSprite : TestSprite
    {
        public override Shader GetShader()
        {
            return Shader.Find(UIKitTexts.DefaultShader);
        }
    }

    public static class PixelScenes
    {
        const float kCentre = 64f;

        // A texture of one colour.
        static Texture2D Solid(int size, Color colour)
        {
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    texture.SetPixel(x, y, colour);
            texture.Apply(false);
            return texture;
        }

        // A texture of a 4-texel blue ring around a green centre, sampled texel by texel.
        static Texture2D Framed(int size, int ring)
        {
            Texture2D texture = new Texture2D(size, size, TextureFormat.RGBA32, false);
            texture.filterMode = FilterMode.Point;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    bool border = x < ring || y < ring || x >= size - ring || y >= size - ring;
                    texture.SetPixel(x, y, border ? Color.blue : Color.green);
                }
            texture.Apply(false);
            return texture;
        }

        static TestSprite Sprite(int width, int height, SpriteDrawMode mode, Color colour)
        {
            TestSprite sprite = KitScene.Object("Sprite", null, 0, 0).AddComponent<TestSprite>();
            sprite.width = width;
            sprite.height = height;
            sprite.drawMode = mode;
            sprite.color = colour;
            sprite.RecomputeFinalAlpha(1);
            return sprite;
        }

        // Draws the sprite through a new batch of the named shader (the kit's default when
        // null) with the texture; false when the shader is missing.
        static bool Draw(TestSprite sprite, Texture texture, string shaderName)
        {
            return Draw(sprite, texture, shaderName, null);
        }

        // The same under a panel set up by the caller (null for a plain one).
        static bool Draw(TestSprite sprite, Texture texture, string shaderName, UIPanel panel)
        {
            Shader shader = shaderName != null ? Shader.Find(shaderName) : null;
            if (shaderName != null && shader == null)
                return false;
            if (panel == null)
                panel = KitScene.Panel("Panel", null, 0, 0);
            UIDrawBatch batch = UIDrawBatch.Create("Batch", panel, null, texture, shader);
            batch.panel = panel;
            if (sprite != null)
                sprite.FillGeometry(batch.vertices, batch.uvs, batch.colours);
            else
                UIText.EmitText(s_Text, batch.vertices, batch.uvs, batch.colours);
            batch.UploadGeometry(1);
            batch.transform.position = new Vector3(kCentre, kCentre, 0f);
            return batch.GetMesh() != null && batch.GetMesh().vertexCount > 0;
        }

        // A 40 x 20 red sprite on a white texture.
        public static bool StretchedRed(string shaderName)
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Stretched, Color.red);
            return Draw(sprite, Solid(4, Color.white), shaderName);
        }

        // The same sprite filled to the half from the left.
        public static bool HalfBar()
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Filled, Color.red);
            sprite.fillDirection = SpriteFillDirection.HorizontalBar;
            sprite.fillAmount = 0.5f;
            return Draw(sprite, Solid(4, Color.white), null);
        }

        // A 64 x 32 nine-slice of a 16 x 16 texture whose 4-texel border is blue, its centre
        // green.
        public static bool NineSlice()
        {
            TestSprite sprite = Sprite(64, 32, SpriteDrawMode.NineSlice, Color.white);
            sprite.texture = Framed(16, 4);
            sprite.border = new Vector4(4f, 4f, 4f, 4f);
            sprite.inner = new Rect(0.25f, 0.25f, 0.5f, 0.5f);
            return Draw(sprite, sprite.texture, null);
        }

        // The red sprite at half alpha through the premultiplied shader.
        public static bool HalfAlphaPremultiplied()
        {
            TestSprite sprite = Sprite(40, 20, SpriteDrawMode.Stretched, new Color(1f, 0f, 0f, 0.5f));
            sprite.premultiplied = true;
            return Draw(sprite, Solid(4, Color.white), "UIKit/Premultiplied Colored");
        }

        // An 80 x 80 white sprite under a soft-clipping panel whose 60 x 60 clip, softness 8,
        // sits at the centre.
        public static bool SoftClip()
        {
            TestSprite sprite = Sprite(80, 80, SpriteDrawMode.Stretched, Color.white);
            UIPanel panel = KitScene.Panel("Clipping panel", null, 0, 0);
            panel.clipping = PanelClipMode.SoftClip;
            panel.softClipCount = 1;
            panel.batchClipRange = new Vector4(0f, 0f, 30f, 30f);
            // The panel's own pass derives the range from the region.
            panel.clipRegion = new Vector4(0f, 0f, 60f, 60f);
            panel.clipSoftness = new Vector2(8f, 8f);
            return Draw(sprite, Solid(4, Color.white), null, panel);
        }

        // A square sprite of the colour on a white texture at the panel's origin, drawn by the
        // panel's own pass.
        static TestSprite PanelSprite(UIPanel panel, int size, Color colour, int depth)
        {
            TestSprite sprite = KitScene.Object("Sprite", panel.gameObject, 0, 0).AddComponent<ShadedSprite>();
            sprite.width = size;
            sprite.height = size;
            sprite.drawMode = SpriteDrawMode.Stretched;
            sprite.color = colour;
            sprite.texture = Solid(4, Color.white);
            sprite.depth = depth;
            return sprite;
        }

        // A 120 x 120 white sprite under a panel at the view's centre that soft-clips to a
        // 100 x 100 region of softness 10. The widget joins the panel at its start and the
        // panel's late pass builds, fills and places the batch: the test runs frames for them.
        public static bool PanelSoftClip()
        {
            UIPanel panel = KitScene.Panel("Clipping panel", null, kCentre, kCentre);
            panel.clipping = PanelClipMode.SoftClip;
            panel.clipRegion = new Vector4(0f, 0f, 100f, 100f);
            panel.clipSoftness = new Vector2(10f, 10f);
            PanelSprite(panel, 120, Color.white, 0);
            return true;
        }

        // A 2D UI root built in code in a scene whose only camera neither clears nor draws, a
        // sprite of a white 8 x 8 atlas sprite under it, and the draw calls built at once. The
        // root's scale, which its start would set, is applied here with its height at the
        // view's (128), so one virtual pixel is one pixel of the view.
        public static bool BuiltRootSprite()
        {
            Camera[] cameras = UITools.FindAllOfType<Camera>();
            for (int i = 0; i < cameras.Length; ++i)
            {
                cameras[i].clearFlags = CameraClearFlags.Nothing;
                cameras[i].cullingMask = 0;
            }
            UIPanel panel = UITools.CreateUiRoot(false);
            UIScreenRoot root = panel.GetComponent<UIScreenRoot>();
            root.minimumHeight = 128;
            root.UpdateScale();
            UISpriteAtlas atlas = new GameObject("White atlas").AddComponent<UISpriteAtlas>();
            atlas.spriteMaterial = new Material(Shader.Find(UIKitTexts.DefaultShader));
            atlas.spriteMaterial.mainTexture = Solid(8, Color.white);
            UISpriteData white = new UISpriteData();
            white.name = "white";
            white.SetRect(0, 0, 8, 8);
            atlas.sprites.Add(white);
            UITools.CreateAtlasSprite(panel.gameObject, atlas, "white");
            UITools.BuildDrawCallsNow(panel.gameObject);
            return true;
        }

        // A 100 x 20 white bar at the view's centre (x 14..113) under a panel, shown by a
        // left-to-right fill bar at a half.
        public static bool PanelFillBar()
        {
            UIPanel panel = KitScene.Panel("Bar panel", null, kCentre, kCentre);
            TestSprite sprite = PanelSprite(panel, 100, Color.white, 0);
            sprite.height = 20;
            UIFillBar bar = panel.gameObject.AddComponent<UIFillBar>();
            bar.SetForeground(sprite);
            bar.SetValue(0.5f);
            return true;
        }

        // A 64 x 32 white sprite at the view's centre with a tint button (this host has no 2D
        // colliders, which a push button keeps its enabled state in), put in a look at once.
        public static bool PanelButton(int state)
        {
            UIPanel panel = KitScene.Panel("Button panel", null, kCentre, kCentre);
            TestSprite sprite = PanelSprite(panel, 64, Color.white, 0);
            sprite.height = 32;
            UITintButton button = sprite.gameObject.AddComponent<UITintButton>();
            button.SetState((UITintButtonState)state, true);
            return true;
        }

        // A 64 x 64 atlas texture of four 32 x 32 cells, point filtered: red and green in the
        // top row, blue and white below (atlas records count rows from the top).
        static UISpriteAtlas QuarteredAtlas()
        {
            return QuarteredAtlas(UIKitTexts.DefaultShader);
        }

        static Texture2D s_Quartered;

        // The same atlas with a material of the named shader over the texture, or without a
        // material for a null name.
        static UISpriteAtlas QuarteredAtlas(string shaderName)
        {
            Texture2D texture = new Texture2D(64, 64, TextureFormat.RGBA32, false);
            texture.filterMode = FilterMode.Point;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    bool top = y >= 32, right = x >= 32;
                    texture.SetPixel(x, y, top ? (right ? Color.green : Color.red) : (right ? Color.white : Color.blue));
                }
            texture.Apply(false);
            s_Quartered = texture;
            UISpriteAtlas atlas = new GameObject("Atlas").AddComponent<UISpriteAtlas>();
            if (shaderName != null)
                atlas.spriteMaterial = QuarteredMaterial(shaderName);
            string[] names = {"red", "green", "blue", "white"};
            for (int i = 0; i < names.Length; ++i)
            {
                UISpriteData cell = new UISpriteData();
                cell.name = names[i];
                cell.x = (i % 2) * 32;
                cell.y = (i / 2) * 32;
                cell.width = 32;
                cell.height = 32;
                atlas.sprites.Add(cell);
            }
            return atlas;
        }

        // The atlas's "green" cell stretched over 40 x 40 at the view's centre, under a panel
        // whose own pass draws it: the test runs frames for the panel.
        public static bool GreenAtlasCell()
        {
            UIPanel panel = KitScene.Panel("Atlas panel", null, kCentre, kCentre);
            UIAtlasSprite sprite = KitScene.Object("Green", panel.gameObject, 0, 0).AddComponent<UIAtlasSprite>();
            sprite.atlas = QuarteredAtlas();
            sprite.spriteName = "green";
            sprite.width = 40;
            sprite.height = 40;
            sprite.drawMode = SpriteDrawMode.Stretched;
            return true;
        }

        static Material QuarteredMaterial(string shaderName)
        {
            Material material = new Material(Shader.Find(shaderName));
            material.mainTexture = s_Quartered;
            return material;
        }

        static UISpriteAtlas s_HalfAlphaAtlas;

        // The green cell at alpha 0.5, 40 x 40 at the view's centre under a panel, its atlas's
        // material of the named shader (none for null). The test runs frames for the panel.
        public static bool HalfAlphaGreen(string shaderName)
        {
            UIPanel panel = KitScene.Panel("Alpha panel", null, kCentre, kCentre);
            UIAtlasSprite sprite = KitScene.Object("Half green", panel.gameObject, 0, 0).AddComponent<UIAtlasSprite>();
            s_HalfAlphaAtlas = QuarteredAtlas(shaderName);
            sprite.atlas = s_HalfAlphaAtlas;
            sprite.spriteName = "green";
            sprite.width = 40;
            sprite.height = 40;
            sprite.drawMode = SpriteDrawMode.Stretched;
            sprite.color = new Color(1f, 1f, 1f, 0.5f);
            return true;
        }

        // The atlas of the last half-alpha scene takes a material of the named shader from code.
        public static void GiveHalfAlphaMaterial(string shaderName)
        {
            s_HalfAlphaAtlas.SetMaterial(QuarteredMaterial(shaderName));
        }

        // A 16 x 16 atlas of one record whose every texel has its own colour (red from the
        // column, green from the row), point filtered, with a 4-texel border on every side.
        static UISpriteAtlas GradedAtlas()
        {
            Texture2D texture = new Texture2D(16, 16, TextureFormat.RGBA32, false);
            texture.filterMode = FilterMode.Point;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    texture.SetPixel(x, y, new Color32((byte)(x * 16 + 8), (byte)(y * 16 + 8), 200, 255));
            texture.Apply(false);
            UISpriteAtlas atlas = new GameObject("Graded atlas").AddComponent<UISpriteAtlas>();
            atlas.spriteMaterial = new Material(Shader.Find(UIKitTexts.DefaultShader));
            atlas.spriteMaterial.mainTexture = texture;
            UISpriteData record = new UISpriteData();
            record.name = "graded";
            record.width = 16;
            record.height = 16;
            record.borderLeft = record.borderRight = record.borderBottom = record.borderTop = 4;
            atlas.sprites.Add(record);
            return atlas;
        }

        // The graded record nine-sliced over the size at the view's centre, under a panel; the
        // test runs frames for the panel.
        public static bool GradedNineSlice(int width, int height)
        {
            UIPanel panel = KitScene.Panel("Sliced panel", null, kCentre, kCentre);
            UIAtlasSprite sprite = KitScene.Object("Sliced", panel.gameObject, 0, 0).AddComponent<UIAtlasSprite>();
            sprite.atlas = GradedAtlas();
            sprite.spriteName = "graded";
            sprite.width = width;
            sprite.height = height;
            sprite.drawMode = SpriteDrawMode.NineSlice;
            return true;
        }

        // A 40 x 40 texture widget at the view's centre showing a point-filtered 2 x 2 texture of
        // red, green, blue and white texels, under a panel; the test runs frames for the panel.
        public static bool Checker()
        {
            Texture2D texture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
            texture.filterMode = FilterMode.Point;
            texture.SetPixel(0, 0, Color.red);
            texture.SetPixel(1, 0, Color.green);
            texture.SetPixel(0, 1, Color.blue);
            texture.SetPixel(1, 1, Color.white);
            texture.Apply(false);
            UIPanel panel = KitScene.Panel("Checker panel", null, kCentre, kCentre);
            UITextureWidget widget = KitScene.Object("Checker", panel.gameObject, 0, 0).AddComponent<UITextureWidget>();
            widget.texture = texture;
            widget.width = 40;
            widget.height = 40;
            return true;
        }

        // A green 40 x 40 sprite at the view's centre (x and y 44..83) under a panel, a 2D box
        // collider of its size on it and a handler that tints it red on a click; the view's
        // camera sends the events in 2D mode. The test runs frames for the panel and touches.
        public static bool TouchTint()
        {
            Camera[] cameras = UITools.FindAllOfType<Camera>();
            if (cameras.Length != 1)
                return false;
            UICamera events = cameras[0].GetComponent<UICamera>();
            if (events == null)
                events = cameras[0].gameObject.AddComponent<UICamera>();
            events.eventType = 2;
            UIPanel panel = KitScene.Panel("Touch panel", null, kCentre, kCentre);
            TestSprite sprite = PanelSprite(panel, 40, Color.green, 0);
            BoxCollider2D box = sprite.gameObject.AddComponent<BoxCollider2D>();
            box.size = new Vector2(40f, 40f);
            sprite.gameObject.AddComponent<RedOnClick>();
            RedOnClick.clicks = 0;
            return box.enabled;
        }

        public static int TouchClicks()
        {
            return RedOnClick.clicks;
        }


        // A white 40 x 40 push button at the view's centre (x and y 44..83) under a panel, a
        // 3D box collider of its size on it, and the view's camera sending the events in the
        // kit's 3D mode (a ray into the physics scene, hits sorted by widget depth). The test
        // runs frames for the panel and touches.
        static UIPushButton s_Push;

        public static bool TouchPushButton()
        {
            Camera[] cameras = UITools.FindAllOfType<Camera>();
            if (cameras.Length != 1)
                return false;
            UICamera events = cameras[0].GetComponent<UICamera>();
            if (events == null)
                events = cameras[0].gameObject.AddComponent<UICamera>();
            events.eventType = 1;
            UIPanel panel = KitScene.Panel("Push panel", null, kCentre, kCentre);
            TestSprite sprite = PanelSprite(panel, 40, Color.white, 0);
            BoxCollider box = sprite.gameObject.AddComponent<BoxCollider>();
            box.size = new Vector3(40f, 40f, 1f);
            s_Push = sprite.gameObject.AddComponent<UIPushButton>();
            sprite.gameObject.AddComponent<ClickCount>();
            ClickCount.clicks = 0;
            return box.enabled;
        }

        // Switches the push button off: its 3D collider goes off, the 2D path untouched.
        public static bool DisablePushButton()
        {
            s_Push.SetIsEnabled(false);
            return !s_Push.GetComponent<Collider>().enabled && !s_Push.GetIsEnabled();
        }

        public static int Clicks() { return ClickCount.clicks; }

        static UITintButton s_Tint;

        // The 64 x 32 white tint-button sprite at the view's centre in its normal look; the
        // test moves it to another look over the button's 0.2 s.
        public static bool TintedButton()
        {
            UIPanel panel = KitScene.Panel("Tint panel", null, kCentre, kCentre);
            TestSprite sprite = PanelSprite(panel, 64, Color.white, 0);
            sprite.height = 32;
            s_Tint = sprite.gameObject.AddComponent<UITintButton>();
            s_Tint.SetState(UITintButtonState.Normal, true);
            return s_Tint.duration == 0.2f;
        }

        public static void TintButtonTo(int state)
        {
            s_Tint.SetState((UITintButtonState)state, false);
        }

        static UICheckToggle s_Toggle;

        // A toggle starting off whose state widget is a white 40 x 40 sprite at the view's
        // centre; the test switches it on and samples its 0.15 s fade.
        public static bool FadingToggle()
        {
            UIPanel panel = KitScene.Panel("Toggle panel", null, kCentre, kCentre);
            TestSprite check = PanelSprite(panel, 40, Color.white, 0);
            GameObject go = KitScene.Object("Toggle", panel.gameObject, 0, 0);
            go.SetActive(false);
            s_Toggle = go.AddComponent<UICheckToggle>();
            s_Toggle.stateWidget = check;
            go.SetActive(true);
            return Application.isPlaying;
        }

        public static bool SwitchToggleOn()
        {
            s_Toggle.SetValue(true);
            return s_Toggle.stateWidget.GetComponent<UIAlphaTween>() != null;
        }

        // The label font of the kit's text tests (8 x 8 glyph cells, advance 8, size 8) over a
        // white texture, so a glyph is a solid block of the label's colour.
        static UIBitmapFont BlockFont(string name, int size)
        {
            UIBitmapFont font = LabelCases.MakeFont(name, size);
            Material material = new Material(Shader.Find(UIKitTexts.DefaultShader));
            material.mainTexture = Solid(64, Color.white);
            font.SetMaterial(material);
            return font;
        }

        // "AB" at size 16 in the block font (each glyph 16 x 16, pens 16 apart) on a 32 x 16
        // label at the view's centre (x 48..79, y 56..71), over a mid-grey 60 x 40 backdrop
        // (x 34..93, y 44..83), with the effect given (0 none, 1 a (1, 1) black drop shadow).
        public static bool BlockText(int effect)
        {
            UIPanel panel = KitScene.Panel("Text panel", null, kCentre, kCentre);
            TestSprite backdrop = PanelSprite(panel, 60, new Color(0.5f, 0.5f, 0.5f, 1f), 0);
            backdrop.height = 40;
            UITextLabel label = KitScene.Object("Blocks", panel.gameObject, 0, 0).AddComponent<UITextLabel>();
            label.SetFont(BlockFont("Block font", 8));
            label.fontSize = 16;
            label.width = 32;
            label.height = 16;
            label.depth = 1;
            label.effectKind = (TextEffectKind)effect;
            label.effectColor = Color.black;
            label.effectOffset = new Vector2(1f, 1f);
            label.text = "AB";
            return true;
        }

        static UIDropDownList s_Drop;

        // A 60 x 20 drop-down at the view's centre (bounds x 34..93, y 54..73) with three
        // items in the block font at size 16 (scale 1), padding 4, white borderless sprites and
        // no animation. Opened, it hangs below: background x 34..93 from y 54 down, label i's
        // row 20 i + 4 below that, the highlight behind label 0 over x 38..89, y 34..49.
        public static bool OpenDropDown()
        {
            UIPanel panel = KitScene.Panel("Drop panel", null, kCentre, kCentre);
            UIWidget button = KitScene.Object("Drop", panel.gameObject, 0, 0).AddComponent<UIWidget>();
            button.width = 60;
            button.height = 20;
            s_Drop = button.gameObject.AddComponent<UIDropDownList>();
            UISpriteAtlas atlas = new GameObject("Drop atlas").AddComponent<UISpriteAtlas>();
            atlas.spriteMaterial = new Material(Shader.Find(UIKitTexts.DefaultShader));
            atlas.spriteMaterial.mainTexture = Solid(16, Color.white);
            string[] names = { "bg", "hl" };
            for (int i = 0; i < names.Length; ++i)
            {
                UISpriteData cell = new UISpriteData();
                cell.name = names[i];
                cell.SetRect(i * 8, 0, 8, 8);
                atlas.sprites.Add(cell);
            }
            s_Drop.atlas = atlas;
            s_Drop.SetFont(BlockFont("Drop font", 16));
            s_Drop.backgroundSprite = "bg";
            s_Drop.highlightSprite = "hl";
            s_Drop.animated = false;
            s_Drop.placement = UIDropPlacement.PlaceBelow;
            s_Drop.AddItem("a");
            s_Drop.AddItem("b");
            s_Drop.AddItem("c");
            s_Drop.value = "a";
            s_Drop.ShowList();
            return s_Drop.IsOpen() && s_Drop.highlightedLabel == s_Drop.labels[0];
        }

        public static bool CloseDropDown()
        {
            s_Drop.CloseList();
            return !s_Drop.IsOpen();
        }

        static TypewriterEffect s_Writer;

        // "ABCD" typed at 10 characters a second into a left-pivoted 64 x 16 label of the block
        // font at size 16 starting at the view's centre (glyph i over x 64 + 16 i ..).
        public static bool TypedText()
        {
            UIPanel panel = KitScene.Panel("Typed panel", null, kCentre, kCentre);
            UITextLabel label = KitScene.Object("Typed", panel.gameObject, 0, 0).AddComponent<UITextLabel>();
            label.SetFont(BlockFont("Typed font", 8));
            label.fontSize = 16;
            label.width = 64;
            label.height = 16;
            label.pivot = UIPivot.Left;
            label.text = "ABCD";
            s_Writer = label.gameObject.AddComponent<TypewriterEffect>();
            s_Writer.charsPerSecond = 10;
            return true;
        }

        public static string TypedShown() { return s_Writer.label != null ? s_Writer.label.GetText() : ""; }


        static UITextLabel s_Dynamic;

        // "Hi" at size 32 in the engine font (its glyph texture given, drawn by the test's
        // alpha text shader) on a white 100 x 50 label at the view's centre (x 14..113,
        // y 39..88), under a panel; the test runs frames for the panel.
        public static bool DynamicText(Font font, Texture2D glyphs)
        {
            Material material = new Material(Shader.Find("UIKit Test/Alpha Text"));
            material.mainTexture = glyphs;
            font.material = material;
            UIPanel panel = KitScene.Panel("Dynamic panel", null, kCentre, kCentre);
            s_Dynamic = KitScene.Object("Dynamic", panel.gameObject, 0, 0).AddComponent<UITextLabel>();
            s_Dynamic.SetEngineFont(font);
            s_Dynamic.fontSize = 32;
            s_Dynamic.width = 100;
            s_Dynamic.height = 50;
            s_Dynamic.text = "Hi";
            return s_Dynamic.GetEngineFont() == font;
        }

        // 500 more characters requested of the font at the label's size, which outgrow its
        // glyph texture.
        public static void RequestManyCharacters(Font font)
        {
            char[] many = new char[500];
            for (int i = 0; i < many.Length; ++i)
                many[i] = (char)(0x100 + i);
            font.RequestCharactersInTexture(new string(many), 32, 0);
        }

        // The number of batches of every panel, in panel order, one per word.
        static UIScrollArea s_List;

        // A scroll area on a panel at the view's centre soft-clipping to 100 x 100 (softness
        // 1): ten 100 x 20 rows, row i of red 20 (i + 1), row 0 at the top of the view. The
        // test runs frames for the panel's pass, then scrolls it.
        public static bool ScrolledRows()
        {
            GameObject go = KitScene.Object("List", null, kCentre, kCentre);
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.SoftClip;
            panel.clipRegion = new Vector4(0f, 0f, 100f, 100f);
            panel.clipSoftness = new Vector2(1f, 1f);
            s_List = go.AddComponent<UIScrollArea>();
            s_List.legacyScale = new Vector3(0f, 1f, 0f);
            go.SetActive(true);
            Texture2D white = Solid(4, Color.white);
            for (int i = 0; i < 10; ++i)
            {
                TestSprite row = KitScene.Object("Row", go, 0, 40f - 20f * i).AddComponent<ShadedSprite>();
                row.width = 100;
                row.height = 20;
                row.drawMode = SpriteDrawMode.Stretched;
                row.color = new Color(20f * (i + 1) / 255f, 0f, 0f, 1f);
                row.texture = white;
            }
            return true;
        }

        // The content shifted up by the pixels, as a drag of that length moves it.
        public static bool ScrollRowsBy(float pixels)
        {
            s_List.MarkBoundsDirty();
            s_List.ShiftContent(new Vector3(0f, pixels, 0f));
            return s_List.panel.GetClipOffset().y == -pixels;
        }

        public static string PanelBatches()
        {
            System.Text.StringBuilder text = new System.Text.StringBuilder();
            for (int i = 0; i < UIPanel.list.count; ++i)
                text.Append(i == 0 ? "" : " ").Append(UIPanel.list.items[i].drawCalls.count);
            return text.ToString();
        }

        // Two overlapping 40 x 40 sprites, a green one left of the centre and a red one right of
        // it, each under a panel of its own depth; the widget depths run against the panels'.
        // The test runs frames for the panels' pass.
        public static bool OverlappingPanels(int greenPanelDepth, int redPanelDepth)
        {
            UIPanel green = KitScene.Panel("Green panel", null, kCentre - 10f, kCentre);
            green.SetPanelDepth(greenPanelDepth);
            PanelSprite(green, 40, Color.green, 50 - greenPanelDepth * 10);
            UIPanel red = KitScene.Panel("Red panel", null, kCentre + 10f, kCentre);
            red.SetPanelDepth(redPanelDepth);
            PanelSprite(red, 40, Color.red, 50 - redPanelDepth * 10);
            return true;
        }

        // Destroys every panel with its widgets; their batches are released.
        public static void ClearPanels()
        {
            while (UIPanel.list.count > 0)
            {
                UIPanel p = UIPanel.list.items[UIPanel.list.count - 1];
                UIPanel.list.RemoveAt(UIPanel.list.count - 1);
                if (p != null)
                    Object.DestroyImmediate(p.transform.root.gameObject);
            }
        }

        static UITextInput s_Input;

        // A selected single-line field showing "AB" in the text fixture's font, its label's
        // left edge at the view's centre; the kit draws its caret (hidden keyboard input).
        public static bool InputCaret()
        {
            UIPanel panel = KitScene.Panel("Input panel", null, kCentre, kCentre);
            UITextLabel label = KitScene.Object("Field", panel.gameObject, 0, 0).AddComponent<UITextLabel>();
            label.width = 60;
            label.height = 20;
            label.maxLines = 1;
            label.fitMode = TextFitMode.FitClip;
            label.pivot = UIPivot.Left;
            label.fontSize = 16;
            label.SetFont(TextFixture.MakeFont());
            UITextInput.keyboard = null;
            s_Input = label.gameObject.AddComponent<UITextInput>();
            s_Input.label = label;
            s_Input.hideInput = true;
            s_Input.value = "AB";
            s_Input.OnUISelect(true);
            return true;
        }

        // Selected: the caret after "B"; not selected: the field deselected.
        public static bool InputCaretSelected(bool selected)
        {
            if (!selected)
            {
                s_Input.OnUISelect(false);
                return true;
            }
            if (!s_Input.IsSelected())
                s_Input.OnUISelect(true);
            s_Input.SetSelectionStart(2);
            s_Input.SetCaretIndex(2);
            return s_Input.GetCaretWidget() != null && s_Input.GetCaretWidget().enabled;
        }

        static string s_Text;

        // "AB" printed in the text fixture's font, every glyph a solid white rectangle of a
        // white texture.
        public static bool PrintedText()
        {
            UIBitmapFont font = TextFixture.MakeFont();
            TextFixture.Reset(font);
            s_Text = "AB";
            return Draw(null, Solid(128, Color.white), null);
        }

        // A symbol's sprite in an atlas whose material is the kit's default shader: with no
        // texture on the material the symbol is not valid; once the texture is there it takes
        // the sprite's metrics. Answers the validations and the metrics, one per word.
        public static string SymbolValidity()
        {
            UISpriteAtlas atlas = new GameObject("Atlas").AddComponent<UISpriteAtlas>();
            atlas.spriteMaterial = new Material(Shader.Find(UIKitTexts.DefaultShader));
            UISpriteData sprite = new UISpriteData();
            sprite.name = "smile";
            sprite.x = 8;
            sprite.y = 16;
            sprite.width = 20;
            sprite.height = 10;
            sprite.paddingLeft = 2;
            sprite.paddingRight = 3;
            sprite.paddingTop = 1;
            atlas.sprites.Add(sprite);
            BitmapFontSymbol symbol = new BitmapFontSymbol();
            symbol.sequence = ":)";
            symbol.spriteName = "smile";

            System.Text.StringBuilder text = new System.Text.StringBuilder();
            System.Globalization.CultureInfo invariant = System.Globalization.CultureInfo.InvariantCulture;
            text.Append(symbol.Validate(atlas) ? "valid" : "invalid");
            text.Append(symbol.sprite == null ? " none" : " sprite");
            atlas.spriteMaterial.mainTexture = new Texture2D(64, 32);
            text.Append(symbol.Validate(atlas) ? " valid" : " invalid");
            text.Append(symbol.sprite == sprite ? " sprite" : " none");
            Rect uv = symbol.GetUVRect();
            text.AppendFormat(invariant, " {0} {1} {2} {3} {4} {5} {6} {7} {8}", symbol.GetAdvance(),
                              symbol.GetOffsetX(), symbol.GetOffsetY(), symbol.GetWidth(), symbol.GetHeight(),
                              uv.x, uv.y, uv.width, uv.height);
            return text.ToString();
        }
    }
}
