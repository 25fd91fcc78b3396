#pragma once
// Form17: the bookmark dialog "しおり".

#include "main/Bookmarks.h"
#include "text/widgets/WidgetWindow.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QTextEdit;
class QPushButton;
class QRadioButton;

namespace tavelor {

// The three bookmarks of the calling viewer's kind (writings, sutra or
// documents), each shown by its title and an excerpt: "保存" puts the
// viewer's place into the chosen one, "読込み" moves the viewer there, each
// after a question; "ｷｬﾝｾﾙ" closes. Created for one use by ShowBookmarkDialog
// (main/widgets/MainDialogs.h).
class Form17 : public WidgetWindow<QDialog, AppWindow> {
    Q_OBJECT
public:
    // f: the calling viewer.
    explicit Form17(TextViewerWindow* f, QWidget* parent = nullptr);

    // Where the dialog places itself at every activation (screen twips).
    double MovX = 0;
    double MovY = 0;
    // The viewer; nullptr once it has closed.
    TextViewerWindow* f() const { return m_f.as<TextViewerWindow>(); }

    std::array<QRadioButton*, 3> Bm{};      // " 1", " 2", " 3"
    std::array<QLineEdit*, 3> Text1{};      // titles
    std::array<QTextEdit*, 3> Text2{};      // excerpts, two lines each
    QPushButton* Command3;                  // 保存
    QPushButton* Command1;                  // 読込み
    QPushButton* Command2;                  // ｷｬﾝｾﾙ
    QWidget* Pic;                           // takes the focus

    // The chosen bookmark, 0..2.
    int chosen() const;
    void BookmarkSelect(int idx);

    void Command3_Click(); // 保存
    void Command1_Click(); // 読込み
    void Command2_Click(); // ｷｬﾝｾﾙ

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();

    WindowRef m_f;
};

} // namespace tavelor
