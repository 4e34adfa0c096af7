/*
 * Loads the module through the platform loader, resolves its entry, factory and exit symbols, and
 * runs the entry call before fetching the factory. The anonymous namespace hides the Windows/other
 * split behind Open, Find and Close, and Symbol turns a missing export into an exception. Exit
 * releases the factory before the module's exit call and makes that call at most once; the
 * destructor then unloads the library.
 */
#include "Vst3Module.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#ifdef _WIN32
using EntryFunction = bool (*)();
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";

void* Open(std::string path)
{
    // CTest passes a path of the Linux side, whose root Wine shows as drive Z:.
    if (!path.empty() && path.front() == '/')
        path.insert(0, "Z:");
    // With the drive prefix, e.g. /tmp/a.dll becomes Z:\tmp\a.dll.
    std::replace(path.begin(), path.end(), '/', '\\');
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
}

std::uintptr_t Find(void* library, const char* name)
{
    return reinterpret_cast<std::uintptr_t>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Close(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}
#else
using EntryFunction = bool (*)(void*);
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";

void* Open(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here; RTLD_LOCAL
    // keeps the module's symbols out of the global namespace.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

std::uintptr_t Find(void* library, const char* name)
{
    return reinterpret_cast<std::uintptr_t>(dlsym(library, name));
}

void Close(void* library)
{
    dlclose(library);
}
#endif

using FactoryFunction = v3_plugin_factory** (*)();
using ExitFunction = bool (*)();

template <typename Function>
Function Symbol(void* library, const char* name)
{
    const std::uintptr_t address = Find(library, name);
    if (address == 0)
        throw std::runtime_error(std::string("the module does not export ") + name);
    return reinterpret_cast<Function>(address);
}

} // namespace

Vst3Module::Vst3Module(const std::string& path) : library_(Open(path))
{
    if (library_ == nullptr)
        throw std::runtime_error("cannot load " + path);
    // All three lookups come before the entry call, so a missing export unloads the module without
    // having entered it.
    try {
        const auto entry = Symbol<EntryFunction>(library_, kEntryName);
        const auto getFactory = Symbol<FactoryFunction>(library_, "GetPluginFactory");
        exit_ = Symbol<ExitFunction>(library_, kExitName);
#ifdef _WIN32
        const bool entered = entry();
#else
        const bool entered = entry(library_);
#endif
        if (!entered)
            throw std::runtime_error(std::string(kEntryName) + " failed");
        factory_ = getFactory();
        if (factory_ == nullptr) {
            // The entry call succeeded, so it is paired with the exit call before the library
            // closes.
            exit_();
            throw std::runtime_error("GetPluginFactory gave no factory");
        }
    } catch (...) {
        Close(library_);
        throw;
    }
}

Vst3Module::~Vst3Module()
{
    Exit();
    Close(library_);
}

bool Vst3Module::Exit()
{
    if (exited_)
        return true;
    // Set before the calls, so any later Exit, including the destructor's, returns true without
    // calling the module again.
    exited_ = true;
    v3_cpp_obj_unref(factory_);
    factory_ = nullptr;
    return exit_();
}
