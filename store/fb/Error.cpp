#include "Error.h"

#include "Client.h"

namespace fb {

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString()), Text(message)
{
}

namespace detail {

Firebird::IMaster *Master()
{
    static Firebird::IMaster *const master = Firebird::fb_get_master_interface();
    return master;
}

QString FormatStatus(const Firebird::IStatus *status)
{
    char buffer[2048] = {};
    Master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1,
                                               const_cast<Firebird::IStatus *>(status));
    return QString::fromLocal8Bit(buffer).trimmed();
}

} // namespace detail
} // namespace fb
