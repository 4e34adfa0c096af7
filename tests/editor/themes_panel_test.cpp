// The theme panel's hit tests and result flags, its live edits and its geometry, drawn into a
// NanoVG context without a GPU. Positions are window pixels; at scale 1 the opened panel's
// origin is (50, 120).
#include "HeadlessNanoVG.hpp"
#include "MouseEvents.hpp"
#include "ThemeSelector.hpp"

#include <gtest/gtest.h>

// Found by argument lookup, so beside the result type rather than in the unnamed namespace.
bool operator==(const ThemeSelector::MouseResult& a, const ThemeSelector::MouseResult& b)
{
    // All four flags must match; EXPECT_EQ on MouseResult values needs this operator.
    return a.consumed == b.consumed && a.saveClicked == b.saveClicked && a.loadClicked == b.loadClicked &&
           a.scaleChanged == b.scaleChanged;
}

// gtest calls PrintTo to show a MouseResult in a failure message, so the four flags appear by
// name.
void PrintTo(const ThemeSelector::MouseResult& r, std::ostream* os)
{
    *os << "{consumed " << r.consumed << ", save " << r.saveClicked << ", load " << r.loadClicked << ", scale "
        << r.scaleChanged << "}";
}

namespace {

// Button numbers 1 and 3 as passed to mouse::Press, Release and Button; one test passes 2
// directly.
constexpr unsigned kLeft = 1;
constexpr unsigned kRight = 3;

// kNothing has every flag false. kConsumed sets only consumed, the result of a handled press that
// asks for no save, load or scale change.
constexpr ThemeSelector::MouseResult kNothing{};
constexpr ThemeSelector::MouseResult kConsumed{true, false, false, false};

class Panel : public testing::Test {
protected:
    // The scale goes straight to the panel; PanelAtDoubleScale passes 2.
    explicit Panel(float scale = 1.0f) : panel(&context, scale) {}

    ThemeSelector::MouseResult Press(float x, float y, unsigned button = kLeft)
    {
        return panel.OnMouse(mouse::Press(x, y, button));
    }
    ThemeSelector::MouseResult Release(float x, float y, unsigned button = kLeft)
    {
        return panel.OnMouse(mouse::Release(x, y, button));
    }
    bool Move(float x, float y) { return panel.OnMotion(mouse::Motion(x, y)); }
    void Open()
    {
        // The toggle is at (435, 30) at scale 1 and moves with the scale, so the press is scaled
        // too: (870, 60) at scale 2.
        const float s = panel.scale;
        ASSERT_EQ(Press(435 * s, 30 * s), kConsumed);
        ASSERT_TRUE(panel.open);
    }
    void Draw()
    {
        // The frame is 500 by 530 window pixels times the scale, and the dropdown's fit-to-bottom
        // check relies on the 530.
        vg.Frame(500 * panel.scale, 530 * panel.scale, [&] { panel.Draw(); });
    }
    // The knob centre of a channel's slider for the selected colour.
    vec2 Knob(int channel) const
    {
        // The knob lies at the channel's value times the bar width along the bar, and 1.5 scaled
        // pixels down, the middle of the 3-pixel bar. For example, red 0.5 on the 340-wide bar at
        // x 84 gives x 254.
        const ScaledRect& bar = panel.sliders[channel].bar;
        return {bar.scaledPos.x + panel.colors[panel.selected]->rgba[channel] * bar.scaledSize.x,
                bar.scaledPos.y + 1.5f * bar.scale};
    }

    // Members are built in declaration order, vg then context then panel, so each exists before
    // the next is built from it.
    HeadlessNanoVG vg;
    // The panel is given a pointer to context, so its edits land in context.theme, where the tests
    // read them.
    DrawContext context{vg.get(), Theme()};
    ThemeSelector panel;
};

class PanelAtDoubleScale : public Panel {
protected:
    PanelAtDoubleScale() : Panel(2.0f) {}
};

}  // namespace

TEST_F(Panel, ToggleOpensOnlyOnALeftPress)
{
    struct Case {
        float x, y;
        unsigned button;
        bool press;
        bool opens;
    };
    // (400, 20) and (470, 50) open the panel while x 471 or y 51 do not, so those edges are inside
    // the hit area. A right press or a release opens nothing and returns kNothing.
    const Case cases[] = {
        {435, 30, kLeft, true, true},   {400, 20, kLeft, true, true},   {470, 50, kLeft, true, true},
        {435, 30, kRight, true, false}, {435, 30, kLeft, false, false}, {471, 30, kLeft, true, false},
        {435, 51, kLeft, true, false},
    };
    for (const Case& c : cases) {
        // A fresh panel is made per case, so a case that opened one cannot affect the next.
        ThemeSelector fresh(&context, 1.0f);
        const auto result = fresh.OnMouse(mouse::Button(c.x, c.y, c.button, c.press));
        EXPECT_EQ(fresh.open, c.opens) << c.x << "," << c.y << " button " << c.button << " press " << c.press;
        EXPECT_EQ(result, c.opens ? kConsumed : kNothing);
    }
}

TEST_F(Panel, ToggleDoesNotCloseAnOpenPanel)
{
    Open();
    // A second press on the toggle while the panel is open returns kNothing and leaves it open.
    EXPECT_EQ(Press(435, 30), kNothing);
    EXPECT_TRUE(panel.open);
}

TEST_F(Panel, CloseSquareClosesOnAnyButtonEventAndReopensAtHome)
{
    // Right and left presses, a left release and a button-2 release must each close the panel.
    const std::pair<unsigned, bool> events[] = {{kLeft, true}, {kRight, true}, {kLeft, false}, {2, false}};
    for (const auto& [button, press] : events) {
        Open();
        ASSERT_EQ(Press(250, 130, kRight), kConsumed);  // title strip: drag it away first
        Move(300, 300);
        Release(0, 0, kRight);
        // After the drag, the close square's top-left is at (476, 303), 376 right of the panel's x
        // of 100. It is 20 wide at scale 1, so +10 hits its middle.
        EXPECT_EQ(panel.OnMouse(mouse::Button(300 + 176 + 10, 300 + 3 + 10, button, press)), kConsumed);
        EXPECT_FALSE(panel.open) << button << " " << press;
        Open();
        // Reopening puts the panel back at (50, 120), however far it was dragged.
        EXPECT_EQ(panel.pos.x, 50.0f);
        EXPECT_EQ(panel.pos.y, 120.0f);
        Release(436, 133);
    }
}

TEST_F(Panel, LeftPressOnACellSelectsIt)
{
    Open();
    struct Case {
        float x, y;
        unsigned button;
        int selected;
    };
    // Cells are 38 square on a 53-pixel pitch, seven to a row, with rows at y 171, 224 and 277.
    // Cell 6 ends row 0, cell 7 opens row 1, and cell 15 is the second cell of row 2. Cases run in
    // order, so the last two show that selected stays at 15.
    const Case cases[] = {
        {72, 171, kLeft, 0},              // top-left corner of the first cell
        {72 + 6 * 53 + 38, 171 + 38, kLeft, 6},
        {72 + 19, 224 + 19, kLeft, 7},
        {125 + 19, 277 + 19, kLeft, 15},
        {72 + 38 + 7, 190, kLeft, 15},    // between two cells: nothing picked
        {72 + 19, 171 + 19, kRight, 15},  // other buttons do not pick
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Press(c.x, c.y, c.button), kConsumed);
        Release(c.x, c.y, c.button);
        EXPECT_EQ(panel.selected, c.selected) << c.x << "," << c.y;
    }
}

TEST_F(Panel, SliderDragWritesTheLiveThemeChannelWithinRange)
{
    Open();
    // Selecting cell 15 points the sliders at context.theme.font itself, as the pointer check
    // below confirms.
    Press(125 + 19, 277 + 19);  // the font colour
    ASSERT_EQ(panel.colors[panel.selected], &context.theme.font);
    const DGL::Color fontBefore = context.theme.font;

    const vec2 knob = Knob(0);
    // 15 pixels right of the knob is still within its grab radius.
    EXPECT_EQ(Press(knob.x + 15, knob.y), kConsumed);
    // Only x counts: at x 254 red is (254 − 84) / 340 = 0.5, even though y 0 is far from the bar.
    EXPECT_TRUE(Move(84 + 170, 0));  // the knob jumps under the pointer
    EXPECT_FLOAT_EQ(context.theme.font.red, 0.5f);
    // Pointer positions beyond either end of the bar clamp red to 0 and 1, and the other channels
    // stay as they were.
    EXPECT_TRUE(Move(-5000, 900));
    EXPECT_EQ(context.theme.font.red, 0.0f);
    EXPECT_TRUE(Move(5000, -900));
    EXPECT_EQ(context.theme.font.red, 1.0f);
    EXPECT_EQ(context.theme.font.green, fontBefore.green);
    EXPECT_EQ(context.theme.font.alpha, fontBefore.alpha);

    // The scale drop-down keeps the palette it was built with.
    EXPECT_EQ(panel.scaleDropdown.context.theme.font.red, fontBefore.red);

    EXPECT_EQ(Release(5, 5, kRight), kNothing) << "a release outside the panel is not used";
    EXPECT_FALSE(Move(84, 0)) << "any release ends the drag";
    EXPECT_EQ(context.theme.font.red, 1.0f);
}

TEST_F(Panel, APressBetweenTwoBarsGrabsBothButOnlyTheFirstMoves)
{
    Open();
    const vec2 red = Knob(0);
    const vec2 green = Knob(1);
    // The midpoint between the red and green knobs is within both grab radii, so both sliders are
    // marked dragging. Only red moves: x 118 gives (118 − 84) / 340 = 0.1.
    Press((red.x + green.x) / 2, (red.y + green.y) / 2);
    EXPECT_TRUE(panel.sliders[0].dragging);
    EXPECT_TRUE(panel.sliders[1].dragging);
    const float green0 = context.theme.background.green;
    EXPECT_TRUE(Move(84 + 34, 0));
    EXPECT_FLOAT_EQ(context.theme.background.red, 0.1f);
    EXPECT_EQ(context.theme.background.green, green0);
}

TEST_F(PanelAtDoubleScale, KnobGrabRadiusScales)
{
    Open();
    struct Case {
        float dx, dy;
        bool grabbed;
    };
    // At scale 2 the radius is 40 and includes 40 itself. (28.3, 28.3) is about 40.02 away, so the
    // test uses the true distance, not a box.
    const Case cases[] = {{30, 0, true}, {0, -40, true}, {28.3f, 28.3f, false}, {41, 0, false}, {-41, 0, false}};
    for (const Case& c : cases) {
        const vec2 knob = Knob(3);  // alpha 1: the knob sits at the bar's right end
        Press(knob.x + c.dx, knob.y + c.dy);
        EXPECT_EQ(panel.sliders[3].dragging, c.grabbed) << c.dx << "," << c.dy;
        // The release ends any drag, so each case starts with nothing grabbed.
        Release(0, 0);
    }
}

TEST_F(Panel, TitleStripDragsThePanelWithAnyButton)
{
    Open();
    EXPECT_EQ(Press(250, 130, kRight), kConsumed);
    // Moving from x 250 to 300 shifts the panel 50 right; it lands at (100, 10).
    EXPECT_TRUE(Move(300, 10));
    EXPECT_EQ(panel.pos.x, 100.0f);
    EXPECT_EQ(panel.pos.y, 10.0f);
    // The children follow: the red bar is 34 right of and 215 below the origin, and the dropdown
    // box is 316 below it.
    EXPECT_EQ(panel.sliders[0].bar.scaledPos.x, 134.0f);
    EXPECT_EQ(panel.sliders[0].bar.scaledPos.y, 225.0f);
    EXPECT_EQ(panel.scaleDropdown.box.scaledPos.y, 326.0f);
    // −1000 less the same 200 between pointer and origin gives x −1200; nothing holds the panel
    // inside the window.
    EXPECT_TRUE(Move(-1000, -1000)) << "the panel may leave the window";
    Release(700, 700, kLeft);
    // After the release, motion moves nothing, and Move returns false.
    EXPECT_FALSE(Move(0, 0));
    EXPECT_EQ(panel.pos.x, -1200.0f);
}

TEST_F(Panel, FileButtonsReportOnALeftReleaseWhereverThePressWas)
{
    Open();
    // Save is at (178, 152) and load at (255, 152), both 67 by 12 at scale 1; the points used are
    // 30 and 6 inside each.
    const vec2 save{178 + 30, 152 + 6};
    const vec2 load{255 + 30, 152 + 6};
    EXPECT_EQ(Press(save.x, save.y), kConsumed);
    // The flag follows where the left release lands, not where the press began.
    EXPECT_EQ(Release(load.x, load.y), (ThemeSelector::MouseResult{true, false, true, false}));
    EXPECT_EQ(Press(load.x, load.y), kConsumed);
    EXPECT_EQ(Release(save.x, save.y), (ThemeSelector::MouseResult{true, true, false, false}));
    // A right release over save is consumed but asks for nothing.
    EXPECT_EQ(Release(save.x, save.y, kRight), kConsumed);
    // x 246 is one pixel past 178 + 67, the save button's right end.
    EXPECT_EQ(Release(178 + 68, 158), kConsumed) << "just beside the button";
}

TEST_F(Panel, DropdownOpensPicksAndCloses)
{
    Open();
    // The box is at (192, 436), 116 by 21, and the press lands 58 and 10 inside it.
    const vec2 box{192 + 58, 436 + 10};
    EXPECT_EQ(Press(box.x, box.y), kConsumed);
    ScaleDropdown& dropdown = panel.scaleDropdown;
    ASSERT_TRUE(dropdown.open);
    // The list's size is known only after a draw measures the labels, so the placement checks
    // follow the draw.
    Draw();
    ASSERT_TRUE(dropdown.measured);
    // Opened near the bottom: moved up to end at the window's bottom, never sideways.
    EXPECT_FLOAT_EQ(dropdown.listPos.y + dropdown.listHeight, 530.0f);
    EXPECT_EQ(dropdown.listPos.x, box.x);

    EXPECT_EQ(Press(box.x, box.y + 5), kConsumed) << "the box leaves the list open";
    EXPECT_TRUE(dropdown.open);

    // Entries stack down from listPos.y, each labelHeights[k] + 5 tall. Entry i starts at the sum
    // of those before it, and +1 lands just inside it.
    const float entryX = dropdown.listPos.x + 5 + dropdown.listWidth / 2;
    const auto entryY = [&](int i) {
        float y = dropdown.listPos.y;
        for (int k = 0; k < i; ++k)
            y += dropdown.labelHeights[k] + 5;
        return y + 1;
    };
    for (const int pick : {3, 7, 7, 0}) {  // the entry already selected still reports a change
        // A pick closes the list, so it is reopened from the box before the next pick.
        if (!dropdown.open)
            Press(box.x, box.y);
        EXPECT_EQ(Press(entryX, entryY(pick)), (ThemeSelector::MouseResult{true, false, false, true})) << pick;
        EXPECT_EQ(dropdown.selectedIndex, pick);
        EXPECT_FALSE(dropdown.open);
    }

    // A press elsewhere, even outside the panel, only closes the list.
    Press(box.x, box.y);
    // The first press is consumed because it closes the list. The same press with the list shut
    // returns kNothing, and the selection stays at 0.
    EXPECT_EQ(Press(495, 520), kConsumed);
    EXPECT_FALSE(dropdown.open);
    EXPECT_EQ(dropdown.selectedIndex, 0);
    EXPECT_EQ(Press(495, 520), kNothing);
}

TEST_F(Panel, DisabledDropdownIgnoresPressesButIsDrawn)
{
    // The dropdown is disabled before opening. A press on its box is consumed only because it lies
    // inside the panel.
    panel.scaleDropdown.disabled = true;
    Open();
    EXPECT_EQ(Press(250, 446), kConsumed) << "still inside the panel";
    EXPECT_FALSE(panel.scaleDropdown.open);
    Draw();
    // These are the same 10 texts an enabled, closed dropdown draws in the drawing test.
    EXPECT_EQ(vg.texts, 10) << "box label and caption included";
}

TEST_F(Panel, SetScaleKeepsTheOriginAndMovesTheChildren)
{
    Open();
    Draw();
    // This width, measured at scale 1 by the draw, is compared below with the one measured again
    // at scale 2.
    const float listWidthAt1 = panel.scaleDropdown.listWidth;
    // SetScale keeps the origin and rebuilds each child from it. The scaled position is origin + 2
    // × offset, and pos is that divided by 2: the red bar goes to (118, 550), pos (59, 275).
    panel.SetScale(2.0f);

    EXPECT_EQ(panel.pos.x, 50.0f);
    EXPECT_EQ(panel.pos.y, 120.0f);
    struct Case {
        const char* name;
        const ScaledRect* rect;
        vec2 offset, size;
    };
    const Case cases[] = {
        {"r", &panel.sliders[0].bar, {34, 215}, {340, 3}},
        {"a", &panel.sliders[3].bar, {34, 285}, {340, 3}},
        {"save", &panel.saveButton.rect, {128, 32}, {67, 12}},
        {"load", &panel.loadButton.rect, {205, 32}, {67, 12}},
        {"scaling", &panel.scaleDropdown.box, {142, 316}, {116, 21}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect->scale, 2.0f) << c.name;
        EXPECT_EQ(c.rect->scaledPos.x, 50 + 2 * c.offset.x) << c.name;
        EXPECT_EQ(c.rect->scaledPos.y, 120 + 2 * c.offset.y) << c.name;
        EXPECT_EQ(c.rect->pos.x, (50 + 2 * c.offset.x) / 2) << c.name;
        EXPECT_EQ(c.rect->scaledSize.x, 2 * c.size.x) << c.name;
        EXPECT_EQ(c.rect->scaledSize.y, 2 * c.size.y) << c.name;
    }
    // The 2-pixel tolerance allows for text that does not measure exactly twice as wide.
    EXPECT_NEAR(panel.scaleDropdown.listWidth, 2 * listWidthAt1, 2.0f) << "labels measured again";

    // Hits follow the new geometry: the close square is now 40 wide at (50 + 752, 120 + 6).
    EXPECT_EQ(Press(50 + 752 + 39, 120 + 6 + 39, kRight), kConsumed);
    EXPECT_FALSE(panel.open);
}

TEST_F(PanelAtDoubleScale, OpensAtItsScaledHome)
{
    // At scale 2 the toggle is at (870, 60), so (435, 30) misses it.
    EXPECT_EQ(Press(435, 30), kNothing) << "the toggle is at twice the distance";
    Open();
    // Home scaled by 2 is (100, 240); the red bar is 2 × 34 right of it.
    EXPECT_EQ(panel.pos.x, 100.0f);
    EXPECT_EQ(panel.pos.y, 240.0f);
    EXPECT_EQ(panel.sliders[0].bar.scaledPos.x, 100.0f + 68.0f);
}

TEST_F(Panel, DrawsToggleAlwaysAndThePanelWhenOpen)
{
    // Closed, the panel draws only the toggle's one text and no fills.
    Draw();
    EXPECT_EQ(vg.texts, 1);
    EXPECT_EQ(vg.fills, 0);
    EXPECT_FALSE(panel.scaleDropdown.measured) << "measured only once the drop-down is drawn";

    Open();
    vg.fills = vg.strokes = vg.texts = 0;
    Draw();
    // Open, the panel draws 16 cells with one stroke each, 32 fills and 10 texts.
    EXPECT_EQ(vg.strokes, 16) << "one outline per colour cell";
    EXPECT_EQ(vg.fills, 32);
    EXPECT_EQ(vg.texts, 10);

    // A press on the dropdown box opens its list: one more fill, and eight more texts, so 10 + 8 =
    // 18.
    Press(250, 446);
    vg.fills = vg.strokes = vg.texts = 0;
    Draw();
    EXPECT_EQ(vg.fills, 33) << "the list";
    EXPECT_EQ(vg.texts, 18) << "its eight entries";
}

TEST(ChannelBarEnds, OnlyTheChannelRunsAndColourBarsAreOpaque)
{
    // With c's alpha at 0.3, each bar runs its own channel from 0 to 1 and takes the other
    // channels from c. The three colour bars force alpha to 1, while the alpha bar keeps c's red,
    // green and blue.
    const DGL::Color c(0.2f, 0.4f, 0.6f, 0.3f);
    struct Case {
        int channel;
        DGL::Color from, to;
    };
    const Case cases[] = {
        {0, {0.0f, 0.4f, 0.6f, 1.0f}, {1.0f, 0.4f, 0.6f, 1.0f}},
        {1, {0.2f, 0.0f, 0.6f, 1.0f}, {0.2f, 1.0f, 0.6f, 1.0f}},
        {2, {0.2f, 0.4f, 0.0f, 1.0f}, {0.2f, 0.4f, 1.0f, 1.0f}},
        {3, {0.2f, 0.4f, 0.6f, 0.0f}, {0.2f, 0.4f, 0.6f, 1.0f}},
    };
    for (const Case& k : cases) {
        const auto [from, to] = ChannelBarEnds(c, k.channel);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(from.rgba[i], k.from.rgba[i]) << "channel " << k.channel << " from " << i;
            EXPECT_EQ(to.rgba[i], k.to.rgba[i]) << "channel " << k.channel << " to " << i;
        }
    }
}
