#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// Enter moves the focus to the next control of a window, as Tab does, seen before the focused
// control gets the key (the window's key preview). In a grid, Enter selects the next column
// (from the last back to the first) and the key goes on to the grid. Memos keep Enter for a new
// line when memosKeepEnter is set.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    EnterAsTab(QWidget* window, bool memosKeepEnter);
    ~EnterAsTab() override;

    // Moves the focus from w to the next control in tab order within its window.
    static void focusNext(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool memosKeepEnter_;
};

} // namespace ui
