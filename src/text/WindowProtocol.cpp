/*
 * Gives the windows a common way to be named, found and created. Each AppWindow enters one
 * process-wide registry when it is constructed, with a serial of its own, and leaves it when
 * destroyed; a WindowRef checks both to learn whether its window still exists. A second
 * process-wide object keeps one creator function per kind. The remaining functions are small rules
 * on tags, families, colours and the comparison of texts.
 */
#include "text/WindowProtocol.h"

#include "platform/NumberText.h"

namespace tavelor {

// The switch has no default, so a compiler can warn when a new kind has no name here; a value
// outside the cases gives the empty text.
QString KindName(WindowKind kind) {
    switch (kind) {
    case WindowKind::Form0: return QStringLiteral("Form0");
    case WindowKind::Form1: return QStringLiteral("Form1");
    case WindowKind::Form9: return QStringLiteral("Form9");
    case WindowKind::Form15: return QStringLiteral("Form15");
    case WindowKind::Form2: return QStringLiteral("Form2");
    case WindowKind::Form16: return QStringLiteral("Form16");
    case WindowKind::Form7: return QStringLiteral("Form7");
    case WindowKind::Form5: return QStringLiteral("Form5");
    case WindowKind::Form6: return QStringLiteral("Form6");
    case WindowKind::Form12: return QStringLiteral("Form12");
    case WindowKind::Form4: return QStringLiteral("Form4");
    case WindowKind::Form8: return QStringLiteral("Form8");
    case WindowKind::Form3: return QStringLiteral("Form3");
    case WindowKind::Form13: return QStringLiteral("Form13");
    case WindowKind::Form14: return QStringLiteral("Form14");
    case WindowKind::Form17: return QStringLiteral("Form17");
    case WindowKind::Form10: return QStringLiteral("Form10");
    case WindowKind::Form11: return QStringLiteral("Form11");
    case WindowKind::Menu1: return QStringLiteral("Menu1");
    }
    return QString();
}

// A text shorter than two characters comes back whole.
QString OpenedFamily(const QString& callerFamily) {
    return callerFamily.left(2);
}

// Any text other than Gosyo gets the Siryo colour; an unknown family is not reported.
std::uint32_t FamilyColor(const QString& f) {
    return f == family::Gosyo ? kGosyoFamilyColor : kSiryoFamilyColor;
}

namespace {

// Half-width katakana U+FF61..U+FF9F to their full-width forms.
const char16_t kHalfKana[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

// Brings full-width ASCII, the ideographic space and half-width katakana to one width and copies
// everything else as it is. The result can be shorter than the input, since a kana and its mark
// may become one unit.
QString foldWidth(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // Both ranges run in step, so one offset serves: U+FF21 gives 0xFF21 - 0xFF01 + 0x21 =
            // 0x41, "A".
            out.append(QChar(char16_t(c - 0xFF01 + 0x21)));
        } else if (c == 0x3000) {
            out.append(QLatin1Char(' '));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // The table follows the code order, so the distance from U+FF61 is the index: U+FF76
            // gives 21, which is カ.
            QChar full(kHalfKana[c - 0xFF61]);
            // A voiced or semi-voiced mark after a kana joins it.
            if (i + 1 < s.size() && (s[i + 1].unicode() == 0xFF9E || s[i + 1].unicode() == 0xFF9F)) {
                // Adds the combining mark and lets normalization form C decide. カ with U+3099
                // becomes the one unit ガ, and both input units are used up. ア with it stays two
                // units, so ア is written alone and the mark comes out as ゛ on the next turn.
                const QString composed =
                    QString(full).append(QChar(s[i + 1].unicode() == 0xFF9E ? 0x3099 : 0x309A))
                        .normalized(QString::NormalizationForm_C);
                if (composed.size() == 1) {
                    out.append(composed);
                    ++i;
                    continue;
                }
            }
            out.append(full);
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

} // namespace

// Width is folded before case, so "Ａ" equals "a"; hiragana and katakana still differ.
bool TextEqualsLoose(const QString& a, const QString& b) {
    return foldWidth(a).toCaseFolded() == foldWidth(b).toCaseFolded();
}

// Compares the number read from the field, exactly and with no tolerance; SameFieldText compares
// the code units instead, so case and width count there.
bool NumberMatches(QStringView field, double key) {
    return Val(field) == key;
}

bool SameFieldText(QStringView field, QStringView kept) {
    return field == kept;
}

// A kind not listed here, a newly added one included, declares no family.
bool DeclaresFamily(WindowKind kind) {
    switch (kind) {
    case WindowKind::Form1:
    case WindowKind::Form9:
    case WindowKind::Form15:
    case WindowKind::Form2:
    case WindowKind::Form16:
    case WindowKind::Form7:
    case WindowKind::Form5:
    case WindowKind::Form6:
    case WindowKind::Form12:
    case WindowKind::Form4:
    case WindowKind::Form8: return true;
    default: return false;
    }
}

namespace {
quint64 g_lastSerial = 0;
} // namespace

// Serials start at 1 and grow with each window, so a later window never repeats an earlier one's,
// even at the same address. WindowRef relies on this.
AppWindow::AppWindow(WindowKind kind) : m_kind(kind), m_serial(++g_lastSerial) {
    WindowRegistry::instance().add(this);
}

AppWindow::~AppWindow() {
    WindowRegistry::instance().remove(this);
}

QString AppWindow::PlacementSection() const {
    switch (m_kind) {
    case WindowKind::Form2: return tag::Honbun;
    case WindowKind::Form5: return tag::Siryou;
    case WindowKind::Form6: return tag::Jisho;
    case WindowKind::Form4: return tag::Kekka;
    case WindowKind::Form8: return tag::Souka;
    case WindowKind::Form7:
    case WindowKind::Form16: {
        // A tag that starts with a digit from 1 to 9 is not a section.
        const bool digit = !Parent.isEmpty() && Parent[0] >= QLatin1Char('1') &&
                           Parent[0] <= QLatin1Char('9');
        // An empty tag, or one that starts with 0, does not count as a digit and comes back as it
        // stands.
        if (!digit)
            return Parent;
        return m_kind == WindowKind::Form7 ? tag::Kyoubun : tag::SiryoHonbun;
    }
    default: return Parent;
    }
}

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(AppWindow* w) {
    if (!m_windows.contains(w))
        m_windows.append(w);
}

void WindowRegistry::remove(AppWindow* w) {
    m_windows.removeAll(w);
}

// Tries the windows in list order, to which add appends, so among several matches the earliest
// registered wins. An empty test accepts the first window of the kind.
AppWindow* WindowRegistry::find(WindowKind kind, const std::function<bool(AppWindow*)>& test) const {
    for (AppWindow* w : m_windows) {
        if (w->kind() == kind && (!test || test(w)))
            return w;
    }
    return nullptr;
}

AppWindow* WindowRef::get() const {
    // Only a registered window is dereferenced: a window leaves the registry
    // before it is destroyed.
    if (!m_window || !WindowRegistry::instance().contains(m_window))
        return nullptr;
    // A new window may get the address of a destroyed one; the serial tells them apart, so an old
    // reference gives null and not the newcomer.
    return m_window->serial() == m_serial ? m_window : nullptr;
}

WindowFactory& WindowFactory::instance() {
    static WindowFactory factory;
    return factory;
}

// Setting a kind again replaces its creator, so there is at most one entry per kind and the
// lookups can stop at the first.
void WindowFactory::setCreator(WindowKind kind, Creator creator) {
    for (auto& entry : m_creators) {
        if (entry.first == kind) {
            entry.second = std::move(creator);
            return;
        }
    }
    m_creators.append({kind, std::move(creator)});
}

bool WindowFactory::canCreate(WindowKind kind) const {
    for (const auto& entry : m_creators) {
        // An entry may hold an empty creator; the kind then counts as one that cannot be created,
        // and create gives null for it.
        if (entry.first == kind)
            return static_cast<bool>(entry.second);
    }
    return false;
}

AppWindow* WindowFactory::create(WindowKind kind) const {
    for (const auto& entry : m_creators) {
        if (entry.first == kind && entry.second)
            return entry.second();
    }
    return nullptr;
}

void WindowFactory::clear() {
    m_creators.clear();
}

// Does nothing when no Form0 is registered, so it may be called again after that window has gone.
void CloseStartupWindow() {
    if (AppWindow* w = WindowRegistry::instance().find(WindowKind::Form0))
        w->unloadWindow();
}

} // namespace tavelor
