#include "Database.h"

#include "Client.h"

namespace fb {

using namespace detail;

Database::~Database()
{
    try {
        Disconnect();
    } catch (const Error &) {
        // Nothing to report to at destruction; the engine frees the attachment with the process.
    }
}

void Database::Connect(const QByteArray &path, const QByteArray &user, const QByteArray &password)
{
    Disconnect();
    Guard([&] {
        Status status;
        Firebird::IXpbBuilder *dpb =
            Master()->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct Dispose {
            Firebird::IXpbBuilder *Builder;
            ~Dispose() { Builder->dispose(); }
        } disposeDpb{dpb};
        dpb->insertString(&status, isc_dpb_user_name, user.constData());
        dpb->insertString(&status, isc_dpb_password, password.constData());
        dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        Firebird::IProvider *provider = Master()->getDispatcher();
        struct Release {
            Firebird::IProvider *Provider;
            ~Release() { Provider->release(); }
        } releaseProvider{provider};
        Attachment = provider->attachDatabase(&status, path.constData(), dpb->getBufferLength(&status),
                                              dpb->getBuffer(&status));
    });
}

void Database::Disconnect()
{
    if (!Attachment)
        return;
    Firebird::IAttachment *attachment = Attachment;
    Attachment = nullptr;
    try {
        Guard([&] {
            Status status;
            attachment->detach(&status); // frees the interface on success
        });
    } catch (const Error &) {
        attachment->release();
        throw;
    }
}

} // namespace fb
