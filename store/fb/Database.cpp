#include "Database.h"

#include "Client.h"

#include <langinfo.h>

#include <clocale>
#include <string>
#include <strings.h>

namespace fb {

using namespace detail;

namespace {

// The engine turns the file name into the character set of the process's LC_CTYPE before it opens
// the file. File names on disk are UTF-8 (Qt writes them so whatever the locale), and Qt's own
// programs switch LC_CTYPE to UTF-8 when they start; a process that has not (the "C" locale of a
// program without QCoreApplication) could not name a folder with an accented letter. Such a
// process is switched the same way for the length of the attach, then given its own back.
class Utf8Ctype {
public:
    Utf8Ctype()
    {
        const char *codeset = nl_langinfo(CODESET);
        if (codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0))
            return;
        Previous = std::setlocale(LC_CTYPE, nullptr);
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            std::setlocale(LC_CTYPE, "C.utf8");
    }
    ~Utf8Ctype()
    {
        if (!Previous.empty())
            std::setlocale(LC_CTYPE, Previous.c_str());
    }

private:
    std::string Previous;
};

} // namespace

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
    const Utf8Ctype utf8;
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
        // The path is UTF-8; without this tag the engine would take it in the locale's character set.
        dpb->insertTag(&status, isc_dpb_utf8_filename);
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
