/*
 * Pairs the edition captions with their codes, finds a code's place among them, and carries a
 * selection between the dialog's data and the shared store.
 */
#include "main/EditionSelection.h"

#include "store/Store.h"
#include "text/Refresh.h"

namespace tavelor {

QString selection_text::CategoryCaption(int index) {
    return QStringLiteral("C%1").arg(index);
}

const std::array<EditionOption, 11>& EditionOptions() {
    static const std::array<EditionOption, 11> options = {{
        {u"システム", 0},
        {u"定本遺文", 22},
        {u"新定御書", 23},
        {u"御書全集", 25},
        {u"新編御書", 28},
        {u"平成新修", 29},
        {u"縮刷遺文", 24},
        {u"刊本録内", 26},
        {u"刊本録外", 27},
        {u"対照録", 31},
        {u"真蹟集成", 35},
    }};
    return options;
}

// Searches the table because codes and positions differ: 25 gives 3, and an unlisted 99 gives 0.
int EditionOptionIndex(int gk) {
    const auto& options = EditionOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].gk == gk)
            return static_cast<int>(i);
    }
    return 0;
}

SelectionChoice CurrentSelection() {
    const CorpusStore& s = Store();
    SelectionChoice c;
    c.gk = s.Gk;
    c.kn = s.Kn;
    c.csel = s.CSel;
    return c;
}

ContentsBuildReport ConfirmSelection(const SelectionChoice& choice, int oldGk) {
    CorpusStore& s = Store();
    s.Gk = choice.gk;
    s.Kn = choice.kn;
    s.CSel = choice.csel;
    // An unchanged edition leaves GkChanged as it was; it is not reset to 0. ConvGos takes no
    // arguments, so the store must be filled first.
    if (oldGk != s.Gk)
        s.GkChanged = 1;
    return ConvGos();
}

} // namespace tavelor
