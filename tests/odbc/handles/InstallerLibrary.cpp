// The driver manager that loads a driver keeps its installer library loaded for the life of the
// process; so does this program, so that the driver's own load and unload of the library does
// not discard the library's internal state.
#include <dlfcn.h>

namespace {

struct KeepInstallerLibraryLoaded
{
    KeepInstallerLibraryLoaded() : m_handle(dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_GLOBAL)) {}
    void* m_handle;
};

const KeepInstallerLibraryLoaded g_installerLibrary;

} // namespace
