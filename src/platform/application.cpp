#include "platform/application.h"

#include "platform/accessguard.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/usererror.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    registerBundledFonts();
    guardAccessibleInput();
    // The whole interface is Spanish, Qt's own dialogs and context menus included.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_es"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
    }
    return false;
}

void Application::reportException(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportError(userText(e));
    } catch (...) {
        reportError(QStringLiteral("Error desconocido."));
    }
}

void Application::reportError(const QString& text)
{
    // The caption is the application's title, as the platform's own error box has it.
    showMessage(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text,
                MsgIcon::Error);
}

} // namespace platform
