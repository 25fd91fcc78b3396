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
#include "text/widgets/WidgetWindow.h"
#include "viewer/widgets/ItemWindowKeys.h"

#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace tavelor {

class HtmlPane;
class PaneEvents;
class SearchBox;
class SearchDriver;
class ViewerPanes;
class nqButtons_H;

class Form5 : public WidgetWindow<QWidget, RecordsWindow> {
public:
    Form5();
    ~Form5() override;

    // --- Controls (designed names) ------------------------------------------
    // The four bands: tool bar, identification (also where the focus goes
    // when a control gives it up), edition row, pane panel.
    QFrame* Picture2 = nullptr;
    QFrame* Picture1 = nullptr;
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
    nqButtons_H* Pin = nullptr;
    SearchBox* Combo1 = nullptr; // the search box
    QComboBox* Combo = nullptr;  // its history
    QPushButton* Command12 = nullptr;
    QPushButton* Command1 = nullptr; // 検索
    QPushButton* Label3 = nullptr;   // the hit counter
    QPushButton* Command14 = nullptr; // 絞込
    // Identification band.
    std::array<QLabel*, 36> PageTitle{}; // 1 定番, 2 新番; 0, 22..29, 31, 35 the editions
    std::array<QLineEdit*, 37> Page{};   // 5, 7; 0, 22..29, 32, 36
    QLineEdit* Text6 = nullptr;          // the year
    QLineEdit* Text2 = nullptr;          // the age
    std::array<QRadioButton*, 8> Sel{};  // search targets: 0 the title, 1..7 the sections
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
    QPushButton* CXL = nullptr;       // hidden; Esc presses it once the opener said so

    // --- State ----------------------------------------------------------------
    int Lpos = 0; // the first unit of the record (its Mok field 1), from the search
    QString OldLsys;
    SectionTexts SectionText;
    SectionTexts SectionHtml;
    int LargeSection = 1; // the section in the large pane
    int ActivePane = 0;   // the pane last pressed, 0 none
    // The search: hits, the current hit, the target of the last search.
    const RecordsSearch& search() const { return m_search; }
    int Srn() const { return m_search.Srn(); }
    int SrnPos() const { return m_search.SrnPos; }

    // --- The window protocol --------------------------------------------------
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    bool isPinned() const override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }
    void Hyouji() override;
    void ClevWrite() override;
    // Chooses the title and reading as the search target (no search).
    void Text4_Click() override;
    void Gcm1Change() override;
    // 0 searches the box text, 1 clears the search.
    void Kensaku(int clr) override;

    // --- Procedures -------------------------------------------------------------
    void YokoInit();
    HtmlPane* Web(int i) const;
    ViewerPanes* panes() const { return m_panes; }
    // The section n (2..7) in the large pane, its small pane covered by the
    // marker; 1 the normal layout (nothing moves).
    void ShowSection(int n);
    // Back to the normal layout: every pane its own section.
    void RestoreSections();
    // A display box got the focus: no pane keeps a selection.
    void FocusAway();
    // Pane n becomes the active one; every other pane loses its selection.
    void SetActivePane(int n);
    // Where a control sends the focus it gives up.
    void parkFocus();
    // A click on a link of the panes, with the link's target.
    void linkActivated(const QString& target);
    // The words of the search marked in the HTML of pane k.
    QString HiLight(const QString& html, int k) const;
    void SrnBack();
    void SrnNext();
    // The key map: true when the key did something.
    bool KeyDownAll(int key, int shift);
    // The settings dialog, centred over the window.
    void OpenSettings();
    // The text selected in the panes; their selections are cleared.
    QString GetSelection();
    // The search box with its whole text selected.
    void focusSearchBox();

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();  // 検索
    void Command12_Click(); // the history
    void Command3_Click();  // 縦横
    void Command4_Click();  // 目次
    void Command5_Click();  // 本文
    void Command6_Click();  // 法華
    void Command7_Click();  // 年表
    void Command8_Click();  // 辞書
    void Sel_Click(int index);
    void Clev_Click(int index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createEditionRow();
    void createPanePanel();
    void registerLayout();
    void connectHandlers();
    void chooseTarget(int index);
    void writeSections();
    void placeMarker(int pane);
    void setUpPaneEvents();
    bool previewKey(QObject* watched, QKeyEvent* event);
    void activated();
    void deactivated();
    class SearchHost;

    ViewerPanes* m_panes = nullptr;
    QButtonGroup* m_targets = nullptr;
    bool m_escapeCloses = false;
    ItemWindowKeys m_keys;
    bool m_activatedOnce = false;
    RecordsSearch m_search{Mpos, Lpos};
    std::unique_ptr<SearchHost> m_searchHost;
    std::unique_ptr<SearchDriver> m_driver;
    std::unique_ptr<PaneEvents> m_events;
};

} // namespace tavelor
