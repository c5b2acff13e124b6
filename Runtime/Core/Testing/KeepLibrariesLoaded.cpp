// Preloaded into the sanitizer configuration's tests that load Mesa's driver (see
// VEXEL_GL_DRIVER_TEST_ENVIRONMENT in cmake/VexelOptions.cmake). The driver keeps blocks that
// it allocates once per load in its own static data; EGL unloads it when a display closes,
// and LeakSanitizer, which checks at exit, then finds those blocks without a reference and
// reports them as leaks of an unknown module. Keeping every library loaded until exit keeps
// their references where the check looks for them.

extern "C" int dlclose(void*)
{
    return 0;
}
