#include "engine/services.h"

#include "engine/fbapi.h"
#include "platform/libraries.h"

#include <QFile>

namespace data {

namespace {

// Starts the action and hands out the output line by line until the service ends. The
// start call succeeds even when the work fails: the failure comes back from query.
void runService(const std::function<void(fb::Status&, Firebird::IXpbBuilder*)>& fill,
                const ServiceLogin& login, const ServiceOutput& output)
{
    fb::guarded([&] {
        fb::Status st;
        fb::Owned<Firebird::IService> svc;
        {
            const fb::Owned<Firebird::IXpbBuilder> attach =
                fb::newBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH);
            attach->insertString(&st, isc_spb_user_name, login.user.toUtf8().constData());
            attach->insertString(&st, isc_spb_password, login.password.toUtf8().constData());
            svc.reset(fb::provider()->attachServiceManager(
                &st, "service_mgr", attach->getBufferLength(&st), attach->getBuffer(&st)));
            // The service's thread finishes in the engine after its last answer; were the engine
            // unloaded at exit meanwhile (the client library does), that thread would crash.
            platform::keepLoaded("libEngine");
        }
        {
            const fb::Owned<Firebird::IXpbBuilder> start =
                fb::newBuilder(st, Firebird::IXpbBuilder::SPB_START);
            fill(st, start.get());
            svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
        }

        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32000); // the engine counts it in 16 bits
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()),
                       buffer.data());
            const unsigned char* p = buffer.data();
            if (*p != isc_info_svc_line)
                break;
            const unsigned len = unsigned(p[1]) | (unsigned(p[2]) << 8);
            if (len == 0)
                break; // end of output
            if (output)
                output(
                    QString::fromLocal8Bit(reinterpret_cast<const char*>(p + 3), qsizetype(len)));
        }
        svc.finish([](Firebird::IService* s, auto* status) { s->detach(status); });
    });
}

std::string fileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

void backupDatabase(const QString& database, const QString& backupFile, const ServiceLogin& login,
                    const ServiceOutput& output)
{
    runService(
        [&](fb::Status& st, Firebird::IXpbBuilder* spb) {
            spb->insertTag(&st, isc_action_svc_backup);
            spb->insertString(&st, isc_spb_dbname, fileName(database).c_str());
            spb->insertString(&st, isc_spb_bkp_file, fileName(backupFile).c_str());
            // Blocking factor 0 means the engine's default: the tag is left out, since
            // the service refuses an explicit 0.
            spb->insertInt(&st, isc_spb_options, isc_spb_bkp_ignore_limbo);
            spb->insertTag(&st, isc_spb_verbose);
        },
        login, output);
}

void restoreDatabase(const QString& backupFile, const QString& database, const ServiceLogin& login,
                     const ServiceOutput& output)
{
    runService(
        [&](fb::Status& st, Firebird::IXpbBuilder* spb) {
            spb->insertTag(&st, isc_action_svc_restore);
            spb->insertString(&st, isc_spb_bkp_file, fileName(backupFile).c_str());
            spb->insertString(&st, isc_spb_dbname, fileName(database).c_str());
            spb->insertInt(&st, isc_spb_res_page_size, 4096);
            // Page buffers 0 means the database's default: left out, as with the factor.
            spb->insertInt(&st, isc_spb_options, isc_spb_res_replace);
            spb->insertTag(&st, isc_spb_verbose);
        },
        login, output);
}

} // namespace data
