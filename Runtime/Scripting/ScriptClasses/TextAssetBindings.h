#pragma once

// The text asset's script members "text" and "bytes" (the class itself is a named object,
// Runtime/Core/Objects/Named/TextAsset.h); added by InstallScriptClasses.
void AddTextAssetInternalCalls();
