#pragma once

#include <QColor>
#include <QComboBox>

// A drop-down list of colours, each shown as a swatch with its name: the sixteen standard
// colours, then "Money Green", "Sky Blue", "Cream" and "Medium Gray". Black is selected at
// first. closedUp() comes after the list closes, chosen or not, once the choice is made.
class TezColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TezColorBox(QWidget* parent = nullptr);

    QColor selectedColor() const;
    void showPopup() override;

signals:
    void closedUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_popup = nullptr;
};
