#include "maindsp.hpp"

#include "CurveLookup.hpp"
#include "DcFilter.hpp"
#include "DenormalGuard.hpp"
#include "Json.hpp"
#include "Theme.hpp"
#include "WetDryMix.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float kDbToGain = 0.115129255f; // ln(10) / 20

// The DC filter's corner: below the audible range, yet quick enough to take away within a
// fraction of a second the offset that an asymmetric curve adds.
constexpr double kDcCornerHz = 15.0;

// Each half-band stage's transition band, as a fraction of the rate that stage runs at: 16
// coefficients then keep the images and aliases about 140 dB down.
constexpr double kHalfBandTransition = 0.01;

// The crossfade weighs the new table by frame / 255, so that its last frame is the new table
// alone.
constexpr float kCrossfadeLastFrame = static_cast<float>(kCrossfadeFrames - 1);

float DbToGain(float db)
{
    return std::exp(kDbToGain * db);
}

// The stored values stay as the host set them, but the sound is made from the value held
// within the declared range: a value far outside, such as +800 dB, would overflow a gain.
float Audible(ParamIndex index, const std::atomic<float>& value)
{
    const ParamSpec& spec = kParamSpecs[index];
    return std::clamp(value.load(std::memory_order_relaxed), spec.minimum, spec.maximum);
}

} // namespace

SkorvelPlugin::SkorvelPlugin()
    : DISTRHO::Plugin(kParamCount, 0, kStateCount),
      points(DefaultCurve())
{
    curveTable.fill(0.0f);
    previousCurveTable = curveTable;
    RebuildCurveTable(curveTable, points);
    // A chunk never holds more frames, whatever the host's block size; sized here, on the
    // main thread, because the kit may run activate on the audio thread at the first block.
    wetLeft.reserve(kChunkFrames);
    wetRight.reserve(kChunkFrames);
    for (auto& sample : scopeBuffer)
        sample.store(0.0f, std::memory_order_relaxed);
    scopeWriteCount.store(0);
}

SkorvelPlugin::~SkorvelPlugin() = default;

// ---------------------------------------------------------------------------------------------
// Parameters

void SkorvelPlugin::initParameter(uint32_t index, DISTRHO::Parameter& parameter)
{
    if (index >= kParamCount)
        return;
    const ParamSpec& spec = kParamSpecs[index];
    parameter.hints = DISTRHO::kParameterIsAutomatable;
    if (spec.isSwitch) {
        parameter.hints |= DISTRHO::kParameterIsBoolean;
    } else {
        parameter.ranges.min = spec.minimum;
        parameter.ranges.max = spec.maximum;
    }
    parameter.name = spec.name;
    parameter.symbol = spec.symbol;
    parameter.ranges.def = spec.defaultValue;
}

float SkorvelPlugin::getParameterValue(uint32_t index) const
{
    constexpr auto relaxed = std::memory_order_relaxed;
    switch (index) {
    case kParamIn: return inDb.load(relaxed);
    case kParamOut: return outDb.load(relaxed);
    case kParamDrive: return driveDb.load(relaxed);
    case kParamMix: return mix.load(relaxed);
    case kParamDcFilter: return dcFilter.load(relaxed) ? 1.0f : 0.0f;
    case kParamClipper: return clipper.load(relaxed) ? 1.0f : 0.0f;
    case kParamSymmetry: return symmetry.load(relaxed) ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

void SkorvelPlugin::setParameterValue(uint32_t index, float value)
{
    // Values outside the range are kept as they come, but NaN or an infinity is no value at
    // all: stored, it would turn every following output sample into NaN.
    if (!std::isfinite(value))
        return;
    constexpr auto relaxed = std::memory_order_relaxed;
    switch (index) {
    case kParamIn: inDb.store(value, relaxed); break;
    case kParamOut: outDb.store(value, relaxed); break;
    case kParamDrive: driveDb.store(value, relaxed); break;
    case kParamMix: mix.store(value, relaxed); break;
    case kParamDcFilter: dcFilter.store(value != 0.0f, relaxed); break;
    case kParamClipper: clipper.store(value != 0.0f, relaxed); break;
    case kParamSymmetry: symmetry.store(value != 0.0f, relaxed); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// States

void SkorvelPlugin::initState(uint32_t index, DISTRHO::State& state)
{
    switch (index) {
    case kStatePoints:
        state.key = "points";
        state.defaultValue = json::Write(PointsState{0, DefaultCurve()}).c_str();
        break;
    case kStateTheme:
        state.key = "theme";
        state.defaultValue = DefaultThemeText().c_str();
        break;
    case kStateScale:
        state.key = "scale";
        state.defaultValue = json::Write(std::int32_t{1}).c_str();
        break;
    default:
        break;
    }
}

DISTRHO::String SkorvelPlugin::getState(const char* key) const
{
    if (std::strcmp(key, "points") == 0) {
        return DISTRHO::String(json::Write(NewestPoints()).c_str());
    }
    if (std::strcmp(key, "theme") == 0)
        return DISTRHO::String(themeJson.c_str());
    if (std::strcmp(key, "scale") == 0)
        return DISTRHO::String(json::Write(scaleIndex).c_str());
    return DISTRHO::String();
}

// A host that runs no blocks while stopped must still save what the editor shows, so this
// answers with the curve the next block would put in force.
PointsState SkorvelPlugin::NewestPoints() const
{
    const std::lock_guard<std::mutex> lock(pointsMutex);
    const CurveSource newest = NewestCurve();
    return {newest.version, newest.points};
}

// The curve the next block puts in force, in the order run takes them: restored points, then
// the editor's newest snapshot, then the points in force. Called with pointsMutex held: run
// swaps the slot only while it holds the mutex, and a snapshot in the slot is the editor's
// newest, which the main thread keeps alive.
SkorvelPlugin::CurveSource SkorvelPlugin::NewestCurve() const
{
    if (stagedPointsReady.load(std::memory_order_relaxed))
        return {pointsVersion, stagedPoints};
    if (const UIData* pending = pendingUiData.load(std::memory_order_acquire))
        return {pending->version, pending->points};
    return {pointsVersion, points};
}

void SkorvelPlugin::setState(const char* key, const char* value)
{
    if (std::strcmp(key, "points") == 0) {
        if (value[0] == '\0')
            return;
        PointsState incoming;
        if (json::Read(incoming, value))
            return;
        const std::lock_guard<std::mutex> lock(pointsMutex);
        // A curve the editor handed over and no block has taken yet is the one a save holds, so
        // a restore compares with it: an earlier save of another version always comes back.
        if (incoming.version == NewestCurve().version && !points.empty())
            return;
        pointsVersion = incoming.version;
        stagedPoints = std::move(incoming.points);
        stagedPointsReady.store(true, std::memory_order_release);
    } else if (std::strcmp(key, "theme") == 0) {
        themeJson = value;
    } else if (std::strcmp(key, "scale") == 0) {
        if (value[0] == '\0')
            return;
        std::int32_t index = scaleIndex;
        if (!json::Read(index, value))
            scaleIndex = index;
    }
}

// ---------------------------------------------------------------------------------------------
// Curve hand-over

void SkorvelPlugin::PublishUiData(std::shared_ptr<const UIData> snapshot)
{
    const UIData* untaken = nullptr;
    {
        // An editor takes a restored curve in before any input that follows the restore, so what
        // it hands over afterwards is newer than restored points still waiting for a block: they
        // must not win.
        const std::lock_guard<std::mutex> lock(pointsMutex);
        untaken = pendingUiData.exchange(snapshot.get());
        stagedPointsReady.store(false, std::memory_order_relaxed);
    }

    const std::uint64_t intakes = finishedIntakes.load(std::memory_order_acquire);
    std::erase_if(retiredUiData,
                  [intakes](const RetiredSnapshot& r) { return r.releaseAfterIntakes <= intakes; });

    // The previous snapshot either still sat in the slot (run never saw it) or run took it
    // and may be copying it right now; then it lives until run has finished one more intake.
    if (uiDataKeepAlive && uiDataKeepAlive.get() != untaken)
        retiredUiData.push_back({std::move(uiDataKeepAlive), intakes + 1});
    uiDataKeepAlive = std::move(snapshot);
}

void SkorvelPlugin::TakeNewCurves()
{
    if (pendingUiData.load(std::memory_order_relaxed) == nullptr
        && !stagedPointsReady.load(std::memory_order_relaxed))
        return;

    // The main thread holds this lock only briefly; when it does, the curves wait a block.
    std::unique_lock<std::mutex> lock(pointsMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const UIData* snapshot = pendingUiData.exchange(nullptr, std::memory_order_acq_rel);
    const bool staged = stagedPointsReady.load(std::memory_order_acquire);
    const std::uint64_t oldVersion = pointsVersion;
    // Restored points share a block with an editor snapshot only when the snapshot came first
    // (a later one withdraws them), so they win, and keep the version they were accepted with.
    if (staged) {
        points = stagedPoints;
        stagedPointsReady.store(false, std::memory_order_release);
    } else if (snapshot != nullptr) {
        points = snapshot->points;
        pointsVersion = snapshot->version;
    }
    const std::uint64_t newVersion = pointsVersion;
    lock.unlock();

    if (snapshot != nullptr) {
        previousCurveTable = curveTable;
        RebuildCurveTable(curveTable, snapshot->points);
        crossfadeCounter = 0;
        if (newVersion != oldVersion)
            updateStateValue("points", json::Write(PointsState{newVersion, points}).c_str());
        // Only now may the editor let this snapshot go.
        finishedIntakes.store(finishedIntakes.load(std::memory_order_relaxed) + 1,
                              std::memory_order_release);
    }
    if (staged) {
        previousCurveTable = curveTable;
        RebuildCurveTable(curveTable, points);
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void SkorvelPlugin::activate()
{
    active.store(true, std::memory_order_relaxed);
    dcPole = std::exp(-2.0 * std::numbers::pi * kDcCornerHz / getSampleRate());
    halfband::compute_coefs_spec_order_tbw(halfBandCoefs, halfband::kCoefCount, kHalfBandTransition);
    for (int ch = 0; ch < 2; ++ch) {
        for (int stage = 0; stage < 2; ++stage) {
            upsamplers[ch][stage].set_coefs(halfBandCoefs);
            downsamplers[ch][stage].set_coefs(halfBandCoefs);
        }
    }
    dcPrevIn[0] = dcPrevIn[1] = 0.0;
    dcPrevOut[0] = dcPrevOut[1] = 0.0;
}

void SkorvelPlugin::deactivate()
{
    active.store(false, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// Audio

void SkorvelPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    TakeNewCurves();
    if (!active.load(std::memory_order_relaxed))
        return;

    const float gains[3] = {DbToGain(Audible(kParamIn, inDb)), DbToGain(Audible(kParamOut, outDb)),
                            DbToGain(Audible(kParamDrive, driveDb))};
    if (frames == 0)
        return;

    const DenormalGuard flushDenormals;
    const float* const in[2] = {inputs[0], inputs[1]};
    float* const out[2] = {outputs[0], outputs[1]};
    for (uint32_t offset = 0; offset < frames; offset += kChunkFrames) {
        ProcessChunk(in, out, offset, std::min(kChunkFrames, frames - offset), gains);
        ClearBrokenFilters();
    }
}

// Each resampler runs the whole chunk at once, stage after stage; every object still sees its
// own samples in time order, so this gives the same output as going frame by frame.
void SkorvelPlugin::ProcessChunk(const float* const in[2], float* const out[2], uint32_t offset,
                                 uint32_t length, const float gains[3])
{
    const float gIn = gains[0];
    const float gOut = gains[1];
    const float gDrive = gains[2];
    const int frames = static_cast<int>(length);
    wetLeft.resize(length);
    wetRight.resize(length);
    const std::uint64_t count = scopeWriteCount.load(std::memory_order_relaxed);
    const bool filterDc = dcFilter.load(std::memory_order_relaxed);

    // The whole chunk's input is read before any of its output is written, so an output
    // buffer may be the same memory as an input.
    alignas(16) float dry[2][kChunkFrames];
    alignas(16) float driven[2][kChunkFrames];
    alignas(16) float twice[2][2 * kChunkFrames];
    alignas(16) float fourTimes[2][kOversampling * kChunkFrames];
    for (int ch = 0; ch < 2; ++ch) {
        for (int n = 0; n < frames; ++n) {
            dry[ch][n] = in[ch][offset + n] * gIn;
            driven[ch][n] = dry[ch][n] * gDrive;
        }
    }

    halfband::UpsampleStereo(upsamplers[0][0], upsamplers[1][0], driven[0], driven[1], twice[0],
                             twice[1], frames);
    halfband::UpsampleStereo(upsamplers[0][1], upsamplers[1][1], twice[0], twice[1], fourTimes[0],
                             fourTimes[1], 2 * frames);
    Shape(fourTimes, frames);
    halfband::DownsampleStereo(downsamplers[0][0], downsamplers[1][0], fourTimes[0], fourTimes[1],
                               twice[0], twice[1], 2 * frames);
    float* const wet[2] = {wetLeft.data(), wetRight.data()};
    halfband::DownsampleStereo(downsamplers[0][1], downsamplers[1][1], twice[0], twice[1], wet[0],
                               wet[1], frames);

    FilterDcStereo(dcPrevIn, dcPrevOut, dcPole, wet[0], wet[1], frames, filterDc);

    const bool clip = clipper.load(std::memory_order_relaxed);
    const float wetShare = Audible(kParamMix, mix);
    for (int ch = 0; ch < 2; ++ch)
        MixToOutput(dry[ch], wet[ch], out[ch] + offset, frames, wetShare, gOut, clip);
    for (int n = 0; n < frames; ++n)
        scopeBuffer[(count + static_cast<std::uint64_t>(n)) % kScopeBufferSize].store(
            (wet[0][n] + wet[1][n]) * 0.5f, std::memory_order_relaxed);
    scopeWriteCount.store(count + length, std::memory_order_release);
}

// The eight samples of a frame share one crossfade weight, and the fade advances per frame.
void SkorvelPlugin::Shape(float (&samples)[2][kOversampling * kChunkFrames], int frames)
{
    int n = 0;
    for (; n < frames && crossfadeCounter < kCrossfadeFrames; ++n, ++crossfadeCounter) {
        const float w = static_cast<float>(crossfadeCounter) / kCrossfadeLastFrame;
        for (auto& channel : samples)
            CrossfadeFour(curveTable, previousCurveTable, w, channel + kOversampling * n);
    }
    for (auto& channel : samples)
        ShapeSamples(curveTable, channel + kOversampling * n, kOversampling * (frames - n));
}

// A non-finite sample, from the host or from a gain that overflows a huge one, leaves NaN or
// inf in a filter memory, and neither an all-pass chain nor the DC filter's feedback ever
// forgets it. Clearing after each chunk bounds the damage to the rest of that chunk, whatever
// the host's block size.
void SkorvelPlugin::ClearBrokenFilters()
{
    for (int ch = 0; ch < 2; ++ch) {
        for (int stage = 0; stage < 2; ++stage) {
            if (!upsamplers[ch][stage].has_finite_state())
                upsamplers[ch][stage].clear_buffers();
            if (!downsamplers[ch][stage].has_finite_state())
                downsamplers[ch][stage].clear_buffers();
        }
        if (!std::isfinite(dcPrevIn[ch]) || !std::isfinite(dcPrevOut[ch]))
            dcPrevIn[ch] = dcPrevOut[ch] = 0.0;
    }
}

// ---------------------------------------------------------------------------------------------

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new SkorvelPlugin();
}

END_NAMESPACE_DISTRHO
