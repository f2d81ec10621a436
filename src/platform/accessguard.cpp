#include "platform/accessguard.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Qt's own rule: a window is blocked unless it is the modal window or one of its transients.
bool blocked(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    QWidget* modal = QApplication::activeModalWidget();
    if (!widget || !modal)
        return false;
    QWidget* top = widget->window();
    if (top == modal)
        return false;
    const QWindow* modalWindow = modal->windowHandle();
    const QWindow* topWindow = top->windowHandle();
    if (modalWindow && topWindow &&
        modalWindow->isAncestorOf(topWindow, QWindow::IncludeTransients))
        return false;
    return true;
}

// Qt's interface for the widget, with the input kept away while the window is blocked.
class Guarded : public QAccessibleInterface,
                public QAccessibleActionInterface,
                public QAccessibleValueInterface,
                public QAccessibleEditableTextInterface {
public:
    explicit Guarded(QAccessibleInterface* real)
        : m_real(real), m_realId(QAccessible::uniqueId(real))
    {
    }
    ~Guarded() override
    {
        // Qt's interface was kept by the cache under its own id: it goes with this one.
        if (QAccessible::accessibleInterface(m_realId) == m_real)
            QAccessible::deleteAccessibleInterface(m_realId);
    }

    bool isValid() const override { return m_real->isValid(); }
    QObject* object() const override { return m_real->object(); }
    QWindow* window() const override { return m_real->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_real->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_real->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_real->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_real->parent(); }
    QAccessibleInterface* child(int index) const override { return m_real->child(index); }
    int childCount() const override { return m_real->childCount(); }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        return m_real->indexOfChild(c);
    }
    QString text(QAccessible::Text t) const override { return m_real->text(t); }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (!blocked(object()))
            m_real->setText(t, text);
    }
    QRect rect() const override { return m_real->rect(); }
    QAccessible::Role role() const override { return m_real->role(); }
    QAccessible::State state() const override { return m_real->state(); }
    QColor foregroundColor() const override { return m_real->foregroundColor(); }
    QColor backgroundColor() const override { return m_real->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        void* own = m_real->interface_cast(type);
        if (!own)
            return nullptr;
        switch (type) {
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        default:
            return own;
        }
    }

    // Actions.
    QStringList actionNames() const override { return m_real->actionInterface()->actionNames(); }
    QString localizedActionName(const QString& name) const override
    {
        return m_real->actionInterface()->localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return m_real->actionInterface()->localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (!blocked(object()))
            m_real->actionInterface()->doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return m_real->actionInterface()->keyBindingsForAction(name);
    }

    // Values.
    QVariant currentValue() const override { return m_real->valueInterface()->currentValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        if (!blocked(object()))
            m_real->valueInterface()->setCurrentValue(value);
    }
    QVariant maximumValue() const override { return m_real->valueInterface()->maximumValue(); }
    QVariant minimumValue() const override { return m_real->valueInterface()->minimumValue(); }
    QVariant minimumStepSize() const override
    {
        return m_real->valueInterface()->minimumStepSize();
    }

    // Edits.
    void deleteText(int start, int end) override
    {
        if (!blocked(object()))
            m_real->editableTextInterface()->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override
    {
        if (!blocked(object()))
            m_real->editableTextInterface()->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override
    {
        if (!blocked(object()))
            m_real->editableTextInterface()->replaceText(start, end, text);
    }

private:
    QAccessibleInterface* m_real;
    QAccessible::Id m_realId;
};

bool g_makingReal = false;

QAccessibleInterface* guardedFactory(const QString& className, QObject* object)
{
    // Asked once per class up the object's chain: answered at its own class only, and never
    // while Qt's interface is being made below.
    if (g_makingReal || !object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    g_makingReal = true;
    QAccessibleInterface* real = QAccessible::queryAccessibleInterface(object);
    g_makingReal = false;
    return real ? new Guarded(real) : nullptr;
}

} // namespace

void guardAccessibleInput()
{
    static const bool installed = [] {
        QAccessible::installFactory(guardedFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
