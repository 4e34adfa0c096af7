// The audio processor: one per plug-in instance. The kit drives it from the host's main
// thread and audio thread; an open editor reaches it directly through the kit's pointer.
#pragma once

#include "DistrhoPlugin.hpp"

#include "CurveModel.hpp"
#include "HalfBand.hpp"
#include "ParamIndex.hpp"
#include "PointsState.hpp"
#include "UIData.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum StateIndex : std::uint32_t {
    kStatePoints = 0,
    kStateTheme,
    kStateScale,
    kStateCount
};

inline constexpr std::size_t kScopeBufferSize = 8192;
inline constexpr std::uint32_t kChunkFrames = 64;
// Two half-band stages, each doubling the rate.
inline constexpr int kOversampling = 4;
inline constexpr std::int32_t kCrossfadeFrames = 256;

class SkorvelPlugin : public DISTRHO::Plugin {
public:
    SkorvelPlugin();
    ~SkorvelPlugin() override;

    const char* getLabel() const override { return DISTRHO_PLUGIN_NAME; }
    const char* getMaker() const override { return "quillmoth"; }
    const char* getLicense() const override { return ""; }
    uint32_t getVersion() const override { return 1; }
    int64_t getUniqueId() const override
    {
        constexpr char id[] = DISTRHO_MACRO_AS_STRING(DISTRHO_PLUGIN_UNIQUE_ID);
        static_assert(sizeof(id) == 5, "the unique ID has four characters");
        return d_cconst(static_cast<uint8_t>(id[0]), static_cast<uint8_t>(id[1]),
                        static_cast<uint8_t>(id[2]), static_cast<uint8_t>(id[3]));
    }

    void initParameter(uint32_t index, DISTRHO::Parameter& parameter) override;
    void initState(uint32_t index, DISTRHO::State& state) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    DISTRHO::String getState(const char* key) const override;
    void setState(const char* key, const char* value) override;
    void activate() override;
    void deactivate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

    // ---- The editor's interface: all that an open editor touches, on the main thread ----

    // The curve hand-over: publishes a complete, never again changed copy of the editor's
    // record; the next block takes the newest one.
    void PublishUiData(std::shared_ptr<const UIData> snapshot);

    // The display ring: run writes a chunk's samples, then the count of frames ever written
    // (release order); the editor reads the count (acquire order), then the newest samples.
    // scopeLastSeen is the count the editor copied last, touched by the editor alone.
    std::uint64_t scopeLastSeen = 0;
    std::array<std::atomic<float>, kScopeBufferSize> scopeBuffer;
    std::atomic<std::uint64_t> scopeWriteCount{0};

private:
    // The tests' one way in to what follows.
    friend struct SkorvelPluginProbe;

    PointsState NewestPoints() const;
    struct CurveSource {
        std::uint64_t version;
        const CurvePoints& points;
    };
    CurveSource NewestCurve() const;
    void TakeNewCurves();
    void ProcessChunk(const float* const in[2], float* const out[2], uint32_t offset, uint32_t length,
                      const float gains[3]);
    void Shape(float (&samples)[2][kOversampling * kChunkFrames], int frames);
    void ClearBrokenFilters();

    // Parameters and the active flag: each written by one thread and read by another,
    // no ordering among them needed.
    std::atomic<bool> active{false};
    std::atomic<float> inDb{0.0f};
    std::atomic<float> outDb{0.0f};
    std::atomic<float> driveDb{0.0f};
    std::atomic<float> mix{1.0f};
    std::atomic<bool> dcFilter{true};

    double dcPrevIn[2] = {0.0, 0.0};
    double dcPrevOut[2] = {0.0, 0.0};
    double dcPole = 0.0;
    double halfBandCoefs[halfband::kCoefCount] = {};
    halfband::Upsampler2x upsamplers[2][2];
    halfband::Downsampler2x downsamplers[2][2];

    // The point lists and their version are guarded by pointsMutex; run only ever tries it.
    CurvePoints points;
    CurvePoints stagedPoints;
    std::uint64_t pointsVersion = 0;
    std::atomic<bool> stagedPointsReady{false};

    // The hand-over slot and the share of the newest snapshot, both written by PublishUiData.
    std::shared_ptr<const UIData> uiDataKeepAlive;
    std::atomic<const UIData*> pendingUiData{nullptr};

    CurveTable curveTable{};
    CurveTable previousCurveTable{};
    std::string themeJson;
    std::atomic<bool> clipper{true};
    std::atomic<bool> symmetry{true};

    std::int32_t scaleIndex = 1;
    std::int32_t crossfadeCounter = 0;
    std::vector<float> wetLeft;
    std::vector<float> wetRight;

    mutable std::mutex pointsMutex;

    // Snapshots that were replaced in the slot after run took them: each stays alive until
    // run has finished that many more intakes, so a copy in progress never loses its source.
    struct RetiredSnapshot {
        std::shared_ptr<const UIData> snapshot;
        std::uint64_t releaseAfterIntakes;
    };
    std::vector<RetiredSnapshot> retiredUiData;
    std::atomic<std::uint64_t> finishedIntakes{0};
};
