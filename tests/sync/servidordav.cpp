#include "servidordav.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>

namespace {

int PuertoLibre()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

bool Escribir(const QString& ruta, const QByteArray& texto)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
}

bool Responde(int puerto)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(puerto));
    return s.waitForConnected(1000);
}

} // namespace

ServidorDav::ServidorDav(TipoServidor tipo, bool https) : m_tipo(tipo), m_https(https)
{
    const QString d = m_dir.path();
    if (m_tipo == TipoServidor::Radicale) {
        // One user, plain htpasswd, and one address book made as Radicale keeps them.
        Escribir(d + QStringLiteral("/users"), "ana:secreta\n");
        const QString libreta = d + QStringLiteral("/col/collection-root/ana/libreta");
        QDir().mkpath(libreta);
        Escribir(libreta + QStringLiteral("/.Radicale.props"),
                 R"({"D:displayname": "Libreta", "tag": "VADDRESSBOOK"})");
    }
    if (m_https) {
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), d + QStringLiteral("/key.pem"),
                       QStringLiteral("-out"), d + QStringLiteral("/cert.pem"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1")});
        openssl.waitForFinished(60000);
        const auto certs = QSslCertificate::fromPath(d + QStringLiteral("/cert.pem"));
        if (!certs.isEmpty())
            m_huella =
                QString::fromLatin1(certs.first().digest(QCryptographicHash::Sha256).toHex(':'))
                    .toUpper();
    }
}

ServidorDav::~ServidorDav()
{
    parar();
}

bool ServidorDav::arrancar()
{
    parar();
    if (m_puerto == 0)
        m_puerto = PuertoLibre(); // kept across a restart: the same server comes back
    const QString d = m_dir.path();
    m_proceso = std::make_unique<QProcess>();
    // Its log stays in its folder, out of the test's output.
    m_proceso->setStandardOutputFile(d + QStringLiteral("/servidor.log"), QIODevice::Append);
    m_proceso->setStandardErrorFile(d + QStringLiteral("/servidor.log"), QIODevice::Append);
    if (m_tipo == TipoServidor::Radicale) {
        QByteArray config = "[server]\nhosts = 127.0.0.1:" + QByteArray::number(m_puerto) + "\n";
        if (m_https)
            config += "ssl = True\ncertificate = " + (d + QStringLiteral("/cert.pem")).toUtf8() +
                      "\nkey = " + (d + QStringLiteral("/key.pem")).toUtf8() + "\n";
        config += "[auth]\ntype = htpasswd\nhtpasswd_filename = " +
                  (d + QStringLiteral("/users")).toUtf8() +
                  "\nhtpasswd_encryption = plain\n[storage]\nfilesystem_folder = " +
                  (d + QStringLiteral("/col")).toUtf8() + "\n[logging]\nlevel = warning\n";
        Escribir(d + QStringLiteral("/config"), config);
        m_proceso->start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-m"), QStringLiteral("radicale"),
                          QStringLiteral("--config"), d + QStringLiteral("/config")});
    } else {
        m_proceso->start(QStringLiteral("xandikos"),
                         {QStringLiteral("--defaults"), QStringLiteral("-d"),
                          d + QStringLiteral("/x"), QStringLiteral("-l"),
                          QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                          QString::number(m_puerto)});
    }
    if (!m_proceso->waitForStarted(10000))
        return false;
    // Until its port answers, with a generous bound for a busy machine.
    QDeadlineTimer limite(60000);
    while (!Responde(m_puerto)) {
        if (limite.hasExpired() || m_proceso->state() != QProcess::Running)
            return false;
        m_proceso->waitForFinished(100); // wakes at once if it ends
    }
    return true;
}

void ServidorDav::parar()
{
    if (!m_proceso)
        return;
    if (m_proceso->state() != QProcess::NotRunning) {
        m_proceso->kill();
        m_proceso->waitForFinished(10000);
    }
    m_proceso.reset();
}

QUrl ServidorDav::raiz() const
{
    QUrl u;
    u.setScheme(m_https ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(m_puerto);
    u.setPath(QStringLiteral("/"));
    return u;
}

QUrl ServidorDav::libreta() const
{
    return raiz().resolved(QUrl(m_tipo == TipoServidor::Radicale
                                    ? QStringLiteral("/ana/libreta/")
                                    : QStringLiteral("/user/contacts/addressbook/")));
}

Http ServidorDav::peticion(const QByteArray& metodo, const QUrl& url, const QByteArray& cuerpo,
                           const QList<std::pair<QByteArray, QByteArray>>& cabeceras)
{
    QNetworkAccessManager red;
    QNetworkRequest req(url);
    req.setTransferTimeout(300000); // a cold Radicale takes long over 10,000 cards
    if (conClave())
        req.setRawHeader("Authorization",
                         "Basic " + (usuario() + u':' + clave()).toUtf8().toBase64());
    for (const auto& [n, v] : cabeceras)
        req.setRawHeader(n, v);
    if (m_https) {
        QSslConfiguration ssl = req.sslConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        req.setSslConfiguration(ssl);
    }
    QNetworkReply* r = red.sendCustomRequest(req, metodo, cuerpo);
    QEventLoop bucle;
    QObject::connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    if (!r->isFinished())
        bucle.exec();
    Http h;
    h.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    h.cuerpo = r->readAll();
    h.etag = r->rawHeader("ETag");
    delete r;
    return h;
}

QStringList ServidorDav::tarjetas()
{
    const Http h = peticion("PROPFIND", libreta(),
                            "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/>"
                            "</prop></propfind>",
                            {{"Depth", "1"}, {"Content-Type", "application/xml"}});
    QStringList r;
    QXmlStreamReader x(h.cuerpo);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("href")) {
            const QString ruta = x.readElementText();
            if (ruta != libreta().path())
                r.append(ruta);
        }
    }
    r.sort();
    return r;
}

Http ServidorDav::poner(const QString& nombre, const QByteArray& tarjeta)
{
    return peticion("PUT", libreta().resolved(QUrl(nombre)), tarjeta,
                    {{"Content-Type", "text/vcard; charset=utf-8"}});
}

Http ServidorDav::leer(const QString& ruta)
{
    return peticion("GET", raiz().resolved(QUrl(ruta)));
}

bool ServidorDav::guardarEnCarpeta(const QString& nombre, const QByteArray& tarjeta)
{
    return m_tipo == TipoServidor::Radicale &&
           Escribir(m_dir.path() + QStringLiteral("/col/collection-root/ana/libreta/") + nombre,
                    tarjeta);
}
