/*
 * Turns caption text and picture size into two rectangles, keeping no state between calls.
 * LayoutCaption finds the text area across, reserves room for a small picture, has the measurer
 * wrap the caption in what is left, then places both across, then down, and trims them last. The
 * order matters, since a picture beside the caption may take its place from the caption's final
 * left or right edge.
 */
#include "button/CaptionLayout.h"

#include <algorithm>

namespace tavelor::button {

QString CaptionLines(const QString& caption) {
    QString text = caption;
    // Pairs are taken from the left, so "|||" becomes a line break followed by one "|".
    text.replace(QStringLiteral("||"), QStringLiteral("\n"));
    return text;
}

QChar AccessKeyAfter(const QString& caption, QChar current) {
    const qsizetype amp = caption.lastIndexOf(QLatin1Char('&'));
    if (amp < 0)
        return current;
    if (amp + 1 >= caption.size())
        return QChar();
    return caption.at(amp + 1);
}

QString ShownText(const QString& text, int* underlined) {
    QString shown;
    shown.reserve(text.size());
    int mark = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            shown.append(c);
            continue;
        }
        if (i + 1 >= text.size())
            break;
        // Stepping over the next character here keeps the second "&" of a pair from starting a new
        // mark. "A && &B" gives "A & B" with mark 4; with several single marks the last one wins.
        const QChar next = text.at(++i);
        if (next != QLatin1Char('&'))
            mark = static_cast<int>(shown.size());
        shown.append(next);
    }
    if (underlined)
        *underlined = mark;
    return shown;
}

CaptionLayout LayoutCaption(const CaptionLayoutInput& in, bool pictureChanged,
                            const TextMeasurer& measurer) {
    const int SW = in.width;
    const int SH = in.height;
    const int FL = in.faceLeft;
    const int FR = in.faceRight;

    // 1. The text area across.
    int L = 0;
    int R = SW;
    int W = FR;
    switch (in.buttonShape) {
    case 1:
        // The text may reach into a third of the slant: with faceLeft 21, L is 21 - 7 + 3 = 17.
        L = FL - FL / 3 + 3;
        R = SW;
        W = SW - L;
        break;
    case 2:
        L = 0;
        R = FR + (SW - FR) / 3;
        W = R;
        break;
    case 3:
        L = FL - FL / 3 + 3;
        R = FR + (SW - FR) / 3;
        W = R - L;
        break;
    case 7:
    case 8:
        L = 3;
        R = FR - 3;
        W = R;
        break;
    default:
        break;
    }

    // 2. Room kept beside, above or below the caption for a small picture.
    const bool hasPicture = in.pictureWidth + in.pictureHeight > 0;
    int RL = 0;
    int RR = 0;
    int RT = 0;
    int RB = 0;
    // At most one of the four rooms is set; from size 33 up none is, and the caption is measured
    // as if there were no picture.
    if (hasPicture && in.imgSize < 33) {
        switch (in.pictureAlign) {
        case 0:
        case 1:
            RL = in.imgSize;
            break;
        case 2:
        case 3:
            RR = in.imgSize;
            break;
        case 4:
            RT = in.imgSize;
            break;
        case 5:
            RB = in.imgSize;
            break;
        default:
            break;
        }
    }

    // 3. The caption's size.
    const bool hasCaption = !in.caption.isEmpty();
    int TW = 0;
    int TH = 0;
    if (hasCaption) {
        const QSize size =
            measurer.MeasureCaption(CaptionLines(in.caption), W - 8 - RL - RR, SH - 8 - RT - RB);
        TW = size.width();
        TH = size.height();
        // Added after measuring, so the extra 2 pixels do not change where the lines wrap.
        if (in.captionStyle != 0) {
            TW += 2;
            TH += 2;
        }
    }

    // 4. The caption across.
    ButtonRect c{0, 0, TW, TH};
    if (hasCaption) {
        int dx = 0;
        switch (in.captionAlign) {
        case 0:
            dx = L + 4 + RL + (RL > 0 ? 4 : 0);
            break;
        case 1:
            dx = R - RR - 4 - TW - (RR > 0 ? 4 : 0);
            break;
        case 2:
            // Caption, 4-pixel gap and picture are centred as one block. With L = 0, W = 100, RL =
            // 16 and TW = 30, dx is 25 + 4 + 16 = 45; the picture later starts at 25, so the block
            // spans 25 to 75.
            if (RL > 0 && in.pictureAlign == 1)
                dx = L + (W - (TW + RL + 4)) / 2 + 4 + RL;
            else if (RR > 0 && in.pictureAlign == 3)
                dx = L + (W - (TW + RR + 4)) / 2;
            else
                dx = L + (W - RR - RL - TW) / 2 + RL;
            break;
        default:
            break;
        }
        c = c.moved(dx, 0);
    }

    // 5. Picture and caption down.
    ButtonRect p;
    if (hasPicture) {
        int PL = 0;
        int PT = 0;
        switch (in.pictureAlign) {
        case 0:
            PL = L + 4;
            break;
        case 1:
            PL = hasCaption ? c.left - 4 - RL : L + 4;
            break;
        case 2:
            PL = R - 4 - RR;
            break;
        case 3:
            PL = hasCaption ? c.right + 4 : R - 4 - RR;
            break;
        case 4:
            // With SH = 60, TH = 14 and RT = 16, the picture spans 15 to 31 and the caption 33 to
            // 47, a gap of 2.
            PT = (SH - (TH + RT)) / 2;
            c = c.moved(0, PT + 2 + RT);
            break;
        case 5:
            PT = (SH - (TH + RB)) / 2 + TH + 4;
            c = c.moved(0, PT - 2 - TH);
            break;
        default:
            break;
        }
        if (in.pictureAlign < 4) {
            c = c.moved(0, (SH - TH) / 2);
            PT = (SH - in.imgSize) / 2;
        } else {
            PL = (W - in.imgSize) / 2 + L;
        }
        p = {PL, PT, PL + in.imgSize, PT + in.imgSize};
    } else {
        c = c.moved(0, (SH - TH) / 2);
    }

    // 6. The caption kept inside the face.
    auto clamp = [&](ButtonRect r) {
        r.top = std::max(r.top, 4);
        r.left = std::max(r.left, L + 4);
        r.right = std::min(r.right, R - 4);
        r.bottom = std::min(r.bottom, SH - 5);
        return r;
    };
    CaptionLayout out;
    out.captionRect = clamp(c);

    // 7. The picture by its size.
    if (in.imgSize < 33) {
        p = clamp(p);
    } else if (in.imgSize == 40) {
        p = in.buttonShape == 6 ? ButtonRect{1, 1, SW - 1, SH - 1}
                                : ButtonRect{3, 3, SW - 3, SH - 3};
        // The rectangle follows the control's size, so a new copy is asked for whatever the caller
        // passed.
        pictureChanged = true;
    } else if (in.buttonShape == 7 || in.buttonShape == 8) {
        // Here the caller's pictureChanged stands, so it must be true when the control's size has
        // changed.
        p = {0, 0, SW, SH};
    } else if (hasPicture) {
        // Larger pictures are centred in the text area regardless of pictureAlign, over or under
        // the caption's place.
        const QSize fit = FitPicture(W - 12, SH - 12, in.pictureWidth, in.pictureHeight);
        const int left = (W - fit.width()) / 2 + L;
        const int top = (SH - fit.height()) / 2;
        p = {left, top, left + fit.width(), top + fit.height()};
        pictureChanged = true;
    }
    out.pictureRect = p;
    out.pictureChanged = pictureChanged;
    return out;
}

} // namespace tavelor::button
