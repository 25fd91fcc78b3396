/*
 * Carries the options between the store, the dialog's choice and the open windows.
 * StoredSettingsChoice brings stored values into the range of the boxes, SaveSettingsChoice puts a
 * choice into memory and the settings, and ApplySettingsToWindows then compares the store with the
 * old values it is given. The caller therefore has to keep Gcm1 and BTFont from before the save.
 * The table in LineLengthBoxes supplies the keys, ranges and defaults for both reading and
 * writing.
 */
#include "main/ProgramSettings.h"

#include "help/Help.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "store/RegInit.h"
#include "store/Version.h"
#include "text/WindowProtocol.h"

namespace tavelor {

namespace {

// Used for the item list and for the range check, so the two agree: a box that starts at 16 ends
// at 24.
constexpr int kLineLengthItems = 9;

// A check box value from a setting kept as text: ticked when it reads as 1.
int CheckValue(const QString& setting) {
    return OptionOn(setting) ? 1 : 0;
}

int ZeroOrOne(int v) {
    return v == 1 ? 1 : 0;
}

QString Key(const char16_t* key) {
    return QString::fromUtf16(key);
}

// The open windows now, safe to walk while a window closes on the way.
QList<WindowRef> OpenWindows() {
    QList<WindowRef> refs;
    for (AppWindow* w : WindowRegistry::instance().windows())
        refs.append(WindowRef(w));
    return refs;
}

// The loops below cast these kinds to TextViewerWindow without a check, so a kind added here must
// be of that class.
bool IsTextViewer(WindowKind kind) {
    return kind == WindowKind::Form2 || kind == WindowKind::Form7 || kind == WindowKind::Form16;
}

} // namespace

QString VersionLabel() {
    return settings_text::ProgramName + VersionText();
}

const QStringList& BalloonFontItems() {
    static const QStringList items = {QStringLiteral("標準"), QStringLiteral("+1"),
                                      QStringLiteral("+2"),   QStringLiteral("+3"),
                                      QStringLiteral("+4"),   QStringLiteral("+5")};
    return items;
}

const std::array<LineLengthBox, 6>& LineLengthBoxes() {
    using S = CorpusStore;
    // Position i here belongs to lines[i] of SettingsChoice, so a new order must be made in both
    // places.
    static const std::array<LineLengthBox, 6> boxes = {{
        {u"GmL1", &S::GmL1, 16, 16},
        {u"GmL2", &S::GmL2, 18, 18},
        {u"HmL1", &S::HmL1, 16, 16},
        {u"HmL2", &S::HmL2, 18, 18},
        {u"SmL1", &S::SmL1, 16, 16},
        {u"SmL2", &S::SmL2, 18, 18},
    }};
    return boxes;
}

QStringList LineLengthItems(const LineLengthBox& box) {
    QStringList items;
    for (int i = 0; i < kLineLengthItems; ++i)
        items.append(QString::number(box.first + i));
    return items;
}

int BalloonFontIndex(qint32 btFont) {
    // Index and setting are the same number; -1 or 6 falls back to 0, the standard size.
    return btFont >= 0 && btFont < BalloonFontItems().size() ? btFont : 0;
}

int LineLengthIndex(const LineLengthBox& box, qint32 value) {
    // For a box starting at 18, the value 20 gives index 2, while 27 gives 9, is refused and ends
    // as the default's index 0.
    const qint32 index = value - box.first;
    if (index >= 0 && index < kLineLengthItems)
        return index;
    return box.defaultValue - box.first;
}

SettingsChoice StoredSettingsChoice() {
    const CorpusStore& s = Store();
    SettingsChoice c;
    c.autoDiv = CheckValue(s.AutoDiv);
    c.itaiji = CheckValue(s.Itaiji);
    c.helper = CheckValue(s.Helper);
    c.gcm1 = CheckValue(s.Gcm1);
    c.btFont = BalloonFontIndex(s.BTFont);
    const auto& boxes = LineLengthBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        c.lines[i] = boxes[i].first + LineLengthIndex(boxes[i], s.*boxes[i].value);
    return c;
}

QList<QPair<QString, QString>> SettingsWrites(const SettingsChoice& c) {
    QList<QPair<QString, QString>> writes = {
        {QStringLiteral("AutoDiv"), NumText(static_cast<qint32>(ZeroOrOne(c.autoDiv)))},
        {QStringLiteral("Itaiji"), NumText(static_cast<qint32>(ZeroOrOne(c.itaiji)))},
        {QStringLiteral("Helper"), NumText(static_cast<qint32>(ZeroOrOne(c.helper)))},
        {QStringLiteral("BTFont"), NumText(static_cast<qint32>(BalloonFontIndex(c.btFont)))},
        {QStringLiteral("Gcm1"), NumText(static_cast<qint32>(ZeroOrOne(c.gcm1)))},
    };
    const auto& boxes = LineLengthBoxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The range is checked again because a choice can come from a caller that filled it by
        // hand: 30 for GmL1 is written as 16.
        const qint32 value = boxes[i].first + LineLengthIndex(boxes[i], c.lines[i]);
        writes.append({Key(boxes[i].key), NumText(value)});
    }
    return writes;
}

void SaveSettingsChoice(const SettingsChoice& choice, const SettingWriter& writer) {
    CorpusStore& s = Store();
    const QString section = OptionsSection();
    const QList<QPair<QString, QString>> writes = SettingsWrites(choice);
    for (const auto& [key, value] : writes) {
        // The value in memory first, then in the store, key after key.
        for (const OptionKey& o : OptionKeys()) {
            if (Key(o.key) != key)
                continue;
            // An option is kept either as text or as a number; a null text member means the number
            // is the one to set.
            if (o.text)
                s.*o.text = value;
            else
                s.*o.number = ValInt(value);
        }
        if (writer)
            writer(section, key, value);
        else
            SaveSetting(section, key, value);
    }
}

void ApplySettingsToWindows(int oldGcm1, qint32 oldBTFont) {
    const CorpusStore& s = Store();
    RefreshHelpAfterSettings(s.BTFont != oldBTFont);

    // Both sides are reduced to 0 or 1 first, so a change between two values that both mean "off"
    // rebuilds nothing.
    if (CheckValue(s.Gcm1) != ZeroOrOne(oldGcm1)) {
        for (const WindowRef& ref : OpenWindows()) {
            AppWindow* w = ref.get();
            if (!w)
                continue;
            if (IsTextViewer(w->kind())) {
                auto* v = static_cast<TextViewerWindow*>(w);
                if (v->isNormalState())
                    v->Gcm1Change();
                else
                    v->Gcm1ModFlag = 1;
            } else if (w->kind() == WindowKind::Form5) {
                auto* r = static_cast<RecordsWindow*>(w);
                if (r->isNormalState())
                    r->Gcm1Change();
                else
                    r->Gcm1ModFlag = 1;
            }
        }
    }

    // The windows are listed anew, since the pass above may have closed some. This pass does not
    // depend on the compact mode, as the line lengths may have changed on their own.
    for (const WindowRef& ref : OpenWindows()) {
        AppWindow* w = ref.get();
        if (!w || !IsTextViewer(w->kind()))
            continue;
        auto* v = static_cast<TextViewerWindow*>(w);
        if (v->Muki1 != 1)
            continue;
        if (!v->isNormalState()) {
            v->TateModFlag = 1;
            continue;
        }
        v->TateInit();
        // The window may have closed during TateInit, which would leave v dangling, so the
        // reference is asked again before v is used.
        if (ref.get())
            v->Hyouji();
    }
}

void UninstallSettings() {
    // Deleting comes first and freezing second, so that no later save can bring a deleted key
    // back.
    DeleteSetting();
    FreezeSettings();
}

} // namespace tavelor
