#pragma once

// Stand-ins for the manager-context classes whose subsystems are not built yet: legacy networking's
// MasterServerInterface and the navigation settings (NavMeshSettings). Each
// stores nothing, so a data folder without them still fills every context index from code and
// start-up's one-per-index check holds. Installed before every subsystem's own installer: a subsystem
// that builds one of these classes installs its implementation over the stand-in and drops
// its row here.
void InstallPendingManagerClasses();
