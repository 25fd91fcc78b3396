#pragma once
// Form6: the dictionary window: one entry of the dictionary (the Dic row at
// DicList(Dpos)): its headword, heading number, category and reading in the
// header, up to eight related entries, and its explanation with links to the
// sutra, the documents, the writings' units and the records in one HTML
// pane. Its buttons carry a term (the pane's selection, else the headword)
// into the other windows of its family.
//
// Opened through OpenDic (text/Openers.h), which finds it through the window
// factory (app/widgets/RegisterWindows.h). Display-free parts: the entry,
// its related entries and links (dictionary/EntryView.h) and the search
// (dictionary/DictionarySearch.h).

#include "dictionary/DictionarySearch.h"
#include "text/widgets/WidgetWindow.h"
#include "viewer/widgets/ItemWindowKeys.h"

#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavelor {

class HtmlPane;
class PaneEvents;
class SearchBox;
class SearchDriver;
class ViewerPanes;
class nqButtons_H;

class Form6 : public WidgetWindow<QWidget, DictionaryWindow> {
public:
    Form6();
    ~Form6() override;

    // --- Controls (designed names) ------------------------------------------
    // Button bar.
    QFrame* Picture2 = nullptr;
    QPushButton* Command4 = nullptr; // 目次, in the family's colour
    QPushButton* Command2 = nullptr; // 御書 or 史料: the family's text viewer
    QPushButton* Command3 = nullptr; // 資料
    QPushButton* Command5 = nullptr; // 法華
    nqButtons_H* Pin = nullptr;
    SearchBox* Combo1 = nullptr; // the search box
    QComboBox* Combo = nullptr;  // its history
    QPushButton* Command12 = nullptr;
    QPushButton* Command1 = nullptr; // 検索
    QPushButton* Label3 = nullptr;   // the hit counter
    // Entry header (also where the focus goes when a control gives it up).
    QFrame* Picture1 = nullptr;
    QFrame* Picture3 = nullptr;      // the band behind the headword
    QLineEdit* Text3 = nullptr;      // the category name
    QLineEdit* Text4 = nullptr;      // the headword
    QPushButton* Command6 = nullptr; // 縦横, inert
    QLineEdit* Text2 = nullptr;      // the heading number
    QLineEdit* Label1 = nullptr;     // the reading
    QLabel* Label2 = nullptr;        // 解　説
    std::array<QLineEdit*, 9> Kanren{}; // the related entries 1..8
    std::array<QRadioButton*, 2> Sel{}; // search: 0 headword and reading, 1 explanation
    QPushButton* CXL = nullptr;         // hidden; Esc presses it once the opener said so

    // --- State ----------------------------------------------------------------
    QString SectionText; // the explanation shown, prepared
    QString SectionHtml; // with its links and marks, as the pane has it
    int ActivePane = 0;
    const DictionarySearch& search() const { return m_search; }
    int Srn() const { return m_search.Srn(); }
    int SrnPos() const { return m_search.SrnPos; }

    // --- The window protocol --------------------------------------------------
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    bool isPinned() const override;
    void setEscapeCloses(bool on) override { m_escapeCloses = on; }
    bool escapeCloses() const { return m_escapeCloses; }
    void paintFamilyButton(std::uint32_t color, const QString& caption) override;
    void Hyouji() override;
    // 0 searches the box text, 1 clears the search.
    void Kensaku(int clr) override;

    // --- Procedures -------------------------------------------------------------
    void YokoInit();
    HtmlPane* Web(int i) const;
    ViewerPanes* panes() const { return m_panes; }
    void SrnBack();
    void SrnNext();
    // The key map: true when the key did something.
    bool KeyDownAll(int key, int shift);
    // The settings dialog, centred over the window.
    void OpenSettings();
    // The text selected in the pane; its selection is cleared.
    QString GetSelection();
    void SetActivePane(int n);
    // A display box got the focus: the pane keeps no selection.
    void FocusAway();
    // Where a control sends the focus it gives up.
    void parkFocus();
    void focusSearchBox();
    // A click on a link of the pane, with the link's target.
    void linkActivated(const QString& target);
    // What the buttons pass on: the pane's selection, else the headword
    // before its note.
    QString buttonTerm();

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();  // 検索
    void Command2_Click();  // 御書 / 史料
    void Command3_Click();  // 資料
    void Command4_Click();  // 目次
    void Command5_Click();  // 法華
    void Command12_Click(); // the history
    void Kanren_Click(int index);
    void Sel_Click(int index);
    // The headword search chosen (searching again when that changes it).
    void Text4_Click();
    // The explanation search chosen.
    void Label2_Click();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void registerLayout();
    void connectHandlers();
    void setUpPaneEvents();
    void chooseTarget(int index);
    bool previewKey(QObject* watched, QKeyEvent* event);
    class SearchHost;

    ViewerPanes* m_panes = nullptr;
    QButtonGroup* m_targets = nullptr;
    bool m_escapeCloses = false;
    ItemWindowKeys m_keys;
    bool m_activatedOnce = false;
    DictionarySearch m_search{Dpos};
    std::unique_ptr<SearchHost> m_searchHost;
    std::unique_ptr<SearchDriver> m_driver;
    std::unique_ptr<PaneEvents> m_events;
};

} // namespace tavelor
