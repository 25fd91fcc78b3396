/*
 * Attaches help texts to a window's controls and removes them again, with the host's tt as the
 * only state: a set pointer means help is on. Rows come from the help tables, and each row index
 * becomes an object name that the host looks up.
 */
#include "help/Help.h"

#include "help/HelpTexts.h"
#include "platform/NumberText.h"
#include "store/Store.h"

#include <QtGlobal>

namespace tavelor {

HelpHost::~HelpHost() = default;

// A null window gives nullptr here too, so the functions built on this simply do nothing for it.
HelpHost* HelpHostOf(AppWindow* window) {
    return dynamic_cast<HelpHost*>(window);
}

bool HasTips(AppWindow* window) {
    HelpHost* host = HelpHostOf(window);
    return host && host->tt;
}

bool HelperOn() {
    return OptionOn(Store().Helper);
}

void SetTips(AppWindow* window) {
    HelpHost* host = HelpHostOf(window);
    if (!host || host->tt)
        return;
    host->tt = std::make_unique<cTooltip>(host->balloonMaker());
    cTooltip& tt = *host->tt;
    tt.Create(host->helpWindow());
    tt.MaxTipWidth(kHelpMaxTipWidth);
    for (const HelpRow& row : HelpRows(window->kind())) {
        const int first = row.firstIndex;
        // A row without an index runs the loop once with -1, which yields the bare control name.
        const int last = row.firstIndex < 0 ? -1 : row.lastIndex;
        for (int index = first; index <= last; ++index) {
            const QString name = ControlObjectName(row.control, index);
            QObject* control = host->helpControl(name);
            if (!control) {
                qWarning("balloon help: %s has no control %s",
                         qUtf8Printable(KindName(window->kind())), qUtf8Printable(name));
                continue;
            }
            tt.AddTool(control, row.text);
        }
    }
}

void TipOff(AppWindow* window) {
    if (HelpHost* host = HelpHostOf(window))
        host->tt.reset();
}

void TipAll() {
    for (AppWindow* w : WindowRegistry::instance().windows())
        SetTips(w);
}

void TipAllOff() {
    for (AppWindow* w : WindowRegistry::instance().windows())
        TipOff(w);
}

void RefreshHelpAfterSettings(bool fontChanged) {
    if (HelperOn())
        TipAll();
    else
        TipAllOff();
    if (!fontChanged)
        return;
    // SetTips returns early while tt is set, so the old help must go first.
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (HasTips(w)) {
            TipOff(w);
            SetTips(w);
        }
    }
}

} // namespace tavelor
