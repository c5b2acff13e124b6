#pragma once

// Fills in the class-registry slots of the scene's lighting classes: the render settings
// (with its class init registering the old ambient field name), the lightmap settings, the
// light probes, the light probe group and the wind zone. The player calls it on the main
// thread before RegisterCoreClasses, after the pending managers' stand-ins.
void InstallSceneLightingClasses();
