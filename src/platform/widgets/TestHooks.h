#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ui {

// Test hook: runs a function once a window of the given object name (any window when the
// name is empty) has been shown, after its modal loop has started. Lives as long as the object.
class WhenShown : public QObject {
    Q_OBJECT
public:
    WhenShown(const QString& objectName, std::function<void(QWidget*)> action);
    ~WhenShown() override;

    bool fired() const { return fired_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString name_;
    std::function<void(QWidget*)> action_;
    bool fired_ = false;
};

} // namespace ui
