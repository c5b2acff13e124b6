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
}
