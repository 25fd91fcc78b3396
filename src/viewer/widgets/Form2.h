#pragma once
// Form2: the writings viewer: the units of one writing in vertical or
// horizontal pages with their translation, variant texts, notes, memos and
// citations, the unit's page in each printed edition, the search with its
// hit list and refine levels, links, and the jumps to the other parts.
//
// Opened through OpenGosyo (text/Openers.h), which finds it through the
// window factory (app/widgets/RegisterWindows.h). The search bar, the scope
// tabs, the refine controls, the keys and the layouts are the text-viewer
// frame's (viewer/widgets/TextViewerFrame.h). Display-free parts: the page
// (viewer/WritingsPage.h), the layouts (viewer/PaneGeometry.h), the paging
// (viewer/Paging.h), the search (viewer/ViewerSearch.h, WritingsSearch.h),
// the links (viewer/Links.h) and the keys (viewer/ViewerKeys.h).

#include "viewer/Paging.h"
#include "viewer/ViewerWindows.h"
#include "viewer/WritingsSearch.h"
#include "viewer/widgets/TextViewerFrame.h"

#include <array>

class QLabel;

namespace tavelor {

class MemoEditor;

class Form2 : public TextViewerFrame<WritingsViewerWindow> {
public:
    Form2();
    ~Form2() override;

    // --- Controls (designed names) ------------------------------------------
    QFrame* Pic2 = nullptr; // tool bar
    QFrame* Pic5 = nullptr; // panes 5 to 7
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
    QPushButton* Command2 = nullptr; // 一覧
    QPushButton* Command9 = nullptr; // hidden: the left of panes 1 and 2 when vertical
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr; // 真 蹟
    QPushButton* Command13 = nullptr;
    QPushButton* Command16 = nullptr; // 切替
    QCheckBox* Fav = nullptr;
    MemoEditor* EditBox = nullptr; // the memo editor over pane 5 or 6

    // --- State ----------------------------------------------------------------
    int TateFold = 0;
    int PageUnits = 0;
    int SinSyaFlag = 0;
    int TyoKatFlag = 0;
    int FrontPane = 0;

    // --- The window protocol --------------------------------------------------
    void Hyouji() override;
    void ClevWrite() override;
    QString HiLightAt(const QString& html, int scope, int lpos) override;
    int Srn() const override { return search().Srn(); }
    int SrnPos() const override { return search().SrnPos(); }
    void setSrnPos(int pos) override { search().setSrnPos(pos); }
    int Srk() const override { return search().Srk(); }
    int SrGk() const override { return search().SrGk(); }

    // --- Procedures -------------------------------------------------------------
    void Up();
    void Down();
    // Where the selection dialog opens (screen twips): below the category
    // indicators.
    QPointF selectionDialogPosition() const;
    // The window's result list (nullptr when none could be made).
    ResultListWindow* resultList() const;

    // --- Handlers ---------------------------------------------------------------
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command10_Click();
    void Command11_Click();
    void Command13_Click();
    void Command16_Click();
    void SinSyaButton_Click();
    void TyoKatButton_Click();
    void Kakko_Click();
    void Clev_Click(int index);
    void Fav_Click();

protected:
    ViewerLayoutState layoutState() const override;
    void layoutApplied(const Arrangement& a) override;
    bool viewerKey(ViewerKeyAction action, int key, int shift) override;
    QString dictionaryWord() const override;
    void pageBoxEnter(int box, const QString& text) override;
    void refineLookChanged(const RefineButtons& look) override;
    void resultListPage(int page) override;
    void resultListRebuild() override;
    void resultListHide() override;
    void linkActivated(const QString& target) override;
    void closeOwnedWindows(bool quitting) override;
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void TagSet();
    void hyoujiNow();
    WritingsViewState viewState() const;
    bool compactIsOne() const;

    RebuildGate m_gate;
    WindowRef m_resultList;
};

} // namespace tavelor
