#include "strings/SearchRegex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace tavelor {

// Compiled once per pattern, JIT-compiled where the engine can (when it
// cannot, the interpreter runs the same pattern).
struct SearchRegex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

struct SearchRegex::MatchData {
    pcre2_match_data* block = nullptr;
    ~MatchData() { pcre2_match_data_free(block); }
};

namespace {

// UTF-16, "^" and "$" at every line, CR, LF and CR LF ending a line; an
// invalid code unit in a text is a barrier that no match crosses (and never
// an error).
constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF;

pcre2_compile_context* compileContext() {
    static pcre2_compile_context* const context = [] {
        pcre2_compile_context* c = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(c, PCRE2_NEWLINE_ANYCRLF);
        return c;
    }();
    return context;
}

// The JIT code's stack: 32 KB, growing to 1 MB for patterns that backtrack
// deeply (the engine's own default is a fixed 32 KB). One per thread.
class JitContext {
public:
    JitContext()
        : m_stack(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr))
        , m_context(pcre2_match_context_create(nullptr)) {
        if (m_stack && m_context)
            pcre2_jit_stack_assign(m_context, nullptr, m_stack);
    }
    ~JitContext() {
        pcre2_match_context_free(m_context);
        pcre2_jit_stack_free(m_stack);
    }
    JitContext(const JitContext&) = delete;
    JitContext& operator=(const JitContext&) = delete;
    pcre2_match_context* context() const { return m_context; }

private:
    pcre2_jit_stack* m_stack;
    pcre2_match_context* m_context;
};

pcre2_match_context* matchContext() {
    thread_local const JitContext jit;
    return jit.context();
}

// An empty text may have no data; the engine wants a subject.
PCRE2_SPTR subjectOf(QStringView text) {
    static const char16_t empty[1] = {0};
    return reinterpret_cast<PCRE2_SPTR>(text.utf16() ? text.utf16() : empty);
}

// The position one character after offset: a surrogate pair and a CR LF are
// one character.
qsizetype nextCharacter(QStringView text, qsizetype offset) {
    ++offset;
    if (offset < text.size()) {
        const QChar before = text[offset - 1];
        const QChar at = text[offset];
        if ((before == u'\r' && at == u'\n') || (before.isHighSurrogate() && at.isLowSurrogate()))
            ++offset;
    }
    return offset;
}

} // namespace

SearchRegex::SearchRegex() = default;

SearchRegex::SearchRegex(const QString& pattern)
    : m_pattern(pattern) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), size_t(pattern.size()),
                      kCompileOptions, &errorCode, &errorOffset, compileContext());
    if (!code)
        return;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // without JIT the interpreter runs it
    auto shared = std::make_shared<Code>();
    shared->code = code;
    m_code = std::move(shared);
}

SearchRegex::SearchRegex(const SearchRegex& other)
    : m_pattern(other.m_pattern)
    , m_code(other.m_code) {}

SearchRegex& SearchRegex::operator=(const SearchRegex& other) {
    if (this != &other) {
        m_pattern = other.m_pattern;
        m_code = other.m_code;
        m_data.reset();
    }
    return *this;
}

SearchRegex::SearchRegex(SearchRegex&& other) noexcept = default;
SearchRegex& SearchRegex::operator=(SearchRegex&& other) noexcept = default;
SearchRegex::~SearchRegex() = default;

SearchRegex::MatchData& SearchRegex::data() const {
    if (!m_data) {
        m_data = std::make_unique<MatchData>();
        m_data->block = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    }
    return *m_data;
}

bool SearchRegex::matchAt(QStringView text, qsizetype offset, unsigned options,
                          Match* found) const {
    if (!m_code)
        return false;
    MatchData& d = data();
    if (!d.block)
        return false;
    const int rc = pcre2_match(m_code->code, subjectOf(text), size_t(text.size()), size_t(offset),
                               options, d.block, matchContext());
    if (rc < 0)
        return false; // no match, or the engine gave up (a limit): no match either
    if (found) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(d.block);
        found->start = qsizetype(ovector[0]);
        found->length = ovector[1] > ovector[0] ? qsizetype(ovector[1] - ovector[0]) : 0;
    }
    return true;
}

bool SearchRegex::test(QStringView text) const {
    return matchAt(text, 0, 0, nullptr);
}

QList<SearchRegex::Match> SearchRegex::matches(QStringView text) const {
    QList<Match> found;
    if (!m_code)
        return found;
    qsizetype offset = 0;
    bool lastEmpty = false;
    for (;;) {
        Match m;
        bool hit = false;
        if (lastEmpty) {
            // A non-empty match where the empty one was, else one character on.
            hit = matchAt(text, offset, PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED, &m);
            if (!hit) {
                offset = nextCharacter(text, offset);
                if (offset > text.size())
                    break;
                hit = matchAt(text, offset, 0, &m);
            }
        } else {
            hit = matchAt(text, offset, 0, &m);
        }
        if (!hit)
            break;
        found.append(m);
        offset = m.start + m.length;
        lastEmpty = m.length == 0;
    }
    return found;
}

QString SearchRegex::replace(const QString& text, const QString& replacement) const {
    if (!m_code)
        return text;
    QString out;
    qsizetype last = 0;
    for (const Match& m : matches(text)) {
        out += QStringView(text).mid(last, m.start - last);
        out += replacement;
        last = m.start + m.length;
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace tavelor
