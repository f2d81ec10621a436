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

#include <unistd.h>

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

// Until its port answers, with a generous bound for a busy machine.
bool Escuchando(QProcess& proceso, int puerto)
{
    if (!proceso.waitForStarted(10000))
        return false;
    QDeadlineTimer limite(60000);
    while (!Responde(puerto)) {
        if (limite.hasExpired() || proceso.state() != QProcess::Running)
            return false;
        proceso.waitForFinished(100); // wakes at once if it ends
    }
    return true;
}

// suave: SIGTERM first, for a server whose children end only with it.
void Acabar(std::unique_ptr<QProcess>& proceso, bool suave)
{
    if (!proceso)
        return;
    if (proceso->state() != QProcess::NotRunning) {
        if (suave)
            proceso->terminate();
        if (!suave || !proceso->waitForFinished(20000)) {
            proceso->kill();
            proceso->waitForFinished(10000);
        }
    }
    proceso.reset();
}

QUrl Local(int puerto, const QString& ruta)
{
    QUrl u;
    u.setScheme(QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(puerto);
    u.setPath(ruta);
    return u;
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
    return Escuchando(*m_proceso, m_puerto);
}

void ServidorDav::parar()
{
    Acabar(m_proceso, false);
}

QUrl ServidorDav::raiz() const
{
    QUrl u = Local(m_puerto, QStringLiteral("/"));
    if (m_https)
        u.setScheme(QStringLiteral("https"));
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

FrenteApache::FrenteApache(const ServidorDav& detras, bool sinSyncCollection)
    : m_detras(detras.libreta()), m_sinSyncCollection(sinSyncCollection)
{
    // Digest's stored form: MD5 of user, realm and password.
    const QByteArray ha1 =
        QCryptographicHash::hash((usuario() + QStringLiteral(":agenda:") + clave()).toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex();
    Escribir(m_dir.path() + QStringLiteral("/digest"),
             usuario().toUtf8() + ":agenda:" + ha1 + "\n");
    QDir().mkpath(m_dir.path() + QStringLiteral("/vacia"));
}

FrenteApache::~FrenteApache()
{
    parar();
}

bool FrenteApache::arrancar()
{
    parar();
    if (m_puerto == 0)
        m_puerto = PuertoLibre();
    const QByteArray d = m_dir.path().toUtf8();
    const QByteArray m = "/usr/lib/apache2/modules/mod_";
    // The principal's folder of the server behind (Xandikos: /user/) is what passes on.
    const QByteArray principal = "/" + m_detras.path().section(u'/', 1, 1).toUtf8() + "/";
    const QByteArray detras = Local(m_detras.port(), QString::fromUtf8(principal)).toEncoded();
    QByteArray config = "ServerRoot \"" + d + "\"\nServerName 127.0.0.1\nListen 127.0.0.1:" +
                        QByteArray::number(m_puerto) + "\nPidFile " + d + "/httpd.pid\nErrorLog " +
                        d + "/error.log\nLogLevel warn\nDocumentRoot " + d + "/vacia\n";
    for (const char* modulo : {"mpm_event", "authn_core", "authn_file", "authz_core", "authz_user",
                               "auth_digest", "proxy", "proxy_http", "alias"})
        config += QByteArray("LoadModule ") + modulo + "_module " + m + modulo + ".so\n";
    if (geteuid() == 0) {
        // Started by root, Apache serves as another user, which must read the password file.
        config += "User #65534\nGroup #65534\n";
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther);
        QFile::setPermissions(m_dir.path() + QStringLiteral("/digest"),
                              QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }
    config += "LogFormat \"%m %U %>s\" corto\nCustomLog " + d +
              "/peticiones.log corto\n"
              "<Location \"/\">\nAuthType Digest\nAuthName \"agenda\"\nAuthDigestProvider file\n"
              "AuthUserFile " +
              d + "/digest\nRequire valid-user\n" +
              (m_sinSyncCollection ? QByteArray("<If \"%{REQUEST_METHOD} == 'REPORT' && "
                                                "(-z req('Depth') || req('Depth') == '0')\">\n"
                                                "Require all denied\n</If>\n")
                                   : QByteArray()) +
              "</Location>\n"
              "Redirect 301 /.well-known/carddav " +
              principal + "\nRedirect 301 " + vieja().path().toUtf8() + " " +
              m_detras.path().toUtf8() + "\nRedirect 301 " + fuera().path().toUtf8() + " " +
              m_detras.toEncoded() + "\nProxyPass " + principal + " " + detras +
              "\nProxyPassReverse " + principal + " " + detras + "\n";
    Escribir(m_dir.path() + QStringLiteral("/httpd.conf"), config);
    m_proceso = std::make_unique<QProcess>();
    m_proceso->setStandardOutputFile(m_dir.path() + QStringLiteral("/salida.log"),
                                     QIODevice::Append);
    m_proceso->setStandardErrorFile(m_dir.path() + QStringLiteral("/salida.log"),
                                    QIODevice::Append);
    m_proceso->start(QStringLiteral("/usr/sbin/apache2"),
                     {QStringLiteral("-f"), m_dir.path() + QStringLiteral("/httpd.conf"),
                      QStringLiteral("-DFOREGROUND")});
    return Escuchando(*m_proceso, m_puerto);
}

void FrenteApache::parar()
{
    Acabar(m_proceso, true);
}

QUrl FrenteApache::raiz() const
{
    return Local(m_puerto, QStringLiteral("/"));
}

QUrl FrenteApache::libreta() const
{
    return Local(m_puerto, m_detras.path());
}

QUrl FrenteApache::vieja() const
{
    return Local(m_puerto, QStringLiteral("/libreta-vieja/"));
}

QUrl FrenteApache::fuera() const
{
    return Local(m_puerto, QStringLiteral("/en-otro-sitio/"));
}

int FrenteApache::peticiones(const QByteArray& comienzo) const
{
    QFile f(m_dir.path() + QStringLiteral("/peticiones.log"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(comienzo))
            ++n;
    return n;
}
