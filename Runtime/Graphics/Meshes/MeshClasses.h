#pragma once

// Fills in the class-registry slot of Mesh (its factory). The engine's subsystem table runs
// it on the main thread before RegisterCoreClasses.
void InstallMeshClasses();
