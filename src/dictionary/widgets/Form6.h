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
#include "viewer/widgets/ItemWindowFrame.h"

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavelor {

class Form6 : public ItemWindowFrame<DictionaryWindow> {
public:
    Form6();
    ~Form6() override;

    // --- Controls (designed names; the search bar, the button bar Picture2
    // and the entry header Picture1 are the frame's) -------------------------
    // Button bar.
    QPushButton* Command4 = nullptr; // 目次, in the family's colour
    QPushButton* Command2 = nullptr; // 御書 or 史料: the family's text viewer
    QPushButton* Command3 = nullptr; // 資料
    QPushButton* Command5 = nullptr; // 法華
    // Entry header (the search targets Sel: 0 headword and reading, 1 the
    // explanation).
    QFrame* Picture3 = nullptr;      // the band behind the headword
    QLineEdit* Text3 = nullptr;      // the category name
    QLineEdit* Text4 = nullptr;      // the headword
    QPushButton* Command6 = nullptr; // 縦横, inert
    QLineEdit* Text2 = nullptr;      // the heading number
    QLineEdit* Label1 = nullptr;     // the reading
    QLabel* Label2 = nullptr;        // 解　説
    std::array<QLineEdit*, 9> Kanren{}; // the related entries 1..8

    // --- State ----------------------------------------------------------------
    QString SectionText; // the explanation shown, prepared
    QString SectionHtml; // with its links and marks, as the pane has it
    const DictionarySearch& search() const { return m_search; }
    int Srn() const { return m_search.Srn(); }
    int SrnPos() const { return m_search.SrnPos; }

    // --- The window protocol --------------------------------------------------
    void paintFamilyButton(std::uint32_t color, const QString& caption) override;
    void Hyouji() override;

    // --- Procedures -------------------------------------------------------------
    void YokoInit();
    // What the buttons pass on: the pane's selection, else the headword
    // before its note.
    QString buttonTerm();

    // --- Handlers ---------------------------------------------------------------
    void Command2_Click(); // 御書 / 史料
    void Command3_Click(); // 資料
    void Command4_Click(); // 目次
    void Command5_Click(); // 法華
    void Kanren_Click(int index);
    // The headword search chosen (searching again when that changes it).
    void Text4_Click();
    // The explanation search chosen.
    void Label2_Click();

protected:
    int searchItems(const QString& boxText) override;
    bool stepHit(int delta) override;
    ItemKey keyAction(int key, int shift) const override;
    void linkActivated(const QString& target) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void keepHeadwordClearOfItsOption();

    DictionarySearch m_search{Dpos};
};

} // namespace tavelor
