#include "engine/database.h"

#include "engine/connection_state.h"
#include "engine/fbapi.h"

#include <QFile>

namespace data {

Database::Database() : m_state(std::make_shared<detail::AttachmentState>()) {}

Database::~Database()
{
    if (m_state) {
        try {
            m_state->detach();
        } catch (...) {
        }
    }
}

Database::Database(Database&&) noexcept = default;

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        if (m_state) {
            try {
                m_state->detach();
            } catch (...) {
            }
        }
        m_state = std::move(other.m_state);
    }
    return *this;
}

namespace {
detail::AttachmentState& stateOf(const std::shared_ptr<detail::AttachmentState>& s)
{
    if (!s)
        throw Error(QStringLiteral("Database object was moved from"));
    return *s;
}

fb::Owned<Firebird::IXpbBuilder> loginParameters(fb::Status& st, const QString& user,
                                                 const QString& password)
{
    fb::Owned<Firebird::IXpbBuilder> dpb = fb::newBuilder(st, Firebird::IXpbBuilder::DPB);
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    return dpb;
}
} // namespace

namespace {

// Creating and attaching differ only in the provider call and the extra parameters.
template <class Extra, class Open>
void openWith(detail::AttachmentState& s, const QString& path, const QString& user,
              const QString& password, Extra addExtra, Open open)
{
    if (s.att)
        throw Error(QStringLiteral("Database is already connected"));
    fb::guarded([&] {
        fb::Status st;
        const fb::Owned<Firebird::IXpbBuilder> dpb = loginParameters(st, user, password);
        addExtra(st, dpb.get());
        s.setAttached(
            fb::Owned<Firebird::IAttachment>(open(st, QFile::encodeName(path).constData(),
                                                  dpb->getBufferLength(&st), dpb->getBuffer(&st))),
            path);
    });
}

} // namespace

void Database::create(const QString& path, const QString& user, const QString& password,
                      int pageSize, int dialect)
{
    openWith(
        stateOf(m_state), path, user, password,
        [&](fb::Status& st, Firebird::IXpbBuilder* dpb) {
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            dpb->insertInt(&st, isc_dpb_sql_dialect, dialect);
        },
        [](fb::Status& st, const char* file, unsigned length, const unsigned char* buffer) {
            return fb::provider()->createDatabase(&st, file, length, buffer);
        });
}

void Database::attach(const QString& path, const QString& user, const QString& password)
{
    openWith(
        stateOf(m_state), path, user, password, [](fb::Status&, Firebird::IXpbBuilder*) {},
        [](fb::Status& st, const char* file, unsigned length, const unsigned char* buffer) {
            return fb::provider()->attachDatabase(&st, file, length, buffer);
        });
}

void Database::detach()
{
    stateOf(m_state).detach();
}

bool Database::isConnected() const
{
    return m_state && bool(m_state->att);
}

QString Database::path() const
{
    return m_state ? m_state->path : QString();
}

} // namespace data
