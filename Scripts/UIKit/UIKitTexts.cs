// Every fixed text of the kit: separators, keys, placeholders and messages.
public static class UIKitTexts
{
    // Between the names of an object path, topmost ancestor first.
    public const string ObjectPathSeparator = "/";
    // Between a folder and a file name, and between a type and a method name.
    public const string FilePathSeparator = "/";
    // The prefix of the kit's class names, left out of type labels.
    public const string ClassPrefix = "UI";
    // The engine's namespace with its dot, left out of type labels.
    public const string EngineNamespacePrefix = "VexelEngine.";
    // The type label of no object.
    public const string NullObjectLabel = "[null]";
    // The method description of no object.
    public const string NullMethodTarget = "<no object>";
    // Between the groups of eight digits of a binary text.
    public const string BinaryGroupSeparator = " ";
    // The preference that keeps the interface's sound volume.
    public const string UiVolumeKey = "UIKit.SoundVolume";
    // Followed by the layer's number.
    public const string NoCameraForLayer = "No camera renders the UI layer ";
    // After a drag camera mover's object path: it has no root whose widgets bound the view.
    public const string CameraMoverNeedsBoundsRoot = " needs a root for bounds; the drag camera mover is disabled";
    // The engine input axes the event camera reads: the mouse wheel and the controller's stick.
    public const string ScrollAxis = "Mouse ScrollWheel";
    public const string VerticalAxis = "Vertical";
    public const string HorizontalAxis = "Horizontal";
    // Broadcast to every screen root when the screen's size changes.
    public const string ScreenSizeChanged = "OnScreenSizeChanged";
    // The parameterless submit message the event sink and the message forwarder handle.
    public const string SubmitMessage = "OnUISubmit";
    // Followed by the refused name, in quotes.
    public const string DataFileNameRefused =
        "A data file name must be a relative path inside the persistent data folder, without \"..\": ";

    // Markup: style flags on and off, in the order bold, italic, underline, strike-through,
    // colour ignored.
    public static readonly string[] StyleOnTags = { "[b]", "[i]", "[u]", "[s]", "[c]" };
    public static readonly string[] StyleOffTags = { "[/b]", "[/i]", "[/u]", "[/s]", "[/c]" };
    // Subscript, superscript.
    public static readonly string[] ScriptOnTags = { "[sub]", "[sup]" };
    // End of subscript, of superscript, of a link.
    public static readonly string[] ScriptOffTags = { "[/sub]", "[/sup]", "[/url]" };
    // After the "[" of a link tag, followed by its target up to the next "]".
    public const string LinkTagStart = "url=";

    // Callback entries. Their shared hash code is the hash of this text.
    public const string CallbackHashSeed = "UICallbackEntry";
    // "Could not find method 'Name' on Type".
    public const string CallbackMethodMissing = "Could not find method '";
    public const string CallbackMethodMissingOn = "' on ";
    // "Type.Name returns a value; a callback method must return void".
    public const string CallbackNotVoidBefore = ".";
    public const string CallbackNotVoidAfter = " returns a value; a callback method must return void";
    // "Could not call Type/Name (message): expects (types), was given (types)".
    public const string CallbackArgumentsRefused = "Could not call ";
    public const string CallbackErrorOpen = " (";
    public const string CallbackErrorClose = "): expects (";
    public const string CallbackGivenTypes = "), was given (";
    public const string CallbackTypesEnd = ")";
    public const string CallbackTypeSeparator = ", ";
    public const string CallbackNoTypes = "nothing";
    // After the type of an entry without a method name.
    public const string CallbackNoMethodSuffix = "/[no method]";
    // The text form of an entry wrapping a handler of no script component.
    public const string CallbackRawHandlerText = "[handler]";
    public const string VolumeTweenWithoutSource = "A volume tween needs an audio source on its object or below it";
    public const string CallbackListMissing = "A callback cannot be added: the callback list is missing";

    // Text files: a line starting with this is a comment; this escape stands for a line break.
    public const string CommentMarker = "//";
    public const string LineBreakEscape = "\\n";

    // Localisation.
    public const string LanguagePreferenceKey = "Language";
    public const string DefaultLanguage = "English";
    public const string LocalizationAssetName = "Localization";
    public const string LocalizationKeyColumn = "KEY";
    public const string MobileKeySuffix = " Mobile";
    public const string LocalizeMessage = "OnLocalize";
    // "Localization key 'k' is defined twice: message".
    public const string LocalizationDuplicateKey = "Localization key '";
    public const string LocalizationDuplicateKeyAfter = "' is defined twice: ";
    // Followed by the key.
    public const string LocalizationBadFormat = "The localized text does not fit its format arguments: ";

    // Property paths. Their shared hash code is the hash of this text.
    public const string PropertyPathHashSeed = "UIPropertyPath";
    public const string PropertyPathSeparator = ".";
    public const string PropertyPathNoMember = " [no member]";
    // A null value written to a text member.
    public const string NullValueText = "null";
    // "Cannot convert System.String to System.Int32".
    public const string PropertyConvertFailed = "Cannot convert ";
    public const string PropertyConvertFailedTo = " to ";

    // The tag the snapshot marker re-assigns to its object.
    public const string SnapshotMarkerTag = "EditorOnly";
    // After a widget's type name: the base widget draws nothing, so it has no material,
    // texture or shader to set.
    public const string WidgetSetterNotImplemented = " does not support this setter";
    // The warning when a widget's layer differs from its panel's, before it takes the panel's.
    public const string WidgetLayerMismatch = "A widget must be on the layer of the panel that draws it; it takes the panel's layer";
    // Followed by the widget's object path: its geometry lists do not match in count.
    public const string WidgetGeometryMismatch = "Widget geometry dropped: the uv or colour count differs from the vertex count in ";
    // Then the widget's object path.
    public const string SpriteTilesStopped = "Sprite tiles stopped at 64999 vertices in ";

    // The draw batch's shader names: an old name and the one the kit's shader now has, the
    // prefix of hidden shaders, the suffix of the single-clip fallback, and the material
    // properties of clips 0..3 (the index follows the name).
    public const string ShaderRenamedFrom = "UIKit/Text Legacy";
    public const string ShaderRenamedTo = "UIKit/Text";
    public const string ShaderHiddenPrefix = "Hidden/";
    public const string ShaderSingleClipSuffix = " (Clip)";
    public const string ClipRangeProperty = "_ClipRange";
    public const string ClipArgumentsProperty = "_ClipArgs";
    public const string ClipSharpnessProperty = "_ClipSharpness";
    public const string DefaultShader = "UIKit/Colored";
    // A shader whose name holds this expects colours multiplied by their alpha.
    public const string PremultipliedShaderMarker = "Premultiplied";
    // The name of a new atlas record and of a new older-format record.
    public const string DefaultSpriteName = "Sprite";
    public const string DefaultLegacySpriteName = "Sprite";
    // A replacement that would lead back to the atlas; followed by the atlas's object path.
    public const string ReplacementCycleRefused = "A replacement that leads back to this atlas is refused: ";
    // A stored replacement chain longer than the walk allows; followed by the object path.
    public const string ReplacementChainTooLong = "The replacement chain is too long or loops: ";
    // Clipped variants are looked up as prefix + name + separator + clip count, then as
    // name + separator + clip count.
    public const string ShaderVariantSeparator = " ";
    public const string BatchMaterialPrefix = "[UIKit] ";
    // A batch's mesh: the prefix and the base material's name, or the plain name without one.
    public const string BatchMeshPrefix = "[UIKit] ";
    public const string BatchMeshName = "[UIKit] Mesh";
    // Followed by the vertex count.
    public const string BatchTooManyVertices = "Too many vertices for one draw batch (at most 64999): ";
    public const string BatchBadGeometry = "Draw batch geometry dropped: counts differ or are not whole quads: ";
    // Then the shader name, " for clip count " and the count.
    public const string BatchNoClipShader = "No clipped shader variant of ";
    public const string BatchNoClipShaderCount = " for clip count ";
    // Then the panel's object path.
    public const string BatchClipTilted = "A clipping panel turned about x or y clips by its z turn only: ";
    // A UI root with an orthographic-camera fit below it leaves the camera to the fit.
    public const string RootOrthoCameraFit = "A UI root does not scale itself while an orthographic camera fit is below it; the fit is disabled and its camera pinned to size 1";

    // Fonts and text labels. A shader whose name holds this samples glyphs from one colour
    // channel each.
    public const string ChannelPackedShaderMarker = "Packed";
    // A font replacement that would lead back to the font; followed by the font's object path.
    public const string FontReplacementCycleRefused = "A replacement that leads back to this font is refused: ";
    // A label showing a fill bar: the value's format and the suffix after a percentage.
    public const string FillBarValueFormat = "F2";
    public const string FillBarPercentSuffix = "%";
    // The characters that end a word under a position, and the link literals: the opening
    // (five characters), the end of the opening tag and the closing tag.
    public const string WordEndCharacters = " \n,.";
    public const string LinkOpening = "[url=";
    public const string LinkTagClose = "]";
    public const string LinkEnd = "[/url]";

    // The debug overlay: its object's name, the separator of logged values, and the prefix of
    // the hovered object's path, from which the copy marker is removed.
    public const string DebugOverlayName = "_UIDebugOverlay";
    public const string DebugValueSeparator = ", ";
    public const string DebugHoveredPrefix = "Hovered: ";
    public const string DebugHoveredRemoved = "(Clone)";
    // The UI roots built in code: the layer tried after the class prefix's, and the names of
    // the 3D and 2D roots.
    public const string KitFallbackLayerName = "2D UI";
    public const string Root3DName = "UI Root (3D)";
    public const string Root2DName = "UI Root";

    // The text input field: its warning, the hidden-keyboard placeholder, the two mask
    // characters (the second for fonts without '*'), line breaks, the rules' literals and
    // the names of its caret and highlight objects.
    public const string TextInputCentredWarning = "A text input's label cannot be centred; it is aligned left";
    public const string KeyboardPlaceholder = "|";
    public const string SecretMask = "*";
    public const string SecretMaskFallback = "\u2022";
    public const string InputLineBreak = "\n";
    public const string MinusLiteral = "-";
    public const string DecimalPointLiteral = ".";
    public const string ApostropheLiteral = "'";
    public const string CaretObjectName = "Input Caret";
    public const string HighlightObjectName = "Input Highlight";
    // A wrap recycler whose item spacing is not above zero.
    public const string WrapRecyclerNeedsSpacing = "The wrap recycler's item spacing must be above 0; nothing is wrapped";
    // A child navigator with no scroll area above it.
    public const string ChildNavigatorNeedsScrollArea = "The child navigator needs a scroll area above it; it is disabled";
    // A child navigator that pages over a grid whose children are not sorted.
    public const string ChildNavigatorNeedsSortedGrid = "The child navigator pages only over a sorted grid; it centres the nearest child";

    // ---- The example scenes' texts ----
    // The inventory example: slot, quality and stat names, the stat descriptions, the
    // separator of an item's name, the tooltip's parts and its warnings.
    public static readonly string[] SampleSlotNames = {"None", "Weapon", "Shield", "Body", "Shoulders", "Bracers",
                                                       "Boots", "Trinket", "Ring"};
    public static readonly string[] SampleQualityNames = {"Broken", "Cursed", "Damaged", "Worn", "Sturdy", "Polished",
                                                          "Improved", "Crafted", "Superior", "Enchanted", "Epic",
                                                          "Legendary"};
    public static readonly string[] SampleStatNames = {"Strength", "Constitution", "Agility", "Intelligence", "Damage",
                                                       "Crit", "Armor", "Health", "Mana"};
    public static readonly string[] SampleStatDescriptions = {
        "Strength increases melee damage", "Constitution increases health", "Agility increases armor",
        "Intelligence increases mana", "Damage adds to the amount dealt in combat", "Crit increases the chance of a critical hit",
        "Armor protects from damage", "Health prolongs life", "Mana increases the number of spells cast"};
    public const string SampleItemNameSeparator = " ";
    public const string SampleTooltipNameOpen = "[";
    public const string SampleTooltipNameAfterColor = "]";
    public const string SampleTooltipNameClose = "[-]\n";
    public const string SampleTooltipLevel = "[AFAFAF]Level ";
    public const string SampleTooltipSeparator = " ";
    public const string SampleTooltipSlotEnd = "[-]\n";
    public const string SampleTooltipNegative = "\n[FF0000]";
    public const string SampleTooltipPositive = "\n[00FF00]";
    public const string SampleTooltipPercent = "%";
    public const string SampleTooltipStatEnd = "[-]";
    public const string SampleTooltipDescription = "\n\n[FF9900]";
    public const string SampleEquipNoSlot = "Cannot equip \"";
    public const string SampleEquipNoSlotEnd = "\": it has no equipment slot";
    public const string SampleEquipNoBaseItem = "Cannot equip an item whose base item is unknown: ";
    public const string SampleUnknownItemId = "No item database holds the id ";
    // The chat line's test lines: a colour for even and for odd lines, the text and the end.
    public const string SampleChatEvenLine = "[FFFF80]";
    public const string SampleChatOddLine = "[AAAAAA]";
    public const string SampleChatTestText = "This is an example paragraph for the text log, line ";
    public const string SampleChatLineEnd = "[-]";
    // Fitting a frame around content: the two refusals and the message sent afterwards.
    public const string SampleFitNeedsOtherTarget = "The frame's target must be another object than the frame itself";
    public const string SampleFitTargetContainsFrame = "The frame's target must not hold the frame itself";
    public const string SampleFitDoneMessage = "OnFitToContent";
    // The idle animator's clip names and its warning after the object's path.
    public const string SampleIdleClipName = "idle";
    public const string SampleBreakClipPrefix = "idle_break";
    public const string SampleIdleNoAnimation = " has no animation to play idle clips with";
    // The seven colour choices of the drop-down example, white to magenta.
    public static readonly string[] SampleColorChoices = {"White", "Red", "Green", "Blue", "Yellow", "Cyan", "Magenta"};
    // The picture the download example fetches unless the scene names another.
    public const string SampleDownloadAddress = "http://127.0.0.1/sample.png";
}
