// A NanoVG context without a GPU: the render back-end only counts what it is asked to draw,
// while paths, transforms and text measurement work as in a window. The editor's two fonts
// are registered under their names.
#pragma once

#include "Fonts.hpp"
#include "src/nanovg/nanovg.h"

#include <map>
#include <utility>

// Sets up a NanoVG context whose render callbacks keep no pixels: they keep a table of texture
// sizes and count draw calls, reaching this object through userPtr. Copying is deleted because the
// context holds this object's address as userPtr.
class HeadlessNanoVG {
public:
    HeadlessNanoVG()
    {
        NVGparams params{};
        params.userPtr = this;
        params.edgeAntiAlias = 1;
        params.renderCreate = [](void*, void*) { return 1; };
        // Texture ids are the table's size plus one, so the first id is 1 and a created texture
        // never gets 0.
        params.renderCreateTexture = [](void* self, int, int w, int h, int, const unsigned char*) {
            auto& known = static_cast<HeadlessNanoVG*>(self)->textures;
            const int id = static_cast<int>(known.size()) + 1;
            known[id] = {w, h};
            return id;
        };
        // Returns 1 when the id was in the table and 0 when it was not, so deleting an unknown or
        // already deleted id gives 0.
        params.renderDeleteTexture = [](void* self, int image) {
            return static_cast<int>(static_cast<HeadlessNanoVG*>(self)->textures.erase(image));
        };
        params.renderUpdateTexture = [](void*, int, int, int, int, int, const unsigned char*) { return 1; };
        // An unknown image returns 0 and leaves *w and *h as they were.
        params.renderGetTextureSize = [](void* self, int image, int* w, int* h) {
            const auto& known = static_cast<HeadlessNanoVG*>(self)->textures;
            const auto it = known.find(image);
            if (it == known.end())
                return 0;
            *w = it->second.first;
            *h = it->second.second;
            return 1;
        };
        params.renderViewport = [](void*, float, float, float) {};
        params.renderCancel = [](void*) {};
        params.renderFlush = [](void*) {};
        // Each counter goes up once per render call, not once per path, so the counts show only
        // that something of that kind was drawn.
        params.renderFill = [](void* self, NVGpaint*, NVGcompositeOperationState, NVGscissor*, float,
                               const float*, const NVGpath*, int) { ++static_cast<HeadlessNanoVG*>(self)->fills; };
        params.renderStroke = [](void* self, NVGpaint*, NVGcompositeOperationState, NVGscissor*, float, float,
                                 const NVGpath*, int) { ++static_cast<HeadlessNanoVG*>(self)->strokes; };
        // NanoVG hands text to the back-end as triangles, so this call counts text.
        params.renderTriangles = [](void* self, NVGpaint*, NVGcompositeOperationState, NVGscissor*,
                                    const NVGvertex*, int, float) { ++static_cast<HeadlessNanoVG*>(self)->texts; };
        params.renderDelete = [](void*) {};
        context = nvgCreateInternal(&params, nullptr);
        // The fonts are loaded from the embedded arrays; freeData is 0, so NanoVG does not free
        // those arrays. The const_cast is needed only because the call takes a non-const pointer.
        nvgCreateFontMem(context, "beviet-reg", const_cast<unsigned char*>(kFontRegular),
                         static_cast<int>(kFontRegular_size), 0);
        nvgCreateFontMem(context, "beviet-med", const_cast<unsigned char*>(kFontMedium),
                         static_cast<int>(kFontMedium_size), 0);
    }
    // Deleting the context also calls the renderDelete callback, which does nothing here.
    ~HeadlessNanoVG() { nvgDeleteInternal(context); }
    HeadlessNanoVG(const HeadlessNanoVG&) = delete;
    HeadlessNanoVG& operator=(const HeadlessNanoVG&) = delete;

    NVGcontext* get() const { return context; }

    // Draws between the frame's begin and end, as the kit does around onNanoDisplay.
    template <class Draw>
    void Frame(float width, float height, Draw draw)
    {
        // A device pixel ratio of 1 makes window units equal to pixels.
        nvgBeginFrame(context, width, height, 1.0f);
        draw();
        nvgEndFrame(context);
    }

    // These counters are never reset by the class; they keep adding up over every frame drawn with
    // this context.
    int fills = 0;
    int strokes = 0;
    int texts = 0; // glyph quads come as triangles

private:
    NVGcontext* context = nullptr;
    std::map<int, std::pair<int, int>> textures;
};
