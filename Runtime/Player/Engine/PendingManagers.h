#pragma once

// Managers of the context classes whose subsystems are not built yet (audio, physics, 2D
// physics, navigation, networking, the script mapper, the resource manager, the level
// settings): each stores nothing, so the manager context is
// complete and start-up's one-per-index check holds. Installed before every subsystem's
// own installer, which replaces the entry of a class it builds.
void InstallPendingManagerClasses();
