#pragma once
// What one paint of the button draws, decided from the model's state: the
// face colour, the edge colours of the style, the push of caption and
// picture, the caption's colour passes and the focus mark. The window's
// painter carries these decisions out pixel by pixel.

#include "button/ButtonFace.h"
#include "button/ButtonGeometry.h"
#include "button/ButtonModel.h"

#include <optional>
#include <vector>

namespace tavelor::button {

// DrawState as the face painting sets it: 2 pressed under the cursor, 1 the
// default look, else 0.
int BackgroundDrawState(const ButtonModel& model);

// A toggle whose button or key is held down on it.
bool HeldToggle(const ButtonModel& model);

// A single pixel a style sets after its edges (its rounded corners).
struct PixelDot {
    ButtonPoint at;
    Color color = 0;
    friend bool operator==(const PixelDot&, const PixelDot&) = default;
};

// The decisions of one style routine.
struct StylePlan {
    Color face = 0; // the face's base colour; the caption's shades come from it
    Color gradientEnd = kNoColor;
    Color captionColor = kNoColor; // disabled caption colour; -1 the engraved look
    bool pushed = false;           // caption and picture pushed as if pressed
    bool singlePass = false;       // a disabled caption in a given colour: one pass
    // The caption's colour under the cursor in place of HoverForeColor, for
    // this paint only (style 7).
    std::optional<Color> hoverForeColor;
    int drawState = 0;
    // 1 show the buffer; 2 or more also lets the outline of shapes 4 to 8
    // be framed in edges[12].
    int clipCode = 1;
    bool drawEdges = false; // the three edge rings (rectangular and slanted shapes)
    EdgeColors edges = NoEdgeColors();
    std::vector<PixelDot> pixels; // after the edges
    bool drawFocus = true;
    Color focusColor = kNoColor;
    bool focusSolid = false;
    bool focusAroundCaption = false;
};

// The plan of the button's style (0 to 7); none for any other value.
std::optional<StylePlan> PlanStyle(const ButtonModel& model);

// How far caption and picture move: (1, 1) on rectangular and slanted
// shapes, (0, 1) on the others, when pushed or pressed under the cursor,
// never in style 3.
ButtonPoint CaptionPush(const ButtonModel& model, bool pushed);

// One pass of the caption: its colour and its offset from the caption's
// (pushed) rectangle.
struct CaptionPass {
    Color color = 0;
    int dx = 0;
    int dy = 0;
    friend bool operator==(const CaptionPass&, const CaptionPass&) = default;
};

// The passes that draw the caption, in order. face: the face colour the
// embossed and engraved shades come from; captionColor, singlePass: as the
// style passes them; hoverForeColor: the caption colour under the cursor in
// place of the property HoverForeColor.
std::vector<CaptionPass> CaptionPasses(const ButtonModel& model, Color face, Color captionColor,
                                       bool singlePass,
                                       std::optional<Color> hoverForeColor = std::nullopt);

// Whether the caption shows at all (shapes 5 to 8 only while Value is True).
bool CaptionShown(const ButtonModel& model);

// The focus mark of this paint.
FocusMark PlanFocusMark(const ButtonModel& model, Color color, bool solid, bool aroundCaption);

} // namespace tavelor::button
