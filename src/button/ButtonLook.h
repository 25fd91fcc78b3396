#pragma once
// What one paint of the button draws, decided from the model's state: the
// face colour, the edge colours of the style, the push of caption and
// picture, the caption's colour passes and the focus mark. The window's
// painter carries these decisions out pixel by pixel.

#include "button/ButtonGeometry.h"
#include "button/ButtonModel.h"

#include <optional>
#include <vector>

namespace tavelor::button {

// DrawState as the face painting sets it: 2 pressed under the cursor, 1 the
// default look, else 0.
int BackgroundDrawState(const ButtonModel& model);

// The colour the face is filled with: the hover colour under the cursor
// (a toggle only while it is off), else base. A hover colour of -1 is base.
Color FaceFillColor(const ButtonModel& model, Color base, Color hover);

// A toggle whose button or key is held down on it.
bool HeldToggle(const ButtonModel& model);

// The decisions of one style routine.
struct StylePlan {
    Color face = 0; // base colour of the face
    Color gradientEnd = kNoColor;
    Color captionColor = kNoColor; // disabled caption colour; -1 the engraved look
    bool pushed = false;           // caption and picture pushed as if pressed
    bool singlePass = false;       // a disabled caption in a given colour: one pass
    int drawState = 0;
    bool drawEdges = false; // the three edge rings (rectangular and slanted shapes)
    EdgeColors edges = NoEdgeColors();
    Color focusColor = kNoColor;
    bool focusSolid = false;
    bool focusAroundCaption = false;
};

// The plan of the button's style; none for a style that has no routine here.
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
// style passes them.
std::vector<CaptionPass> CaptionPasses(const ButtonModel& model, Color face, Color captionColor,
                                       bool singlePass);

// Whether the caption shows at all (shapes 5 to 8 only while Value is True).
bool CaptionShown(const ButtonModel& model);

// The focus mark of this paint.
FocusMark PlanFocusMark(const ButtonModel& model, Color color, bool solid, bool aroundCaption);

} // namespace tavelor::button
