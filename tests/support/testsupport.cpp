#include "support/testsupport.h"

#include "richtext/rtfreader.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

QString tempDir()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    dirs.push_back(std::make_unique<QTemporaryDir>());
    return dirs.back()->path();
}

QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

unsigned fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

void signalProcess(qint64 pid, int signalNumber)
{
    if (pid > 0)
        ::kill(pid_t(pid), signalNumber);
}

void startInOwnSession(QProcess& process)
{
    process.setChildProcessModifier([] { ::setsid(); });
}

QString pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("<pdftotext missing: run scripts/setup>");
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed on %1: %2>")
            .arg(pdf, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QHash<QString, QRectF> pdfWordBoxes(const QString& pdf, QString* error)
{
    QHash<QString, QRectF> words;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QString failure;
    QProcess p;
    if (tool.isEmpty()) {
        failure = QStringLiteral("pdftotext missing: run scripts/setup");
    } else {
        p.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            failure = QStringLiteral("pdftotext failed on %1: %2")
                          .arg(pdf, QString::fromLocal8Bit(p.readAllStandardError()));
    }
    if (failure.isEmpty()) {
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement ||
                xml.name() != QLatin1String("word"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const QRectF box(QPointF(a.value(QLatin1String("xMin")).toDouble(),
                                     a.value(QLatin1String("yMin")).toDouble()),
                             QPointF(a.value(QLatin1String("xMax")).toDouble(),
                                     a.value(QLatin1String("yMax")).toDouble()));
            const QString text = xml.readElementText();
            if (!words.contains(text))
                words.insert(text, box);
        }
        if (xml.hasError())
            failure =
                QStringLiteral("pdftotext gave no XHTML for %1: %2").arg(pdf, xml.errorString());
    }
    if (error)
        *error = failure;
    return failure.isEmpty() ? words : QHash<QString, QRectF>();
}

QString rtfPlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    richtext::readRtf(rtf, &doc);
    return doc.toPlainText();
}

QStringList columnTexts(const QAbstractItemModel* model, int column)
{
    QStringList r;
    for (int row = 0; row < model->rowCount(); ++row)
        r.append(model->index(row, column).data().toString());
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace testsupport
