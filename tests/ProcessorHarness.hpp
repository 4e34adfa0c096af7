// Drives one processor through the kit's own exporter, as a plug-in format wrapper does,
// and gives the tests the processor object itself and, through its one declared friend, the
// audio thread's internals.
#pragma once

#include "DistrhoPluginInternal.hpp"
#include "maindsp.hpp"

#include <memory>
#include <string>
#include <vector>

// Each member is a reference bound to the same-named private member of the processor passed in, so
// a test reads and writes the live state, not a copy. A probe must not outlive that processor.
struct SkorvelPluginProbe {
    explicit SkorvelPluginProbe(SkorvelPlugin& p)
        : active(p.active), dcFilter(p.dcFilter), dcPole(p.dcPole), halfBandCoefs(p.halfBandCoefs),
          upsamplers(p.upsamplers), downsamplers(p.downsamplers), points(p.points),
          stagedPoints(p.stagedPoints), pointsVersion(p.pointsVersion),
          stagedPointsReady(p.stagedPointsReady), uiDataKeepAlive(p.uiDataKeepAlive),
          pendingUiData(p.pendingUiData), curveTable(p.curveTable),
          previousCurveTable(p.previousCurveTable), themeJson(p.themeJson), scaleIndex(p.scaleIndex),
          crossfadeCounter(p.crossfadeCounter), wetLeft(p.wetLeft), wetRight(p.wetRight)
    {
    }

    std::atomic<bool>& active;
    std::atomic<bool>& dcFilter;
    double& dcPole;
    double (&halfBandCoefs)[halfband::kCoefCount];
    halfband::Upsampler2x (&upsamplers)[2][2];
    halfband::Downsampler2x (&downsamplers)[2][2];
    CurvePoints& points;
    CurvePoints& stagedPoints;
    std::uint64_t& pointsVersion;
    std::atomic<bool>& stagedPointsReady;
    std::shared_ptr<const UIData>& uiDataKeepAlive;
    std::atomic<const UIData*>& pendingUiData;
    CurveTable& curveTable;
    CurveTable& previousCurveTable;
    std::string& themeJson;
    std::int32_t& scaleIndex;
    std::int32_t& crossfadeCounter;
    std::vector<float>& wetLeft;
    std::vector<float>& wetRight;
};

class ProcessorHarness {
public:
    // The kit's globals for the next sample rate and buffer size are set before the exporter is
    // made, because making it creates the processor. The 4096-frame buffer size is what the
    // processor is told, not a limit on Run's block length.
    explicit ProcessorHarness(double sampleRate = 48000.0)
    {
        DISTRHO::d_nextSampleRate = sampleRate;
        DISTRHO::d_nextBufferSize = 4096;
        // This object is the context pointer that the state-update callback gets back as its first
        // argument.
        exporter = std::make_unique<DISTRHO::PluginExporter>(this, nullptr, nullptr, CountStateUpdate);
        // The instance pointer is untyped. The cast holds because this module's createPlugin
        // builds this processor type.
        plugin = static_cast<SkorvelPlugin*>(exporter->getInstancePointer());
    }

    SkorvelPlugin& operator*() const { return *plugin; }
    SkorvelPlugin* operator->() const { return plugin; }
    SkorvelPluginProbe Internals() const { return SkorvelPluginProbe(*plugin); }
    DISTRHO::PluginExporter& Exporter() const { return *exporter; }

    // One stereo block, separate buffers; returns the output.
    std::vector<float> Run(const std::vector<float>& left, const std::vector<float>& right,
                           std::vector<float>* outRight = nullptr)
    {
        // The block length comes from the left input alone, so the right input must hold at least
        // as many frames.
        std::vector<float> outLeft(left.size(), 0.0f);
        std::vector<float> scratch(left.size(), 0.0f);
        // Without outRight, the right channel is written to a scratch vector that is dropped on
        // return. With it, the caller's vector is resized to the block length and zeroed before
        // the run.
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
        // Each state value the processor pushes is recorded as "key=value" in arrival order. For
        // example, TakeNewCurves publishing version 3 leaves an entry starting "points=".
        static_cast<ProcessorHarness*>(self)->stateUpdates.push_back(std::string(key) + "=" + value);
        // True tells the kit that the update was accepted.
        return true;
    }

    std::unique_ptr<DISTRHO::PluginExporter> exporter;
    SkorvelPlugin* plugin = nullptr;
};
