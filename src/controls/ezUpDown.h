#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows attached to a line edit holding a whole number: each step writes the
// number, kept within the range, back into the edit; Up and Down keys in the edit step too.
class TezUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TezUpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int position() const;
    void stepBy(int steps);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int last_ = 0;
};
