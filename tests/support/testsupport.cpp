#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include <sys/stat.h>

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

QStringList columnTexts(const QAbstractItemModel* model, int column)
{
    QStringList r;
    for (int row = 0; row < model->rowCount(); ++row)
        r.append(model->index(row, column).data().toString());
    return r;
}

} // namespace testsupport
