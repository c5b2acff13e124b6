#pragma once

// The script classes' answers to asset-bundle lookups by managed type
// (AssetBundleScriptingHooks, Runtime/Loading/AssetBundle.h): an object is of a type when
// its wrapper's class is the type or derives from it; a game object's component by the
// component lookup of scripts. Script classes report no serialization hash, so script
// entries of a bundle are not checked. Installed by InstallScriptClasses, removed at the
// engine's clean-up. Main thread.

void InstallAssetBundleScripting();
void RemoveAssetBundleScripting();
