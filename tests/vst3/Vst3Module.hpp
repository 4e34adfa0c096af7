// A built VST3 module loaded the way a host loads it: the platform's entry call, then the
// factory, and the exit call when the host is done with it.
#pragma once

#include "travesty/factory.h"

#include <string>

class Vst3Module {
public:
    // Throws std::runtime_error when the module does not load, lacks an entry point or its
    // entry call fails.
    explicit Vst3Module(const std::string& path);
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    v3_plugin_factory** Factory() const { return factory_; }

    // Lets the factory go and makes the module's exit call (ExitDll on Windows), once; gives
    // what the module answered. The destructor does it when nobody did.
    bool Exit();

private:
    void* library_ = nullptr;
    bool (*exit_)() = nullptr;
    v3_plugin_factory** factory_ = nullptr;
    bool exited_ = false;
};
