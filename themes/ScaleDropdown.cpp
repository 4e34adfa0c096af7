/*
 * Draws a box that shows the selected scale above a "scaling" caption and, while open, a list of
 * every entry anchored where the opening press landed. Measure sizes the list from the labels at
 * the current scale. Draw runs it lazily the first time, and SetScale runs it again, so Draw and
 * EntryAt always use the same band heights. OnMouse drives all state changes: a press on the box
 * opens the list, a press inside the open list picks an entry and closes it, and a press anywhere
 * else closes it. Draw may move the list upward.
 */
#include "ScaleDropdown.hpp"

#include "PanelText.hpp"
#include "PointerEvent.hpp"

#include <algorithm>

namespace {

// Unscaled. The entries are measured at the size they are drawn at.
constexpr float kEntryFontSize = 16.0f;
constexpr float kEntryGap = 5.0f;  // below each entry's text
constexpr float kListInset = 5.0f;  // from the press that opened the list to its left edge

}  // namespace

ScaleDropdown::ScaleDropdown(const DrawContext& drawContext, float scale)
    : context(drawContext), box({116.0f, 21.0f}, scale)
{
}

void ScaleDropdown::SetScale(float s)
{
    box.SetScale(s);
    Measure();
}

void ScaleDropdown::Measure()
{
    NVGcontext* vg = context.nvg;
    const float s = box.scale;
    nvgFontSize(vg, kEntryFontSize * s);
    nvgFontFace(vg, "beviet-reg");
    // Reset because Measure runs again on every SetScale; without this the sizes would add up
    // across runs.
    listWidth = 0.0f;
    listHeight = 0.0f;
    for (int i = 0; i < kEntries; ++i) {
        float bounds[4];
        // The list is as wide as the widest label's horizontal advance. Only the vertical bounds
        // (1 and 3) set each entry's height.
        listWidth = std::max(listWidth, nvgTextBounds(vg, 0.0f, 0.0f, labels[i], nullptr, bounds));
        labelHeights[i] = bounds[3] - bounds[1];
        listHeight += labelHeights[i] + kEntryGap * s;
    }
    measured = true;
}

void ScaleDropdown::Draw()
{
    // SetScale may never have been called before the first Draw, so the sizes are measured here
    // the first time.
    if (!measured)
        Measure();
    NVGcontext* vg = context.nvg;
    const Theme& theme = context.theme;
    const float s = box.scale;
    const float x = box.scaledPos.x;
    const float y = box.scaledPos.y;
    const float w = box.scaledSize.x;
    const float h = box.scaledSize.y;

    nvgBeginPath(vg);
    nvgRoundedRect(vg, x, y, w, h, 2.0f * s);
    nvgFillColor(vg, theme.shaperShapeGradStart);
    nvgFill(vg);
    DrawPanelText(vg, "beviet-reg", 20.0f * s, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, theme.font, x + w / 2.0f,
                  y + h / 2.0f, labels[selectedIndex]);
    DrawPanelText(vg, "beviet-reg", 16.0f * s, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, theme.font, x + w / 2.0f,
                  y + h + 10.0f * s, "scaling");

    if (!open)
        return;
    // Only the vertical position is held inside the window; once moved, the list stays there.
    if (listPos.y + listHeight > kEditorHeight * s)
        listPos.y = kEditorHeight * s - listHeight;
    const float left = ListLeft();
    nvgBeginPath(vg);
    nvgRect(vg, left, listPos.y, listWidth, listHeight);
    nvgFillColor(vg, theme.hoverBackground);
    nvgFill(vg);
    float entryY = listPos.y;
    for (int i = 0; i < kEntries; ++i) {
        DrawPanelText(vg, "beviet-reg", kEntryFontSize * s, NVG_ALIGN_CENTER | NVG_ALIGN_TOP, theme.font,
                      left + listWidth / 2.0f, entryY, labels[i]);
        entryY += labelHeights[i] + kEntryGap * s;
    }
}

float ScaleDropdown::ListLeft() const
{
    // The list starts 5·s to the right of the press that opened it, while its top is the press's
    // y.
    return listPos.x + kListInset * box.scale;
}

bool ScaleDropdown::InList(float x, float y) const
{
    const float left = ListLeft();
    return x >= left && x <= left + listWidth && y >= listPos.y && y <= listPos.y + listHeight;
}

// The entries' bands tile the list, so a pointer inside it always lies in one of them.
int ScaleDropdown::EntryAt(float y) const
{
    // Example at scale 1 with 12-pixel labels: the bands end at 17, 34 and so on, so an offset of
    // 17 still picks entry 0. The last entry takes everything below the other bands.
    const float offset = y - listPos.y;
    float bandEnd = 0.0f;
    for (int i = 0; i < kEntries - 1; ++i) {
        bandEnd += labelHeights[i] + kEntryGap * box.scale;
        if (offset <= bandEnd)
            return i;
    }
    return kEntries - 1;
}

ScaleDropdown::MouseResult ScaleDropdown::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    // Releases, other buttons and every press while disabled are passed on unhandled.
    if (disabled || !IsLeftButton(ev) || !ev.press)
        return {};
    const auto [x, y] = PointerPosition(ev.pos);
    // The list is tested before the box, so where the two overlap a press picks an entry.
    if (open && InList(x, y)) {
        open = false;
        selectedIndex = EntryAt(y);
        return {true, true};
    }
    if (open) {
        // A press on the box while the list is open is left unhandled and keeps the list open.
        if (box.Contains(x, y))
            return {};
        open = false;
        return {false, true};
    }
    if (box.Contains(x, y)) {
        open = true;
        listPos = {x, y};
        return {false, true};
    }
    return {};
}
