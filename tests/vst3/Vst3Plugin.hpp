// One plug-in instance driven the way a VST3 host drives it: the component made by the
// factory, its audio processor and edit controller asked from the component.
#pragma once

#include "MemoryStream.hpp"
#include "ParamChanges.hpp"
#include "Vst3Module.hpp"

#include "travesty/audio_processor.h"
#include "travesty/component.h"
#include "travesty/edit_controller.h"

#include <string>

class Vst3Plugin {
public:
    // Creates and initialises the module's first class, with the host's context object when
    // given. Throws std::runtime_error when the plug-in refuses.
    explicit Vst3Plugin(const Vst3Module& module, v3_funknown** hostContext = nullptr);
    ~Vst3Plugin();
    Vst3Plugin(const Vst3Plugin&) = delete;
    Vst3Plugin& operator=(const Vst3Plugin&) = delete;

    v3_component** Component() const { return component_; }
    v3_audio_processor** Processor() const { return processor_; }
    v3_edit_controller** Controller() const { return controller_; }

    // A stereo bus each way, both switched on, processing set up for 32-bit samples at this
    // rate, the plug-in activated and processing. False when any step is refused; Close
    // stops what was started either way.
    bool Start(double sampleRate, int32_t maxBlockFrames);

    // Whether a block hands the plug-in a list for its own parameter changes; VST3 lets a host
    // pass none.
    enum class OutputChanges { kEmptyList, kNoList };

    // One block; `changes` holds the host's parameter changes for it, if any. A host may give the
    // input bus fewer channels than its arrangement has: the first `inputChannels` of `in`.
    v3_result Process(const float* const in[2], float* const out[2], int32_t frames,
                      ParamChanges* changes = nullptr, OutputChanges outputChanges = OutputChanges::kEmptyList,
                      int32_t inputChannels = 2);
    // One block of 64-bit samples, as a host sends it that does not ask can_process_sample_size.
    v3_result ProcessDoubles(double* const in[2], double* const out[2], int32_t frames);

    // What the plug-in tells of the parameter with this title; the kit may add parameters of
    // its own, so hosts and tests find them by title. Throws std::runtime_error when there is
    // none.
    v3_param_info ParamInfo(const std::string& title) const;
    v3_param_id ParamId(const std::string& title) const { return ParamInfo(title).param_id; }

    v3_result SaveState(MemoryStream& stream) const;
    v3_result LoadState(MemoryStream& stream) const;

    // Stops processing and terminates the component, which destroys the plug-in, but keeps
    // every interface, as a host that ends the plug-in before it lets go of its editor's view.
    void Terminate();

    // Terminates the component unless that was done, and lets every interface go. True when the
    // last reference to the component was the host's. The destructor does it when nobody did.
    bool Close();

private:
    v3_result Run(v3_audio_bus_buffers& inputs, v3_audio_bus_buffers& outputs, int32_t sampleSize, int32_t frames,
                  ParamChanges* changes, OutputChanges outputChanges);

    v3_component** component_ = nullptr;
    v3_audio_processor** processor_ = nullptr;
    v3_edit_controller** controller_ = nullptr;
    bool started_ = false;
    bool terminated_ = false;
};
