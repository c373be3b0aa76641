#include "Error.h"

#include "Client.h"
#include "SystemError.h"

#include <algorithm>

namespace fb {

namespace {

// The engine's codes for a file it cannot read as a sound database: no database at all, a page of
// the wrong kind or that decodes to nothing (our databases are never encrypted), an internal check
// that failed on what it read, a read past the end of the file.
constexpr long kDamageCodes[] = {
    isc_bad_db_format, isc_db_corrupt,      isc_bug_check,     isc_wrong_ods,   isc_badpage,
    isc_page_type_err, isc_no_crypt_plugin, isc_decrypt_error, isc_io_read_err,
};

Trouble troubleOf(const std::vector<long> &codes)
{
    const auto has = [&codes](long code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // The embedded engine holds its file for one process: a second one is refused with this.
    if (has(isc_already_opened))
        return Trouble::InUse;
    if (has(isc_io_write_err))
        return Trouble::Unwritable;
    return std::any_of(std::begin(kDamageCodes), std::end(kDamageCodes), has) ? Trouble::Damaged : Trouble::Other;
}

QString userText(Trouble trouble, int systemError, const QString &engineText)
{
    const QString headline = TroubleHeadline(trouble, systemError);
    return headline.isEmpty() ? engineText : headline + QStringLiteral("\n\n") + IntroducedEngineText(engineText);
}

} // namespace

Error::Error(const QString &engineText, const std::vector<long> &codes, int systemError)
    : std::runtime_error(engineText.toStdString()), Engine(engineText), Meaning(troubleOf(codes)),
      System(systemError), Text(userText(Meaning, System, Engine))
{
}

QString TroubleHeadline(Trouble trouble, int systemError)
{
    switch (trouble) {
    case Trouble::Damaged:
        return QStringLiteral("La base de données de travail de SolvanePc est endommagée.");
    case Trouble::InUse:
        return QStringLiteral("La base de données de travail est déjà utilisée par un autre SolvanePc. "
                              "Fermez l'autre SolvanePc, puis recommencez.");
    case Trouble::Unwritable:
        return systemError == 0
                   ? QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être écrite.")
                   : QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être écrite : %1.")
                         .arg(SystemErrorText(systemError));
    case Trouble::Other:
        break;
    }
    return QString();
}

QString IntroducedEngineText(const QString &engineText)
{
    return QStringLiteral("Message du moteur de base de données :\n") + engineText;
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

std::vector<long> StatusCodes(const Firebird::IStatus *status)
{
    // The vector holds clusters of a kind and its arguments up to isc_arg_end; only the error
    // codes (isc_arg_gds) are kept. A text argument is one word, a counted text two.
    std::vector<long> codes;
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(v[1]));
        v += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

int SystemErrorNumber(const Firebird::IStatus *status)
{
    const intptr_t *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_unix)
            return static_cast<int>(v[1]);
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return 0;
}

} // namespace detail
} // namespace fb
