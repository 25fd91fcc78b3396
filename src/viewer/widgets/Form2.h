#pragma once
// Form2: the writings viewer: the units of one writing in vertical or
// horizontal pages with their translation, variant texts, notes, memos and
// citations, the unit's page in each printed edition, the search with its
// hit list and refine levels, links, and the jumps to the other parts.
//
// Opened through OpenGosyo (text/Openers.h), which finds it through the
// window factory (main/widgets/RegisterWindows.h). Display-free parts: the page
// (viewer/WritingsPage.h), the layouts (viewer/PaneGeometry.h), the paging
// (viewer/Paging.h), the search (viewer/ViewerSearch.h, WritingsSearch.h),
// the links (viewer/Links.h) and the keys (viewer/ViewerKeys.h).

#include "viewer/Paging.h"
#include "viewer/ViewerSearch.h"
#include "viewer/ViewerWindows.h"
#include "viewer/WritingsSearch.h"
#include "viewer/widgets/TextViewerFrame.h"

#include <array>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QButtonGroup;

namespace tavelor {

class VerticalTab;
struct Arrangement;
class LayoutBoxes;
struct WritingsLayoutSettings;

class Form2 : public TextViewerFrame<WritingsViewerWindow>, private SearchHost {
public:
    Form2();
    ~Form2() override;

    // --- Controls (designed names) ------------------------------------------
    QFrame* Pic2 = nullptr; // tool bar
    QFrame* Pic4 = nullptr; // panes 1 and 2
    QFrame* Pic5 = nullptr; // panes 5 to 7
    std::array<VerticalTab*, 11> TagT{};
    std::array<QRadioButton*, 11> TagB{};
    QLineEdit* Combo1 = nullptr; // the search box
    QComboBox* Combo = nullptr;  // its history; only its list shows
    QPushButton* Command12 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Label3 = nullptr; // the hit counter; a click clears the search
    QCheckBox* Limit = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command15 = nullptr;
    QLineEdit* RefineLevel = nullptr;
    QLineEdit* Label5 = nullptr;
    std::array<QLineEdit*, 37> Page{};   // 0, 22..29, 32, 36
    std::array<QLabel*, 36> PageTitle{}; // 0, 22..29, 31, 35
    QLineEdit* Bangou = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QFrame* Picture3 = nullptr;
    std::array<QLabel*, 11> Clev{};
    QPushButton* SinSyaButton = nullptr;
    QPushButton* TyoKatButton = nullptr;
    nqButtons_H* Kakko = nullptr;
    QPushButton* Command4 = nullptr; // 目次
    QPushButton* Command5 = nullptr; // 資料
    QPushButton* Command6 = nullptr; // 法華
    QPushButton* Command7 = nullptr; // 年表
    QPushButton* Command8 = nullptr; // 辞書
    QPushButton* Command2 = nullptr; // 一覧
    QPushButton* Command9 = nullptr; // hidden: the left of panes 1 and 2 when vertical
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr; // 真 蹟
    QPushButton* Command13 = nullptr;
    QPushButton* Command16 = nullptr; // 切替
    QCheckBox* Fav = nullptr;
    QPlainTextEdit* EditBox = nullptr; // the memo editor

    // --- State ----------------------------------------------------------------
    int TateFold = 0;
    int PageUnits = 0;
    int PageBack = 0;
    int ResizeSkip = 0;
    int SinSyaFlag = 0;
    int TyoKatFlag = 0;
    int FrontPane = 0;

    // --- The window protocol --------------------------------------------------
    QString searchText() const override;
    void setSearchText(const QString& text) override;
    void Hyouji() override;
    void Hyouji2() override;
    void Kensaku(int clr) override;
    void ClevWrite() override;
    void GetBack(int k) override;
    void Gcm1Change() override;
    void TateInit() override;
    int getSr(int I, int J) const override { return m_search.getSr(I, J); }
    QString HiLight(const QString& text, int scope) override;
    int Srn() const override { return m_search.Srn(); }
    int SrnPos() const override { return m_search.SrnPos(); }
    void setSrnPos(int pos) override { m_search.setSrnPos(pos); }
    int Srk() const override { return m_search.Srk(); }
    int SrGk() const override { return m_search.SrGk(); }

    // --- Procedures -------------------------------------------------------------
    int Swn() const { return m_search.Swn(); }
    int getSrf(int I) const { return m_search.getSrf(I); }
    // The window's frame: outer minus client width, outer minus client height.
    int Xwaku() const { return proportionalLayout()->Xwaku(); }
    int Ywaku() const { return proportionalLayout()->Ywaku(); }
    QString getSw(int I) const { return m_search.getSw(I); }
    void YokoInit();
    bool KeyDownAll(int key, int shift) override;
    void TateYoko() override;
    void Up();
    void Down();
    void SrnBack();
    void SrnNext();
    void KensakuPage(int& Gkk, const QString& PageNo);
    // After the context menu acted: the search box gets the focus back when
    // the menu was opened over it.
    void ComboMenu(QWidget* h);
    ViewerSearch& search() { return m_search; }
    // Where the selection dialog opens (screen twips): below the category
    // indicators.
    QPointF selectionDialogPosition() const;
    // The window's result list (nullptr when none could be made).
    ResultListWindow* resultList() const;

    // --- Handlers ---------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command10_Click();
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Label3_Click();
    void Limit_Click();
    void TagB_Click(int index);
    void SinSyaButton_Click();
    void TyoKatButton_Click();
    void Kakko_Click();
    void Clev_Click(int index);
    void Fav_Click();
    void Combo_Click(int index);

protected:
    bool previewsKeys(const QWidget* focus) const override;
    void focusSearchBox() override;
    void linkActivated(const QString& target) override;
    void docFocusIn(int n) override;
    bool isMemoPane(int n) const override { return n == 5 || n == 6; }
    // The memo editor over pane 5 or 6: filled in by the memo editing.
    void MemoEdit(int) override {}
    void closeOwnedWindows(bool quitting) override;
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // SearchHost.
    QString boxText() const override;
    void setBoxText(const QString& text) override;
    void boxLostFocus() override;
    UnitPos position() const override;
    void setPosition(const UnitPos& pos) override;
    void resultListPage(int page) override;
    void resultListRebuild() override;
    void resultListHide() override;
    void notFound() override;
    void searching(bool on) override;
    void searchControlsChanged() override;

    void createControls();
    void registerLayout();
    void TagSet();
    void FitQueryBox();
    bool comboEvent(QEvent* event);
    bool pageBoxEvent(int box, QEvent* event);
    void hyoujiNow();
    void ensureLayout();
    LayoutBoxes currentBoxes() const;
    WritingsLayoutSettings layoutSettings() const;
    void arrange(const Arrangement& a);
    WritingsViewState viewState() const;
    void takeViewState(const WritingsViewState& state);
    bool compact() const;
    bool compactIsOne() const;

    WritingsSearchCorpus m_corpus;
    ViewerSearch m_search;
    RebuildGate m_gate;
    WindowRef m_resultList;
    std::map<QString, QWidget*> m_arranged; // the controls the layouts arrange
    QButtonGroup* m_scopes = nullptr;
    int m_layoutMuki = -1; // the layout the panes are set up for
    bool m_comboFresh = false;
    bool m_comboFocus = false;
};

} // namespace tavelor
