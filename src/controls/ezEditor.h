#pragma once

#include <QByteArray>
#include <QDialog>
#include <QIcon>
#include <QList>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTextEdit;
class QToolBar;
class ContadorLineas;
class TezColorBox;
class TezUpDown;

// A small word processor for one rich-text document, shown modally by its opener:
//   TfezEditor w(owner);
//   w.CargarRtf(rtf);               // the document to edit
//   w.exec();                       // always Rejected
//   if (w.GuardarCambios())
//       rtf = w.LeerRtf();          // the user kept the changes
// The window never writes anywhere but to files the user picks.
class TfezEditor : public QDialog {
    Q_OBJECT
public:
    explicit TfezEditor(QWidget* owner = nullptr);
    ~TfezEditor() override;

    // Replaces the whole document (RTF; other bytes load as plain text) without making it
    // count as changed or undoable.
    void CargarRtf(const QByteArray& rtf);
    // The whole document as RTF.
    QByteArray LeerRtf() const;
    // True when, on closing, the document had changed and the user chose to keep it.
    bool GuardarCambios() const { return swGuardarCambios; }

    // The rich edit control; the opener may also reach the document through it.
    QTextEdit* Editor;

    QMenuBar* MainMenu;
    QToolBar* StandardToolBar;
    QStatusBar* StatusBar;
    QList<QIcon> ToolbarImages;

    // Toolbar, left to right.
    QAction* ToolButton1;
    QAction* OpenButton;
    QAction* SaveButton;
    QAction* PrintButton;
    QAction* CutButton;
    QAction* CopyButton;
    QAction* PasteButton;
    QAction* UndoButton;
    QComboBox* FontName;
    QLineEdit* edFontSize;
    TezUpDown* UpDown1;
    QAction* BoldButton;
    QAction* ItalicButton;
    QAction* UnderlineButton;
    QAction* LeftAlign;
    QAction* CenterAlign;
    QAction* RightAlign;
    QAction* BulletsButton;
    TezColorBox* ColorBox1;

    // Menu commands: the file ones, then the edit ones.
    QAction* FileNewCmd;
    QAction* FileOpenCmd;
    QAction* FileSaveAsCmd;
    QAction* FilePrintCmd;
    QAction* FileExitCmd;
    QAction* EditUndoCmd;
    QAction* EditCutCmd;
    QAction* EditCopyCmd;
    QAction* EditPasteCmd;
    QAction* EditFontCmd;
    QList<QAction*> ActionList1;
    QList<QAction*> ActionList2;

    // Status line panels: caret position, modified marker, always empty.
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QLabel* StatusPanel2;

public slots:
    void edFontSizeChange();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void guardShortcuts();

    void FormShow();
    void FormCloseQuery();
    void EditorSelectionChange();
    void EditorChange();
    void ActionList2Update();
    void ActualizarPosicion();
    void ActualizarModificado(bool modificado);
    void clearModified();
    void keepModified(bool modified);

    void FileNew();
    void FileOpen();
    void FileSaveAs();
    void FilePrint();
    void SelectFont();
    void FontNameChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick(QAction* button);
    void BulletsButtonClick();
    void ColorBox1CloseUp();

    // Runs a handler; an error it raises is reported in a message box and ends the handler.
    template <typename F> void guarded(F&& handler);

    bool FUpdating = false;
    bool swGuardarCambios = false;
    bool m_closing = false;
    bool m_clearingModified = false;
    QActionGroup* m_alignGroup = nullptr;
    ContadorLineas* m_lineCounter = nullptr;
};
