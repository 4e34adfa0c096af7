// Drives one processor through the kit's own exporter, as a plug-in format wrapper does,
// and gives the tests the processor object itself.
#pragma once

#include "DistrhoPluginInternal.hpp"
#include "maindsp.hpp"

#include <memory>
#include <string>
#include <vector>

class ProcessorHarness {
public:
    explicit ProcessorHarness(double sampleRate = 48000.0)
    {
        DISTRHO::d_nextSampleRate = sampleRate;
        DISTRHO::d_nextBufferSize = 4096;
        exporter = std::make_unique<DISTRHO::PluginExporter>(this, nullptr, nullptr, CountStateUpdate);
        plugin = static_cast<SkorvelPlugin*>(exporter->getInstancePointer());
    }

    SkorvelPlugin& operator*() const { return *plugin; }
    SkorvelPlugin* operator->() const { return plugin; }
    DISTRHO::PluginExporter& Exporter() const { return *exporter; }

    // One stereo block, separate buffers; returns the output.
    std::vector<float> Run(const std::vector<float>& left, const std::vector<float>& right,
                           std::vector<float>* outRight = nullptr)
    {
        std::vector<float> outLeft(left.size(), 0.0f);
        std::vector<float> scratch(left.size(), 0.0f);
        std::vector<float>& r = outRight ? *outRight : scratch;
        r.assign(left.size(), 0.0f);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), r.data()};
        plugin->run(in, out, static_cast<uint32_t>(left.size()));
        return outLeft;
    }

    std::vector<std::string> stateUpdates;

private:
    static bool CountStateUpdate(void* self, const char* key, const char* value)
    {
        static_cast<ProcessorHarness*>(self)->stateUpdates.push_back(std::string(key) + "=" + value);
        return true;
    }

    std::unique_ptr<DISTRHO::PluginExporter> exporter;
    SkorvelPlugin* plugin = nullptr;
};
