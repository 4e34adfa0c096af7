/*
 * Walks one plug-in instance through a host's life cycle. The constructor creates the factory's
 * first class as a component, initialises it and queries its processor and controller. Start sets
 * up stereo buses and processing. Process and ProcessDoubles describe their buffers and pass them
 * through Run, which fills a v3_process_data for the processor. Terminate and Close take the
 * instance down; started_ and terminated_ let Close undo only what happened, whichever of Start,
 * Terminate or the destructor ran first.
 */
#include "Vst3Plugin.hpp"

#include "Utf16.hpp"

#include <stdexcept>

namespace {

template <typename Interface>
Interface** Ask(v3_component** component, const v3_tuid iid)
{
    Interface** iface = nullptr;
    // A V3_OK with a null pointer also counts as refusal, so callers never receive a null
    // interface.
    if (v3_cpp_obj_query_interface(component, iid, &iface) != V3_OK || iface == nullptr)
        throw std::runtime_error("the component lacks an interface a host needs");
    return iface;
}

} // namespace

Vst3Plugin::Vst3Plugin(const Vst3Module& module, v3_funknown** hostContext)
{
    v3_plugin_factory** factory = module.Factory();
    v3_class_info info{};
    if (v3_cpp_obj(factory)->get_class_info(factory, 0, &info) != V3_OK)
        throw std::runtime_error("the factory has no class");
    void* instance = nullptr;
    if (v3_cpp_obj(factory)->create_instance(factory, info.class_id, v3_component_iid, &instance) != V3_OK
        || instance == nullptr)
        throw std::runtime_error("the factory made no component");
    component_ = static_cast<v3_component**>(instance);
    if (v3_cpp_obj_initialize(component_, hostContext) != V3_OK) {
        // Initialisation failed, so nothing needs terminating; only the factory's reference is
        // dropped.
        v3_cpp_obj_unref(component_);
        throw std::runtime_error("the component refused to initialise");
    }
    try {
        processor_ = Ask<v3_audio_processor>(component_, v3_audio_processor_iid);
        controller_ = Ask<v3_edit_controller>(component_, v3_edit_controller_iid);
    } catch (...) {
        // Close terminates the initialised component and drops whichever interface was obtained; a
        // throwing constructor gets no destructor call.
        Close();
        throw;
    }
}

Vst3Plugin::~Vst3Plugin()
{
    Close();
}

bool Vst3Plugin::Start(double sampleRate, int32_t maxBlockFrames)
{
    v3_speaker_arrangement stereo[1] = {V3_SPEAKER_L | V3_SPEAKER_R};
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, maxBlockFrames, sampleRate};
    auto* proc = v3_cpp_obj(processor_);
    auto* comp = v3_cpp_obj(component_);
    // Set before the steps, so Terminate stops processing and deactivates even when a later step
    // was refused.
    started_ = true;
    // The && chain stops at the first refusal, leaving every later step undone.
    return proc->set_bus_arrangements(processor_, stereo, 1, stereo, 1) == V3_OK
               && comp->activate_bus(component_, V3_AUDIO, V3_INPUT, 0, true) == V3_OK
               && comp->activate_bus(component_, V3_AUDIO, V3_OUTPUT, 0, true) == V3_OK
               && proc->setup_processing(processor_, &setup) == V3_OK
               && comp->set_active(component_, true) == V3_OK
               && proc->set_processing(processor_, true) == V3_OK;
}

v3_result Vst3Plugin::Process(const float* const in[2], float* const out[2], int32_t frames,
                              ParamChanges* changes, OutputChanges outputChanges, int32_t inputChannels)
{
    v3_audio_bus_buffers inputs{};
    inputs.num_channels = inputChannels;
    // The process data's buffer field is non-const, hence the cast.
    inputs.channel_buffers_32 = const_cast<float**>(in);
    v3_audio_bus_buffers outputs{};
    outputs.num_channels = 2;
    outputs.channel_buffers_32 = const_cast<float**>(out);
    return Run(inputs, outputs, V3_SAMPLE_32, frames, changes, outputChanges);
}

v3_result Vst3Plugin::ProcessDoubles(double* const in[2], double* const out[2], int32_t frames)
{
    v3_audio_bus_buffers inputs{};
    inputs.num_channels = 2;
    inputs.channel_buffers_64 = const_cast<double**>(in);
    v3_audio_bus_buffers outputs{};
    outputs.num_channels = 2;
    outputs.channel_buffers_64 = const_cast<double**>(out);
    return Run(inputs, outputs, V3_SAMPLE_64, frames, nullptr, OutputChanges::kEmptyList);
}

v3_result Vst3Plugin::Run(v3_audio_bus_buffers& inputs, v3_audio_bus_buffers& outputs, int32_t sampleSize,
                          int32_t frames, ParamChanges* changes, OutputChanges outputChanges)
{
    // A fresh empty list for the plug-in's output changes, living only until process returns.
    ParamChanges pluginChanges;
    v3_process_data data{};
    data.process_mode = V3_REALTIME;
    data.symbolic_sample_size = sampleSize;
    data.nframes = frames;
    data.num_input_buses = 1;
    data.num_output_buses = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.input_params = changes != nullptr ? changes->Handle() : nullptr;
    // kNoList leaves output_params null.
    data.output_params = outputChanges == OutputChanges::kEmptyList ? pluginChanges.Handle() : nullptr;
    return v3_cpp_obj(processor_)->process(processor_, &data);
}

v3_param_info Vst3Plugin::ParamInfo(const std::string& title) const
{
    auto* ctrl = v3_cpp_obj(controller_);
    const int32_t count = ctrl->get_parameter_count(controller_);
    for (int32_t i = 0; i < count; ++i) {
        v3_param_info info{};
        // The title is read up to the array's length in UTF-16 units. Parameters whose info is
        // refused are skipped, and the first title that matches wins.
        if (ctrl->get_parameter_info(controller_, i, &info) == V3_OK
            && Narrow(info.title, sizeof(info.title) / sizeof(info.title[0])) == title)
            return info;
    }
    throw std::runtime_error("no parameter titled \"" + title + "\"");
}

v3_result Vst3Plugin::SaveState(MemoryStream& stream) const
{
    return v3_cpp_obj(component_)->get_state(component_, stream.Handle());
}

v3_result Vst3Plugin::LoadState(MemoryStream& stream) const
{
    return v3_cpp_obj(component_)->set_state(component_, stream.Handle());
}

void Vst3Plugin::Terminate()
{
    if (started_) {
        // Processing stops before deactivation, the reverse of Start's order.
        v3_cpp_obj(processor_)->set_processing(processor_, false);
        v3_cpp_obj(component_)->set_active(component_, false);
        started_ = false;
    }
    v3_cpp_obj_terminate(component_);
    terminated_ = true;
}

bool Vst3Plugin::Close()
{
    if (component_ == nullptr)
        return true;
    if (!terminated_)
        Terminate();
    if (controller_ != nullptr)
        v3_cpp_obj_unref(controller_);
    if (processor_ != nullptr)
        v3_cpp_obj_unref(processor_);
    controller_ = nullptr;
    processor_ = nullptr;
    // The processor and controller are released first, so the count left reflects only other
    // holders; 0 means the host held the last reference.
    const uint32_t left = v3_cpp_obj_unref(component_);
    component_ = nullptr;
    return left == 0;
}
