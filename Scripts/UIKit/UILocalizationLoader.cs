// Fetches the bytes of a named text asset; null when there is none.
public delegate byte[] UILocalizationLoader(string assetName);
