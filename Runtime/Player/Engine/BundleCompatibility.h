#pragma once

// Lets asset bundles check their class-layout hashes against the build the player runs:
// installs the build settings' recorded hashes as the bundles' runtime class hashes.
// Engine start, main thread; it stays installed for the process, as the level loader does.
void InstallBundleCompatibility();
