#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

// About window: logo and version, and a page with the facts of this installation that the
// user can copy to the clipboard. The opener creates it, calls exec() and deletes it.
class TfAcercade : public QDialog {
    Q_OBJECT
public:
    explicit TfAcercade(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TsAcercade;
    QWidget* TsInformacion;
    QGroupBox* GroupBox1;
    QLabel* ImageLogo;
    QLabel* LbVer;
    QPushButton* Button1;
    QTextEdit* Memo1;
    QPushButton* BbCopy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
    void BbCopyClick();
    void ImageLogoClick();
};
