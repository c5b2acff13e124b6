#pragma once

// Lets asset bundles check their class-layout hashes against the build the player runs:
// installs the build settings' recorded hashes as the bundles' runtime class hashes.
// Engine start, main thread.
void InstallBundleCompatibility();
