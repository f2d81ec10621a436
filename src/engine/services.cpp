#include "engine/services.h"

#include "engine/fbapi.h"
#include "platform/libraries.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace data {

namespace {

// The output of a started action, line by line, until its end.
void readOutput(fb::Status& st, Firebird::IService* svc, const ServiceOutput& output)
{
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> buffer(32000); // the engine counts it in 16 bits
    for (;;) {
        svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
        const unsigned char* p = buffer.data();
        if (*p != isc_info_svc_line)
            break;
        const unsigned len = unsigned(p[1]) | (unsigned(p[2]) << 8);
        if (len == 0)
            break; // end of output
        if (output)
            output(QString::fromLocal8Bit(reinterpret_cast<const char*>(p + 3), qsizetype(len)));
    }
}

// The service's own thread still finishes its work (the utility detaching from the
// database) after the last answer, or after a failure. Let go of the service while it runs
// and a process that ends right after pulls the engine's state away under that thread,
// which then crashes. The engine tells when it is done only when asked, so it is asked.
void waitUntilStopped(Firebird::IService* svc) noexcept
{
    try {
        fb::Status st;
        const unsigned char items[] = {isc_info_svc_running};
        unsigned char answer[16] = {};
        const QDeadlineTimer limit(10000);
        while (!limit.hasExpired()) {
            svc->query(&st, 0, nullptr, sizeof items, items, sizeof answer, answer);
            // The item, then a 4-byte flag; any other answer means it is gone.
            if (answer[0] != isc_info_svc_running ||
                (answer[1] | answer[2] | answer[3] | answer[4]) == 0)
                return;
            QThread::msleep(2);
        }
    } catch (...) {
        // A service that cannot be asked any more has ended.
    }
}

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
        try {
            const fb::Owned<Firebird::IXpbBuilder> start =
                fb::newBuilder(st, Firebird::IXpbBuilder::SPB_START);
            fill(st, start.get());
            svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
            readOutput(st, svc.get(), output);
        } catch (...) {
            waitUntilStopped(svc.get());
            throw;
        }
        waitUntilStopped(svc.get());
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
