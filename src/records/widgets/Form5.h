#pragma once
// Form5: the records window: the bibliographic record of one writing (the
// Mok row at MokList(Mpos)): its number, dating, title, reading, category and
// addressee in the boxes at the top, its page in every printed edition in the
// edition row, and its seven commentary sections in seven HTML panes (the
// introduction in the large pane on the left, six small panes on the right),
// with links to other records and to the writings' units.
//
// Opened through OpenGosyoSiryo (text/Openers.h), which finds it through the
// window factory (app/widgets/RegisterWindows.h). Display-free parts: the
// record (records/RecordDisplay.h), its sections and links
// (records/RecordSections.h, records/RecordLinks.h) and the pane layout of
// the normal and compact settings (records/RecordsLayout.h).

#include "records/RecordSections.h"
#include "records/RecordsSearch.h"
#include "viewer/widgets/ItemWindowFrame.h"

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavelor {

class Form5 : public ItemWindowFrame<RecordsWindow> {
public:
    Form5();
    ~Form5() override;

    // --- Controls (designed names; the search bar and the bands Picture2 and
    // Picture1 are the frame's) ---------------------------------------------
    // The bands below the tool bar Picture2 and the identification band
    // Picture1: the edition row and the pane panel.
    QFrame* Picture5 = nullptr;
    QFrame* Picture4 = nullptr;
    // Tool bar.
    QLineEdit* Bangou = nullptr; // the writing's number
    QLineEdit* Text1 = nullptr;  // the dating
    QFrame* Picture3 = nullptr;  // the category strip
    std::array<QLabel*, 11> Clev{};
    QPushButton* Command4 = nullptr; // 目次
    QPushButton* Command5 = nullptr; // 本文
    QPushButton* Command6 = nullptr; // 法華
    QPushButton* Command7 = nullptr; // 年表
    QPushButton* Command8 = nullptr; // 辞書
    QPushButton* Command14 = nullptr; // 絞込
    // Identification band (the search targets Sel: 0 the title, 1..7 the
    // sections).
    std::array<QLabel*, 36> PageTitle{}; // 1 定番, 2 新番; 0, 22..29, 31, 35 the editions
    std::array<QLineEdit*, 37> Page{};   // 5, 7; 0, 22..29, 32, 36
    QLineEdit* Text6 = nullptr;          // the year
    QLineEdit* Text2 = nullptr;          // the age
    QFrame* WakuForText4 = nullptr;
    QLineEdit* Text4 = nullptr;          // the title
    QLineEdit* Text7 = nullptr;          // the reading
    QLineEdit* Text5 = nullptr;          // the category
    QLineEdit* Text8 = nullptr;          // the subtitle
    QFrame* Pcture6 = nullptr;
    QPlainTextEdit* Text3 = nullptr;     // the addressee
    QPushButton* Command3 = nullptr;     // 縦横, inert and not shown
    // Pane panel.
    std::array<QWidget*, 8> Label1{}; // the headings of the sections 1..7
    QLineEdit* Text9 = nullptr;       // names the section shown large
    QLabel* Pic = nullptr;            // lies over the small pane shown large

    // --- State ----------------------------------------------------------------
    int Lpos = 0; // the first unit of the record (its Mok field 1), from the search
    QString OldLsys;
    SectionTexts SectionText;
    SectionTexts SectionHtml;
    int LargeSection = 1; // the section in the large pane
    // The search: hits, the current hit, the target of the last search.
    const RecordsSearch& search() const { return m_search; }
    int Srn() const { return m_search.Srn(); }
    int SrnPos() const { return m_search.SrnPos; }

    // --- The window protocol --------------------------------------------------
    void Hyouji() override;
    void ClevWrite() override;
    // Chooses the title and reading as the search target (no search).
    void Text4_Click() override;
    void Gcm1Change() override;

    // --- Procedures -------------------------------------------------------------
    void YokoInit();
    // The section n (2..7) in the large pane, its small pane covered by the
    // marker; 1 the normal layout (nothing moves).
    void ShowSection(int n);
    // Back to the normal layout: every pane its own section.
    void RestoreSections();
    // The words of the search marked in the HTML of pane k.
    QString HiLight(const QString& html, int k) const;

    // --- Handlers ---------------------------------------------------------------
    void Command3_Click(); // 縦横
    void Command4_Click(); // 目次
    void Command5_Click(); // 本文
    void Command6_Click(); // 法華
    void Command7_Click(); // 年表
    void Command8_Click(); // 辞書
    void Clev_Click(int index);

protected:
    int searchItems(const QString& boxText) override;
    bool stepHit(int delta) override;
    ItemKey keyAction(int key, int shift) const override;
    void linkActivated(const QString& target) override;
    void refineShown(bool on) override;
    void activated() override;
    // What a refresh after a change of the selection finds the record by.
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createEditionRow();
    void createPanePanel();
    void connectHandlers();
    void writeSections();
    void placeMarker(int pane);
    PaneEvents::Actions paneActions();

    RecordsSearch m_search{Mpos, Lpos};
};

} // namespace tavelor
